#pragma once
// An exhaust of a race car: flames while the engine is cut by the rev limiter or a gear
// change (a backfire) and while boosting, in the boost colour then. The flame's sound source
// "Exhaust Flame AudioSource" hangs below the car.
#include "platform/component.h"
#include "platform/math.h"

namespace platform::audio { class AudioSource; }

namespace vehicle {

class Trelk_CarControllerV3;

class Trelk_Exhaust : public platform::Component {
public:
    platform::Color flameColor{1.0f, 0.45f, 0.1f, 1.0f};
    platform::Color boostFlameColor{0.2f, 0.5f, 1.0f, 1.0f};
    platform::audio::AudioSource* flameSource = nullptr; // the flame's sound
    platform::Component* _globalGamemanager = nullptr;

    // What the flame shows now (0 none, 1 full).
    float flameIntensity = 0.0f;
    platform::Color currentColor = flameColor;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void update() override;

private:
    Trelk_CarControllerV3* controller_ = nullptr;
};

}  // namespace vehicle
