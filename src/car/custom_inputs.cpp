/*
 * Turns presses on the driving controls into throttle, handbrake and steering values, and hands
 * them to the car controller on request. Press and release handlers only store targets and flags;
 * update() then moves the steering and checks the demo hints, and inputStep() copies out the
 * current values. The race's start signal releases the handbrake and opens the throttle.
 */
#include "car/custom_inputs.h"

#include <algorithm>

#include "car/race_links.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs/prefs.h"
#include "vehicle/trelk_car_controller.h"

namespace car {

// A missing "Demo" entry reads as 0 and so counts as the demo race.
bool CustomInputs::demoRace() const { return engine().prefs().getInt("Demo", 0) == 0; }

void CustomInputs::readControlMode() { buttonMode_ = engine().prefs().getInt("ControlMode", 0) == 0; }

void CustomInputs::load() {
    readControlMode();
    if (demoRace()) _demo = findDemoTutorial(scene());
    _brakeInput = 1;  // the handbrake holds the car until the start
    if (auto* race = findRaceCentral(scene())) {
        startEvent_ = &race->startGameEvent();
        // The callback holds this object's pointer, so onDestroy has to remove it before the
        // object goes away.
        startSubscription_ = startEvent_->add([this] { _playIgnition(); });
    }
}

void CustomInputs::onDestroy() {
    if (startEvent_) startEvent_->remove(startSubscription_);
    startEvent_ = nullptr;
}

void CustomInputs::_playIgnition() {
    _gasInput = 1;
    _brakeInput = 0;
    _ignition = true;
    if (demoRace()) _demoMode = true;
}

void CustomInputs::onBrakeDown() { _gasInput = -1; }
void CustomInputs::OnBrakeUp() { _gasInput = 1; }
void CustomInputs::OnHandBrakeDown() { _brakeInput = 1; }
void CustomInputs::OnHandBrakeUp() { _brakeInput = 0; }

void CustomInputs::OnSteerDownLeft() {
    _steerDownLeft = true;
    // Presses add up, so holding left and right together gives 0 and steers straight.
    _targetInput -= 1;
}

void CustomInputs::OnSteerDownRight() {
    _steerDownRight = true;
    _targetInput += 1;
}

void CustomInputs::OnSteerUpLeft() {
    _steerDownLeft = false;
    _targetInput = 0;
}

void CustomInputs::OnSteerUpRight() {
    _steerDownRight = false;
    _targetInput = 0;
}

void CustomInputs::NoSUsed() {
    _nosUsed = true;
    // Presses before the start signal don't count for the demo hint.
    if (_demoMode) _demoNos = true;
}

void CustomInputs::steer(float deltaSeconds) {
    const float rate = (_steerDownLeft || _steerDownRight) ? kHeldSteerRate : kReleasedSteerRate;
    // At 0.02 s per frame a held control moves the steering by 0.02, taking a second to full lock;
    // after release it moves 0.1 and centres in a fifth of a second.
    const float maxStep = rate * deltaSeconds;
    _steerInput += std::clamp(_targetInput - _steerInput, -maxStep, maxStep);
    _steerInput = std::clamp(_steerInput, -1.0f, 1.0f);
}

void CustomInputs::update() {
    steer(float(engine().time().deltaTime));
    if (_demoMode) {
        demoSteeringHintCheck();
        demoNosHintCheck();
    }
}

void CustomInputs::demoSteeringHintCheck() {
    // The handbrake is already on before the start, so without the _ignition test the tilt
    // condition would be met at once.
    if (_defaultDemoStatus || !_ignition) return;
    const bool met = buttonMode_ ? _brakeInput == 1 && _targetInput > 0 : _brakeInput == 1;
    // The flag is set only if the tutorial accepts the call; otherwise the check repeats next
    // frame.
    if (met && _demo && _demo->DActivateDemoButton()) _defaultDemoStatus = true;
}

void CustomInputs::demoNosHintCheck() {
    if (_nosDemo || !_demoNos) return;
    if (_demo) _demo->DActivateDemoNosButton();
    _nosDemo = true;
}

void CustomInputs::inputStep(vehicle::Trelk_CarControllerV3& controller) {
    controller.gasInput = _gasInput;
    controller.steerInput = buttonMode_ ? _steerInput : engine().input().getAxis("Horizontal");
    // The handbrake is all or nothing: any value other than exactly 1 counts as released.
    controller.handbrakeInput = _brakeInput == 1 ? 1.0f : 0.0f;
}

}  // namespace car
