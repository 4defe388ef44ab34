#pragma once
// The player's driving inputs, on the player's race car. The on-screen controls (and the
// keys, see desk_driving.h) set them: throttle, handbrake, a steering target and a NOS press;
// every frame the steering follows its target, and the car controller copies the values
// through its input step. The car accelerates on its own once the race has started; the
// brake control only takes the throttle away (-1), the handbrake is what brakes.
#include "platform/component.h"
#include "platform/event.h"
#include "vehicle/car_hooks.h"

namespace car {

class DemoTutorial;

class CustomInputs : public platform::Component, public vehicle::CarInputSource {
public:
    static constexpr float kHeldSteerRate = 1.0f;      // per second while a steering control is held
    static constexpr float kReleasedSteerRate = 5.0f;  // per second while none is held

    float _steerInput = 0;     // -1 full left .. 1 full right, smoothed every frame
    float _gasInput = 0;       // 0 before the start, 1 after, -1 while the brake is held
    float _brakeInput = 0;     // handbrake: 1 pulled, 0 released
    bool _nosUsed = false;     // a NOS press the NOS handler has not taken yet
    bool _steerDownLeft = false;
    bool _steerDownRight = false;
    float _targetInput = 0;    // -1 per left press, +1 per right press, 0 after any release
    DemoTutorial* _demo = nullptr;   // the demo race's tutorial; nothing in a level race
    bool _defaultDemoStatus = false; // the steering hint was released
    bool _ignition = false;          // the race has started
    bool _nosDemo = false;           // the NOS hint was released
    bool _demoNos = false;           // NOS was pressed during the demo race
    bool _demoMode = false;          // this is the demo race (known from the start signal)

    void load() override;
    void onDestroy() override;
    void update() override;
    void inputStep(vehicle::Trelk_CarControllerV3& controller) override;

    // The on-screen controls' press and release operations.
    void onBrakeDown();
    void OnBrakeUp();
    void OnHandBrakeDown();
    void OnHandBrakeUp();
    void OnSteerDownLeft();
    void OnSteerDownRight();
    void OnSteerUpLeft();
    void OnSteerUpRight();
    void NoSUsed();

    // The race's start signal.
    void _playIgnition();

    // Re-reads the control mode ("ControlMode": 0 on-screen buttons, anything else tilt). The
    // input step runs every frame and a store read costs more than the rest of the player's
    // side of the frame together, so the mode is read at load and whenever the HUD changes it.
    void readControlMode();
    bool buttonMode() const { return buttonMode_; }

    // One frame of steering: `_steerInput` moves towards `_targetInput` by the held or
    // released rate times `deltaSeconds`, within -1..1.
    void steer(float deltaSeconds);

private:
    bool demoRace() const;
    void demoSteeringHintCheck();
    void demoNosHintCheck();

    bool buttonMode_ = true;
    platform::Event<>* startEvent_ = nullptr;
    platform::Event<>::Id startSubscription_ = 0;
};

}  // namespace car
