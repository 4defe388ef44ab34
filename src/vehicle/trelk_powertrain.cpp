// Engine speed, drive torque, rev limiter and the gear tables of the race car controller.
#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

void Trelk_CarControllerV3::engineStep(float step) {
    const platform::Vec3 velocity = rigid->velocity();
    speed = glm::length(velocity) * 3.6f;
    steerAngle = lerp01(orgSteerAngle, highspeedsteerAngle, speed / highspeedsteerAngleAtspeed);
    if (SteeringWheel && engine().presenting())
        SteeringWheel->transform().setRotation(transform().rotation() *
                                               platform::quatFromEuler({20.0f, 0.0f, -6.0f * FrontLeftWheelCollider->steerAngle}));

    const float throttle = effectiveThrottle();
    sleepingRigid = glm::length(velocity) < 0.01f && std::abs(steerInput) < 0.01f && std::abs(throttle) < 0.01f &&
                    glm::length(rigid->angularVelocity()) < 0.01f;

    // Engine speed: the rear wheels' speed against the gear's top speed while the clutch
    // is closed, the throttle while it is open, and idle.
    const float topOfGear = gearTables_.gearSpeed[size_t(std::clamp(currentGear, 0, int(gearTables_.gearSpeed.size()) - 1))];
    const float w = topOfGear > 0.0f
                        ? (RearLeftWheelCollider->wheelRPMToSpeed + RearRightWheelCollider->wheelRPMToSpeed) * float(direction) * 0.5f / topOfGear
                        : 0.0f;
    const float load = lerp01(0.0f, 1.0f, (1.0f - clutchInput) * w);
    const float demand = clamp01(load + (throttle * clutchInput + idleInput) * fuelInput);
    // engineInertia is a rate: hundreds of rpm per hundredth of a second, whatever the step.
    const float rpmChange = engineInertia * 100.0f * step / kEngineInertiaPer;
    rawEngineRPM = std::clamp(moveTowards(rawEngineRPM, maxEngineRPM * 1.1f * demand, rpmChange), 0.0f, maxEngineRPM * 1.1f);
    engineRPM = lerp01(engineRPM, rawEngineRPM, lerp01(step * 5.0f, step * 50.0f, rawEngineRPM / maxEngineRPM));

    // Reversing is allowed once the car has (nearly) stopped without braking.
    const float brakeNow = effectiveBrake();
    if (settings_->autoReverse || (brakeNow < 0.1f && speed < 5.0f)) canGoReverseNow = true;
    else if (brakeNow > 0.0f && localForwardVelocity() > 1.0f) canGoReverseNow = false;

    // The wheels the layout does not drive get no torque; the driven ones get theirs below.
    if (_wheelTypeChoise == WheelType::RWD) {
        FrontLeftWheelCollider->setMotorTorque(0.0f);
        FrontRightWheelCollider->setMotorTorque(0.0f);
    } else if (_wheelTypeChoise == WheelType::FWD) {
        RearLeftWheelCollider->setMotorTorque(0.0f);
        RearRightWheelCollider->setMotorTorque(0.0f);
    }
    if (!applyEngineTorqueToExtraRearWheelColliders)
        for (auto* extra : ExtraRearWheelsCollider)
            if (extra) extra->setMotorTorque(0.0f);
    TCSAct = false;
    const float boost = effectiveBoost();
    const auto drive = [&](Trelk_WheelCollider& wheel, float torque) { driveTorque(wheel, torque, throttle, boost); };
    switch (_wheelTypeChoise) {
        case WheelType::FWD:
            drive(*FrontLeftWheelCollider, engineTorque);
            drive(*FrontRightWheelCollider, engineTorque);
            break;
        case WheelType::RWD:
            drive(*RearLeftWheelCollider, engineTorque);
            drive(*RearRightWheelCollider, engineTorque);
            break;
        case WheelType::AWD:
            drive(*FrontLeftWheelCollider, engineTorque * 0.5f);
            drive(*FrontRightWheelCollider, engineTorque * 0.5f);
            drive(*RearLeftWheelCollider, engineTorque * 0.5f);
            drive(*RearRightWheelCollider, engineTorque * 0.5f);
            break;
        case WheelType::BIASED:
            drive(*FrontLeftWheelCollider, engineTorque * (100.0f - biasedWheelTorque) / 100.0f);
            drive(*FrontRightWheelCollider, engineTorque * (100.0f - biasedWheelTorque) / 100.0f);
            drive(*RearLeftWheelCollider, engineTorque * biasedWheelTorque / 100.0f);
            drive(*RearRightWheelCollider, engineTorque * biasedWheelTorque / 100.0f);
            break;
    }
    if (applyEngineTorqueToExtraRearWheelColliders)
        for (auto* extra : ExtraRearWheelsCollider)
            if (extra) drive(*extra, engineTorque);
}

// Traction control holds the driven wheel at TCSThreshold of forward slip while the drive is
// stronger than the tyre's grip there (taking back up to TCSStrength of the torque), holds
// back the share -slip x TCSStrength while the wheel turns slower than the ground, and lets
// the wheel be below 100 rpm. The wheel works the cut out with
// its spin inside the physics step; TCSAct says whether it held torque back in the last one.
void Trelk_CarControllerV3::driveTorque(Trelk_WheelCollider& wheel, float torque, float throttle, float boost) {
    wheel.setTractionControl(TCS ? TCSThreshold : 0.0f, TCSStrength, 100.0f);
    TCSAct = TCSAct || (TCS && wheel.tractionActed());
    if (speed > maxspeed || !engineRunning) torque = 0.0f;
    const auto& curve = gearTables_.torqueCurve[size_t(std::clamp(currentGear, 0, int(gearTables_.torqueCurve.size()) - 1))];
    const float k = curve.evaluate(wheel.wheelRPMToSpeed * float(direction));
    wheel.setMotorTorque(torque * (1.0f - clutchInput) * boost * throttle * k * float(direction));
}

// The rev limiter cuts the throttle at 105 % of the engine's top speed and gives it back
// below 100 %. In the top gear the engine speed model puts maxspeed at 110 % of the engine's
// top speed, so there the limiter holds the engine at its top speed instead, and cuts only
// at maxspeed: the car still pulls up to maxspeed (its governor in that gear) and the engine
// speed shown and heard stays within the engine's range.
void Trelk_CarControllerV3::revLimiter() {
    if (!useRevLimiter) return;
    if (currentGear >= totalGears - 1 && direction == 1) {
        cutGas = speed >= maxspeed;
        rawEngineRPM = std::min(rawEngineRPM, maxEngineRPM);
        engineRPM = std::min(engineRPM, maxEngineRPM);
        return;
    }
    if (engineRPM >= maxEngineRPM * 1.05f) cutGas = true;
    else if (engineRPM < maxEngineRPM) cutGas = false;
}

void Trelk_CarControllerV3::TorqueCurve() {
    if (defMaxSpeed == maxspeed && !gearTables_.gearSpeed.empty()) return;
    if (totalGears < 1) {
        platform::log::error("You are trying to set your vehicle gear to 0 or below! Why you trying to do this???");
        totalGears = 1;
        return;
    }
    buildGearTables(gearTables_, totalGears, maxspeed);
    currentGear = 0;
    defMaxSpeed = maxspeed;
}

}  // namespace vehicle
