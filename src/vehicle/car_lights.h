#pragma once
// A race car's lamps, in a window only: two headlights, always on, that light the road
// ahead under a dark sky, and two rear lamps that glow dim as tail lights and bright while
// the car brakes. Each lamp is a small glowing lens on the body and a halo around it.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class MeshRenderer;
namespace fx { class Glow; }
}  // namespace platform

namespace vehicle {

class Trelk_CarControllerV3;

class CarLights : public platform::Component {
public:
    // --- scene data (the right-hand lamp of each pair; the left one is its mirror) ---
    platform::Vec3 headlightPosition{0.52f, 0.6f, 2.04f};
    platform::Vec3 brakeLightPosition{0.55f, 0.74f, -2.09f};
    platform::Vec3 lensSize{0.34f, 0.1f, 0.05f};
    platform::Color headlightColor{1.0f, 0.96f, 0.85f, 1};
    platform::Color brakeLightColor{1.0f, 0.08f, 0.05f, 1};
    float tailLightLevel = 0.3f;   // a rear lamp's glow while not braking, of its braking glow
    float headlightReach = 16;     // m of road lit ahead under a dark sky
    float brakingInput = 0.1f;     // brake or handbrake input above this lights the rear lamps

    void fields(platform::FieldVisitor& v) override;
    void lateUpdate() override;

    // How bright the rear lamps are for these inputs (1 braking, tailLightLevel else).
    float rearLevel(float brakeInput, float handbrakeInput) const;

    struct Lamp {
        platform::MeshRenderer* lens = nullptr;
        platform::fx::Glow* glow = nullptr;
    };
    const Lamp* brakeLamps() const { return rear_; }
    const Lamp* headlights() const { return front_; }

private:
    void make();
    Lamp makeLamp(const char* name, platform::Vec3 at, platform::Color color, float glowSize, float reach);

    bool made_ = false;
    Trelk_CarControllerV3* controller_ = nullptr;
    Lamp front_[2], rear_[2];
};

}  // namespace vehicle
