#pragma once
// One wheel of a race car: the car controller's view of the engine wheel collider on the
// same object. It reports the wheel's speed (rpm, and the rim speed in km/h), its steering
// angle and ground contact, and scales the tyre's sideways grip by the traction assist's
// factor and, while the handbrake holds it, by its handbrake grip (a held rear wheel slides,
// which is what lets the car drift).
#include "platform/component.h"
#include "platform/physics_scene/wheel_collider_component.h"

namespace platform::audio { class AudioSource; }

namespace vehicle {

class Trelk_WheelCollider : public platform::Component {
public:
    // Scene data.
    platform::GameObject* wheelModel = nullptr;     // the visible wheel, posed every frame
    float camber = 0.0f;                            // degrees, leans the visible wheel
    float handbrakeSidewaysGrip = 0.5f;             // sideways grip factor while the handbrake holds it

    // Run-time values, fresh at the start of each of the controller's physics steps.
    float rpm = 0.0f;                               // revolutions per minute, positive forward
    float wheelRPMToSpeed = 0.0f;                   // rim speed, km/h
    float steerAngle = 0.0f;                        // degrees, positive to the right
    bool isGrounded = false;
    float tractionHelpedSidewaysStiffness = 1.0f;   // 0..1, set by the traction assist
    bool _isHandBrake = false;                      // set by the braking step
    // The assists' hold on this wheel, each moving at a rate rather than jumping per step,
    // so they act alike at any physics step.
    float tractionCut = 0.0f;                       // 0..1 share of the drive torque traction control holds back
    float brakeRelease = 0.0f;                      // 0..1 share of the brake anti-lock lets go
    platform::Component* _globalGamemanager = nullptr;
    platform::audio::AudioSource* skidSound = nullptr;  // louder as the tyre slides

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void lateUpdate() override;

    // The engine wheel collider on this object.
    platform::WheelColliderComponent* wheelCollider() const { return wheel_; }
    void setWheelCollider(platform::WheelColliderComponent* wheel);

    void refreshFromPhysics();
    // Applies the sideways grip factors for the coming physics step.
    void applyGrip();

    void setMotorTorque(float newtonMetres);
    void setBrakeTorque(float newtonMetres);
    float brakeTorque() const;
    float motorTorque() const;
    void setSteerAngle(float degrees);
    bool getGroundHit(platform::WheelContact& contact) const;
    float radius() const;
    float suspensionDistance() const;

private:
    platform::WheelColliderComponent* wheel_ = nullptr;
    platform::physics::WheelFrictionCurve baseSideways_;
    float appliedSidewaysStiffness_ = -1.0f;
};

}  // namespace vehicle
