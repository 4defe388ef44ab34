#pragma once
// One wheel of a race car: the car controller's view of the engine wheel collider on the
// same object. It reports the wheel's speed (rpm, and the rim speed in km/h), its steering
// angle and ground contact, and scales the tyre's sideways grip by the traction assist's
// factor and, while the handbrake holds it, by its handbrake grip (a held rear wheel slides,
// which is what lets the car drift).
#include <numbers>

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

    // The controller calls these a few dozen times a step, so they are inline.
    void setMotorTorque(float newtonMetres) {
        if (wheel_) wheel_->setMotorTorque(newtonMetres);
    }
    void setBrakeTorque(float newtonMetres) {
        if (wheel_) wheel_->setBrakeTorque(newtonMetres);
    }
    float brakeTorque() const { return wheel_ ? wheel_->brakeTorque() : 0.0f; }
    float motorTorque() const { return wheel_ ? wheel_->motorTorque() : 0.0f; }
    void setSteerAngle(float degrees) {
        steerAngle = degrees;
        if (wheel_) wheel_->setSteerAngle(degrees);
    }
    // Traction control and anti-lock act inside the wheel's own step, on the spin it is
    // turning at, not on the slip of the step before: a wheel spins up or locks within a
    // few milliseconds, so a step behind is a different aid at each physics step.
    // A slip of 0 switches the aid off.
    void setTractionControl(float slip, float strength, float fromRpm) {
        const float fromSpin = fromRpm * 2.0f * std::numbers::pi_v<float> / 60.0f;
        if (assist_.tractionSlip == slip && assist_.tractionStrength == strength && assist_.tractionFromSpin == fromSpin) return;
        assist_.tractionSlip = slip;
        assist_.tractionStrength = strength;
        assist_.tractionFromSpin = fromSpin;
        if (wheel_) wheel_->setAssist(assist_);
    }
    void setAntiLock(float slip) {
        if (assist_.antiLockSlip == slip) return;
        assist_.antiLockSlip = slip;
        if (wheel_) wheel_->setAssist(assist_);
    }
    bool tractionActed() const { return wheel_ && wheel_->tractionActed(); }
    bool antiLockActed() const { return wheel_ && wheel_->antiLockActed(); }
    bool getGroundHit(platform::WheelContact& contact) const { return wheel_ && wheel_->getGroundHit(contact); }
    // Of the ground contact, 0 in the air.
    float sidewaysSlip() const { return wheel_ ? wheel_->sidewaysSlip() : 0.0f; }
    float radius() const { return wheel_ ? wheel_->radius : 0.0f; }
    float suspensionDistance() const { return wheel_ ? wheel_->suspensionDistance : 0.0f; }

private:
    platform::WheelColliderComponent* wheel_ = nullptr;
    const platform::Engine* engine_ = nullptr;  // asked every frame whether a window shows the car
    platform::physics::WheelFrictionCurve baseSideways_;
    float appliedSidewaysStiffness_ = -1.0f;
    platform::physics::TyreAssist assist_{};
};

}  // namespace vehicle
