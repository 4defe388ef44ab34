// The race car controller's chassis side of a physics step: brakes with anti-lock, anti-roll
// bars, the drift state, steering and the stability aids.
#include <algorithm>
#include <cmath>

#include "platform/physics/wheel_collider.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {
namespace {

float sidewaysSlipOf(const Trelk_WheelCollider& wheel) { return wheel.sidewaysSlip(); }

}  // namespace

void Trelk_CarControllerV3::braking() {
    if (handbrakeInput > 0.1f) {
        // The handbrake holds the rear wheels; the front brakes keep what they had.
        RearLeftWheelCollider->_isHandBrake = RearRightWheelCollider->_isHandBrake = true;
        for (auto* wheel : allWheels_) wheel->setAntiLock(0.0f);
        ABSAct = false;
        RearLeftWheelCollider->setBrakeTorque(brake * 1.5f * handbrakeInput);
        RearRightWheelCollider->setBrakeTorque(brake * 1.5f * handbrakeInput);
        return;
    }
    RearLeftWheelCollider->_isHandBrake = RearRightWheelCollider->_isHandBrake = false;
    const float b = clamp01(effectiveBrake());
    ABSAct = false;
    applyBrakeTorque(*FrontLeftWheelCollider, brake * b);
    applyBrakeTorque(*FrontRightWheelCollider, brake * b);
    applyBrakeTorque(*RearLeftWheelCollider, brake * b * 0.5f);
    applyBrakeTorque(*RearRightWheelCollider, brake * b * 0.5f);
}

// Anti-lock lets a wheel's brake go while the wheel slips ABSThreshold or more under it and
// puts it back once the wheel turns with the ground again; the wheel does this with its spin
// inside the physics step, so the brake is held at the threshold slip alike at any step. The
// stability control's single-wheel brakes go through it too. ABSAct: it let a brake go in
// the last step.
void Trelk_CarControllerV3::applyBrakeTorque(Trelk_WheelCollider& wheel, float torque) {
    const bool antiLock = ABS && handbrakeInput <= 0.1f;
    wheel.setAntiLock(antiLock ? ABSThreshold : 0.0f);
    ABSAct = ABSAct || (antiLock && torque > 0.0f && wheel.antiLockActed());
    wheel.setBrakeTorque(torque);
}

// The bars read each wheel's own suspension compression and push along the body's up axis
// at the wheel's mount on the body, so a step needs no look-up of the wheels' objects.
// Pushes along one axis add up to one force along it and one turn: a push f at arm d from
// the centre of mass (in the body's frame) turns the body by d x (0, f, 0) = (-d.z, 0, d.x) f.
// So the four pushes go to the body as one force and one torque, not as four forces at points.
void Trelk_CarControllerV3::antiRollBars(const platform::Quat& pose) {
    // Travel: 0 fully compressed, 1 fully extended (or in the air).
    auto travel = [](const Trelk_WheelCollider& wheel, bool& grounded) {
        grounded = wheel.isGrounded;
        const float distance = wheel.suspensionDistance();
        if (!grounded || distance <= 0.0f) return 1.0f;
        return 1.0f - wheel.wheelCollider()->suspensionCompression() / distance;
    };
    bool flG, frG, rlG, rrG;
    const float fl = travel(*FrontLeftWheelCollider, flG), fr = travel(*FrontRightWheelCollider, frG);
    const float rl = travel(*RearLeftWheelCollider, rlG), rr = travel(*RearRightWheelCollider, rrG);
    if (!flG && !frG && !rlG && !rrG) return;

    // Across each axle the left wheel gets -force and the right +force; along each side the
    // front wheel -force and the rear +force. Each wheel's share is pushed once.
    const float front = (fl - fr) * antiRollFrontHorizontal;
    const float rear = (rl - rr) * antiRollRearHorizontal;
    const float left = (fl - rl) * antiRollVertical;
    const float right = (fr - rr) * antiRollVertical;

    const platform::Vec3 centre = rigid->centerOfMass();
    float lift = 0.0f, turnX = 0.0f, turnZ = 0.0f;
    auto push = [&](const Trelk_WheelCollider& wheel, float force) {
        const platform::physics::WheelCollider* physical = wheel.wheelCollider()->handle();
        if (!physical) return;
        const platform::Vec3 arm = physical->localPosition() - centre;
        lift += force;
        turnX -= arm.z * force;
        turnZ += arm.x * force;
    };
    if (flG) push(*FrontLeftWheelCollider, -front - left);
    if (frG) push(*FrontRightWheelCollider, front - right);
    if (rlG) push(*RearLeftWheelCollider, -rear + left);
    if (rrG) push(*RearRightWheelCollider, rear + right);
    // With all four wheels down the shares cancel: the bars only turn the body.
    if (!(flG && frG && rlG && rrG) && lift != 0.0f) rigid->addForce(pose * platform::Vec3(0.0f, lift, 0.0f));
    if (turnX != 0.0f || turnZ != 0.0f) rigid->addTorque(pose * platform::Vec3(turnX, 0.0f, turnZ));
}

void Trelk_CarControllerV3::driftVariables() {
    const float slip = sidewaysSlipOf(*RearRightWheelCollider);
    rearRightSlip_ = slip;
    driftAngle = speed > 1.0f && driftingNow ? slip : 0.0f;
    driftingNow = std::abs(slip) > 0.25f;
}

void Trelk_CarControllerV3::steering(Trelk_WheelCollider& wheel) {
    const float input = steerInput + (applyCounterSteering ? driftAngle : 0.0f);
    wheel.setSteerAngle(std::clamp(input * steerAngle, -steerAngle, steerAngle));
}

// Turns the velocity a little with the car's heading, so the car follows where it points.
void Trelk_CarControllerV3::steerHelper(const platform::Quat& pose) {
    for (auto* w : allWheels_)
        if (!w->isGrounded) return;
    const float heading = platform::yawFromQuat(pose);
    if (std::abs(oldRotation - heading) < 10.0f) {
        const float turn = (heading - oldRotation) * steerHelperStrength;
        rigid->setVelocity(glm::angleAxis(glm::radians(turn), platform::Vec3(0, 1, 0)) * rigid->velocity());
    }
    oldRotation = heading;
}

// While the car yaws against the steering, the front tyres give less sideways grip.
void Trelk_CarControllerV3::tractionHelperStep(const platform::Quat& r) {
    const platform::Vec3 up = r * platform::Vec3(0, 1, 0);
    const platform::Vec3 forward = r * platform::Vec3(0, 0, 1);
    platform::Vec3 v = rigid->velocity();
    v -= up * glm::dot(v, up);
    const float length = glm::length(v);
    const platform::Vec3 d = length > 1e-6f ? v / length : platform::Vec3(0.0f);
    angle = -std::asin(std::clamp(glm::dot(glm::cross(forward, d), up), -1.0f, 1.0f));
    angularVelo = glm::dot(rigid->angularVelocity(), up);
    for (auto* w : {FrontLeftWheelCollider, FrontRightWheelCollider}) {
        w->tractionHelpedSidewaysStiffness =
            angle * w->steerAngle < 0.0f ? 1.0f - clamp01(tractionHelperStrength * std::abs(angularVelo)) : 1.0f;
    }
}

void Trelk_CarControllerV3::stabilityControl() {
    frontSlip = sidewaysSlipOf(*FrontLeftWheelCollider) + sidewaysSlipOf(*FrontRightWheelCollider);
    // The rear right wheel's slip is the drift state's of this step (no physics step between).
    rearSlip = sidewaysSlipOf(*RearLeftWheelCollider) + rearRightSlip_;
    overSteering = std::abs(frontSlip) >= ESPThreshold;
    underSteering = std::abs(rearSlip) >= ESPThreshold && !overSteering;
    ESPAct = overSteering || std::abs(rearSlip) >= ESPThreshold;
    if (std::abs(frontSlip) < ESPThreshold || std::abs(rearSlip) < ESPThreshold) return;
    if (underSteering) {
        applyBrakeTorque(*RearLeftWheelCollider, brake * ESPStrength * std::max(frontSlip, 0.0f));
        applyBrakeTorque(*RearRightWheelCollider, brake * ESPStrength * std::max(-frontSlip, 0.0f));
    }
    if (overSteering) {
        applyBrakeTorque(*FrontLeftWheelCollider, brake * ESPStrength * std::max(-rearSlip, 0.0f));
        applyBrakeTorque(*FrontRightWheelCollider, brake * ESPStrength * std::max(rearSlip, 0.0f));
    }
}

void Trelk_CarControllerV3::behaviorAdjustment() {
    if (!RearLeftWheelCollider->isGrounded) return;
    platform::Vec3 spin = rigid->angularVelocity();
    switch (settings_->behaviorType) {
        case Trelk_Settings::BehaviorType::Drift:
            spin.y += steerInput * float(direction) / 30.0f;
            break;
        case Trelk_Settings::BehaviorType::SemiArcade:
        case Trelk_Settings::BehaviorType::Fun:
            spin.y = steerInput * lerp01(0.0f, 2.0f, speed / 20.0f) * float(direction);
            break;
        default:
            return;
    }
    rigid->setAngularVelocity(spin);
}

}  // namespace vehicle
