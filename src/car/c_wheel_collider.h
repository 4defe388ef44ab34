#pragma once
// A wheel of the game's own car controller: the controller's view of the engine wheel
// collider on the same object (revolutions per minute and rim speed, refreshed at the start
// of each of the controller's physics steps) and the visible wheel model.
#include <vector>

#include "platform/component.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/physics_scene/wheel_collider_component.h"

namespace car {

class Controller;

class C_WheelCollider : public platform::Component {
public:
    Controller* _carController = nullptr;
    platform::Rigidbody* _carRigidBody = nullptr;
    platform::WheelColliderComponent* _localWheelCollider = nullptr;
    std::vector<C_WheelCollider*> _allWheelColliders;
    platform::Transform* _wheelModel = nullptr;
    float _wheelRotation = 0.0f, _camber = 0.0f;
    platform::GameObject* _groundMaterial = nullptr;    // what the wheel stands on
    float _steerAngle = 0.0f;
    bool _isGrounded = false;
    float _totalSlip = 0.0f;
    float _rpm = 0.0f;                                  // revolutions per minute
    float _rpmToSpeed = 0.0f;                           // rim speed, km/h
    float _wheelTemperature = 0.0f;
    float _startSlipValue = 0.25f;
    int _lastSkidMark = -1;
    float _wheelSlipAmmountSideWays = 0.0f, _wheelSlipAmmountForward = 0.0f;
    float _orgSidewaysStiffness = 1.0f, _orgForwardStiffness = 1.0f;
    platform::physics::WheelFrictionCurve _forwardFrictionCurve, _sideWayFrictionCurve;
    float _minForwardStiffness = 0.75f, _maxForwardStiffness = 1.0f;
    float _minSideWaysStiffness = 0.75f, _maxSideWaysStiffness = 1.0f;

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

    // The engine wheel collider of this object (writing replaces the cached one).
    platform::WheelColliderComponent* wheelCollider();
    void setWheelCollider(platform::WheelColliderComponent* wheel) { _localWheelCollider = wheel; }

    void refreshFromPhysics();
};

}  // namespace car
