#include "car/drift_assist.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"

namespace car {

using vehicle::lerp01;

float DriftAssist::getCurrentDriveAngle(const vehicle::Trelk_CarControllerV3& controller) {
    const platform::Transform* reference = controller.angleReference();
    if (!reference) return 0.0f;
    const platform::Vec3 a = reference->forward();
    const platform::Vec3 b = controller.transform().forward();
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return 0.0f;
    // atan2 keeps small and exact angles exact, where acos of a dot product drifts.
    return glm::degrees(std::atan2(glm::length(glm::cross(a, b)), glm::dot(a, b)));
}

void DriftAssist::playerEndProcessing(vehicle::Trelk_CarControllerV3& controller) {
    platform::Rigidbody* body = controller.rigid;
    if (!body || !controller.RearLeftWheelCollider) return;
    const float v = body->maxAngularVelocity;
    const float f = float(engine().time().fixedDeltaTime) * 3.5f;
    const bool drifting = controller.driftingNow;
    const bool handbrake = controller.RearLeftWheelCollider->_isHandBrake;
    if (!handbrake && !drifting) {
        // Neither held nor sliding: the limit settles, whatever the angle to the camera.
        body->setMaxAngularVelocity(lerp01(v, kSettledLimit, f));
        return;
    }
    // The angle reads two world rotations (the camera's reference sits two objects deep), so
    // it is measured only in the cases that use it.
    const float A = getCurrentDriveAngle(controller);
    const bool straight = A <= kStraightAngle + kAngleSlack;

    if (handbrake) {
        if (controller._nosHandler) controller._nosHandler->setNosUsed(false);
        if (straight) body->setMaxAngularVelocity(kHandbrakeLimit);
        else if (drifting) body->setMaxAngularVelocity(lerp01(v, kSettledLimit, f));
        return;
    }
    body->setMaxAngularVelocity(lerp01(v, straight ? kDriftLimit : kSettledLimit, f));

    // Letting go of the steering in a fast drift turns the car towards the camera's heading.
    if (controller.steerInput == 0.0f && A > 1.0f && controller.speed > kStraighteningSpeed && controller.angleReference()) {
        const platform::Vec3 look = controller.angleReference()->forward();
        const platform::Quat target = glm::angleAxis(std::atan2(look.x, look.z), platform::Vec3(0, 1, 0));
        platform::Quat current = body->rotation();
        const platform::Quat towards = glm::dot(current, target) < 0.0f ? -target : target;
        body->setRotation(glm::normalize(current + (towards - current) * vehicle::clamp01(f)));
    }
}

}  // namespace car
