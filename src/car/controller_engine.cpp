// The own controller's physics step: speed, steering limit, engine speed, reverse
// permission and the rear wheels' drive torque; and its gear tables.
#include <algorithm>

#include "car/controller.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "vehicle/car_math.h"

namespace car {

using vehicle::clamp01;
using vehicle::lerp01;

void Controller::fixedUpdate() { Engine(); }

// Works out one physics step. The order matters: wheel readings are refreshed before their speeds
// are used, and _speed is set before the steering limit, the reverse check and the top speed test
// in overTorque read it.
void Controller::Engine() {
    if (!_rigidBody || !_rigidBody->body() || !_rearLeftWheelCollider || !_rearRightWheelCollider) return;
    if (gears_.gearSpeed.empty()) return;  // no gears yet (fewer than one configured)
    for (auto* w : _allWheelCollider) w->refreshFromPhysics();
    const float step = float(engine().time().fixedDeltaTime);
    const platform::Vec3 velocity = _rigidBody->velocity();

    _speed = glm::length(velocity) * 3.6f;
    // Full lock shrinks with speed: from 40 degrees to 15 at 100 km/h, it is 27.5 at 50 km/h.
    _steerAngle = lerp01(_orgSteerAngle, _highSpeedSteerAngle, _speed / _highSpeedSteerAngleAtSpeed);
    _sleepRigid = glm::length(velocity) < 0.01f && std::abs(_steerInput) < 0.01f && std::abs(_GasInput()) < 0.01f &&
                  glm::length(_rigidBody->angularVelocity()) < 0.01f;

    const int gear = std::clamp(_currentGear, 0, int(gears_.gearSpeed.size()) - 1);
    const float topOfGear = gears_.gearSpeed[size_t(gear)];
    // Mean rear wheel speed as a share of the gear's top speed, so 50 and 54 in a gear that tops
    // out at 104 give 0.5.
    const float w = topOfGear > 0.0f
                        ? (_rearLeftWheelCollider->_rpmToSpeed + _rearRightWheelCollider->_rpmToSpeed) * float(_direction) * 0.5f / topOfGear
                        : 0.0f;
    const float load = lerp01(0.0f, 1.0f, (1.0f - _clutchInput) * w);
    const float demand = clamp01(load + (_GasInput() * _clutchInput + _idleInput) * _fuelInput);
    // With the clutch at 0, no idle input and wheels at half the gear's top speed, demand is 0.5
    // and the target 3850 of a possible 7700 rpm. The move is limited per step, not per second, so
    // a different physics step changes how fast the engine revs.
    _rawEngineRPM = std::clamp(vehicle::moveTowards(_rawEngineRPM, _maxEngineRPM * 1.1f * demand, _engineIntertia * 100.0f), 0.0f,
                               _maxEngineRPM * 1.1f);
    _engineRPM = lerp01(_engineRPM, _rawEngineRPM, lerp01(step * 5.0f, step * 50.0f, _rawEngineRPM / _maxEngineRPM));

    const float brakeNow = _BrakeInput();
    // Braking to a halt does not grant reverse by itself: without autoReverse the brake must first
    // drop below 0.1 while the car is slower than 5 km/h. Braking while moving forward above 1 m/s
    // withdraws it.
    if (settings().autoReverse || (brakeNow < 0.1f && _speed < 5.0f)) _canGoReverseNow = true;
    else if (brakeNow > 0.0f && glm::dot(velocity, transform().forward()) > 1.0f) _canGoReverseNow = false;

    applyMotorTorque(*_rearLeftWheelCollider, _engineTorque);
    applyMotorTorque(*_rearRightWheelCollider, _engineTorque);
}

bool Controller::overTorque() const { return _speed > _maxSpeed || !_engineRunning; }

// Needs filled gear tables, which Engine checks before calling.
void Controller::applyMotorTorque(C_WheelCollider& wheel, float torque) {
    auto* physicsWheel = wheel.wheelCollider();
    if (!physicsWheel) return;
    if (TCS) {
        platform::WheelContact hit;
        physicsWheel->getGroundHit(hit);
        // Traction control stays out below 100 wheel rpm, so pulling away is not cut.
        if (std::abs(wheel._rpm) < 100.0f) {
            TCSAct = false;
        } else if (hit.forwardSlip > TCSThreshold) {
            TCSAct = true;
            // With a torque of 3000, strength 1 and slip 0.4, this takes off 1200 and leaves 1800.
            torque -= std::clamp(hit.forwardSlip * torque * TCSStrength, 0.0f, _engineTorque);
        } else {
            TCSAct = false;
            // Only negative slip has an effect here: -0.2 lowers 3000 to 2400, while positive slip
            // under the threshold is clamped to no change.
            torque += std::clamp(hit.forwardSlip * torque * TCSStrength, -_engineTorque, 0.0f);
        }
    }
    // Zero torque still goes on to the wheel and the sound, since the sound call is what fades the
    // layers of a stopped engine.
    if (overTorque()) torque = 0.0f;
    const int gear = std::clamp(_currentGear, 0, int(gears_.torqueCurve.size()) - 1);
    const float k = gears_.torqueCurve[size_t(gear)].evaluate(wheel._rpmToSpeed * float(_direction));
    // The raw throttle and boost: a negative throttle brakes or reverses.
    const float motor = _gasInput * _boostInput * torque * (1.0f - _clutchInput) * k * float(_direction);
    physicsWheel->setMotorTorque(motor);
    applyEngineSound(motor);
}

void Controller::TorqueCurve() {
    // Tables are rebuilt only when the top speed has changed, so a new _totalGears alone has no
    // effect once they exist.
    if (_defMaxSpeed == _maxSpeed && !gears_.gearSpeed.empty()) return;
    if (_totalGears < 1) {
        platform::log::error("You are setting your car to below gear 1 error!");
        _totalGears = 1;
        return;
    }
    vehicle::buildGearTables(gears_, _totalGears, _maxSpeed);
    _currentGear = 0;
    _defMaxSpeed = _maxSpeed;
}

}  // namespace car
