#pragma once
// What a race car throws off, in a window only: smoke and skid marks from the tyres that
// slide, flames from the exhausts (in the boost colour while boosting), sparks where the
// body scrapes a wall. The particles' looks are effect templates named here; this component
// places them and tells them how hard to go. Headless it makes nothing and does nothing.
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform::fx { class ParticleEmitter; }

namespace vehicle {

class Trelk_CarControllerV3;
class Trelk_Exhaust;
class Trelk_WheelCollider;

class CarEffects : public platform::Component {
public:
    // --- scene data ---
    std::string tyreSmokeEffect = "Effects\\Tyre Smoke";
    std::string flameEffect = "Effects\\Exhaust Flame";
    std::string sparksEffect = "Effects\\Sparks";
    float skidSlip = 0.3f;        // a tyre sliding more than this marks the road
    float smokeSlip = 0.45f;      // ... and smokes from here
    float fullSmokeSlip = 1.2f;   // ... at its full rate from here
    float skidWidth = 0.26f;      // m
    float sparkSpeed = 15.0f;     // km/h: slower scrapes make no sparks
    float sparksPerContact = 3;   // per physics step of a wall contact
    float sparksPerImpact = 24;   // more where a contact begins (a hit, or a scrape's first touch)

    void fields(platform::FieldVisitor& v) override;
    void lateUpdate() override;
    void onContactStay(const platform::ContactEvent& e) override;

    // How much a wheel slides on its contact: the sum of its forward and sideways slips.
    static float slideOf(float forwardSlip, float sidewaysSlip);
    // The smoke's share of its full rate for a slide.
    float smokeShare(float slide) const;

    struct Tyre {
        Trelk_WheelCollider* wheel = nullptr;
        platform::fx::ParticleEmitter* smoke = nullptr;
        int trail = 0;
    };
    const std::vector<Tyre>& tyres() const { return tyres_; }

private:
    void make();
    platform::fx::ParticleEmitter* emitterFrom(const std::string& path, platform::Transform* parent);

    bool made_ = false;
    Trelk_CarControllerV3* controller_ = nullptr;
    std::vector<Tyre> tyres_;
    std::vector<std::pair<Trelk_Exhaust*, platform::fx::ParticleEmitter*>> flames_;
    platform::fx::ParticleEmitter* sparks_ = nullptr;
};

}  // namespace vehicle
