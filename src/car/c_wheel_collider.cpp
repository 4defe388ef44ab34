/*
 * Copies the physics state of one wheel into plain fields and moves the visible wheel to match.
 * start() finds the controller above the wheel, its body and the collider, and records the
 * friction curves. After that refreshFromPhysics() renews speed, steering, slip and ground contact
 * when called, while lateUpdate() poses the model straight from the collider.
 */
#include "car/c_wheel_collider.h"

#include <cmath>
#include <numbers>

#include "car/controller.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/physics_scene/collider_component.h"

namespace car {

void C_WheelCollider::fields(platform::FieldVisitor& v) {
    v.field("_startSlipValue", _startSlipValue);
    v.field("_minForwardStiffness", _minForwardStiffness);
    v.field("_maxForwardStiffness", _maxForwardStiffness);
    v.field("_minSideWaysStiffness", _minSideWaysStiffness);
    v.field("_maxSideWaysStiffness", _maxSideWaysStiffness);
}

platform::WheelColliderComponent* C_WheelCollider::wheelCollider() {
    // A failed lookup is not remembered: while the pointer is null, the next call searches again.
    if (!_localWheelCollider) _localWheelCollider = gameObject().getComponent<platform::WheelColliderComponent>();
    return _localWheelCollider;
}

void C_WheelCollider::start() {
    _carController = gameObject().getComponentInParent<Controller>();
    _carRigidBody = _carController ? _carController->gameObject().getComponent<platform::Rigidbody>() : nullptr;
    _localWheelCollider = gameObject().getComponent<platform::WheelColliderComponent>();
    if (_localWheelCollider) {
        _forwardFrictionCurve = _localWheelCollider->forwardCurve();
        _sideWayFrictionCurve = _localWheelCollider->sidewaysCurve();
        // The starting stiffness is kept apart from the curves, so changing a curve does not lose
        // it.
        _orgForwardStiffness = _forwardFrictionCurve.stiffness;
        _orgSidewaysStiffness = _sideWayFrictionCurve.stiffness;
    }
}

void C_WheelCollider::refreshFromPhysics() {
    auto* wheel = wheelCollider();
    if (!wheel) return;
    _rpm = wheel->rpm();
    // Turns per minute times the circumference give metres per minute; / 60 and * 3.6 make that
    // km/h. At 600 rpm and a 0.3 m radius the result is about 67.9.
    _rpmToSpeed = _rpm * 2.0f * std::numbers::pi_v<float> * wheel->radius / 60.0f * 3.6f;
    _steerAngle = wheel->steerAngle();
    platform::WheelContact hit;
    _isGrounded = wheel->getGroundHit(hit);
    // In the air both slips and the ground object are cleared, so nothing from the last contact
    // lingers.
    _wheelSlipAmmountForward = _isGrounded ? hit.forwardSlip : 0.0f;
    _wheelSlipAmmountSideWays = _isGrounded ? hit.sidewaysSlip : 0.0f;
    _totalSlip = std::abs(_wheelSlipAmmountForward) + std::abs(_wheelSlipAmmountSideWays);
    _groundMaterial = _isGrounded && hit.collider ? &hit.collider->gameObject() : nullptr;
}

void C_WheelCollider::lateUpdate() {
    auto* wheel = wheelCollider();
    if (!_wheelModel || !wheel) return;
    platform::Vec3 position;
    platform::Quat rotation;
    wheel->getWorldPose(position, rotation);
    _wheelModel->setPosition(position);
    _wheelModel->setRotation(rotation);
}

}  // namespace car
