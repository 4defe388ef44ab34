#pragma once
// A suspended, driven, braked and steered wheel of the rigid body above it. The wheel's
// object (plus `center`) marks the wheel centre with the suspension fully compressed; the
// wheel hangs `suspensionDistance` lower when fully extended, along the object's down.
//
// Directions are the scene's: the object's right is +X. A positive steer angle turns the
// front of the wheel towards its right. In the ground contact, a positive sideways slip
// means the contact slides towards the wheel's right; a positive forward slip means the
// wheel turns faster than the ground goes by (driving), negative slower (braking), -1 locked.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/wheel_collider.h"

namespace platform {

class ColliderComponent;
class PhysicsService;
class Rigidbody;

struct WheelContact {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float force = 0.0f;                     // N, suspension
    Vec3 forwardDir{0.0f, 0.0f, 1.0f};      // rolling direction in the ground plane
    Vec3 sidewaysDir{1.0f, 0.0f, 0.0f};     // the wheel's right in the ground plane
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    ColliderComponent* collider = nullptr;  // what the wheel stands on
};

// Friction curve settings as scene data.
struct FrictionCurveData {
    physics::WheelFrictionCurve curve;
    void fields(FieldVisitor& v);
};

struct SuspensionSpringData {
    physics::SuspensionSpring spring;
    void fields(FieldVisitor& v);
};

class WheelColliderComponent : public Component {
public:
    Vec3 center{0.0f};
    float radius = 0.35f;                   // m
    float mass = 20.0f;                     // kg
    float suspensionDistance = 0.3f;        // m of travel
    float forceAppPointDistance = 0.0f;     // m above the contact where tyre forces act
    float wheelDampingRate = 0.25f;         // N*m*s/rad
    float sprungMass = -1.0f;               // kg; negative: shared out from the body
    bool sphereProbe = false;               // sweep the whole wheel instead of a ray
    int groundMask = -1;                    // layers the wheel stands on (bit per layer)
    SuspensionSpringData suspensionSpring;
    FrictionCurveData forwardFriction{physics::WheelFrictionCurve::defaultForward()};
    FrictionCurveData sidewaysFriction{physics::WheelFrictionCurve::defaultSideways()};

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The physics wheel; nullptr while switched off or without a rigid body above.
    physics::WheelCollider* handle() const { return handle_; }
    Rigidbody* attachedRigidbody() const { return body_; }

    float motorTorque() const;
    void setMotorTorque(float newtonMetres);
    float brakeTorque() const;
    void setBrakeTorque(float newtonMetres);
    float steerAngle() const;               // degrees
    void setSteerAngle(float degrees);
    // Traction control and anti-lock inside the wheel's step (see physics::TyreAssist).
    void setAssist(const physics::TyreAssist& assist);
    bool tractionActed() const;
    bool antiLockActed() const;

    bool isGrounded() const;
    // False (contact untouched) while the wheel is in the air.
    bool getGroundHit(WheelContact& contact) const;
    // The contact's sideways slip, 0 in the air: getGroundHit's sidewaysSlip without the rest.
    float sidewaysSlip() const;
    float rpm() const;
    float suspensionCompression() const;    // m from full extension
    void getWorldPose(Vec3& position, Quat& rotation) const;
    float currentSprungMass() const;

    physics::WheelFrictionCurve forwardCurve() const { return forwardFriction.curve; }
    physics::WheelFrictionCurve sidewaysCurve() const { return sidewaysFriction.curve; }
    void setForwardCurve(const physics::WheelFrictionCurve& curve);
    void setSidewaysCurve(const physics::WheelFrictionCurve& curve);
    void setSuspension(const physics::SuspensionSpring& spring);

    // --- for the rigid body ---
    void createOn(Rigidbody& body);
    void lostHandle();

private:
    void destroyHandle();
    PhysicsService* service_ = nullptr;
    physics::WheelCollider* handle_ = nullptr;
    Rigidbody* body_ = nullptr;
    // Inputs held while there is no physics wheel, handed over when there is one.
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float steerAngle_ = 0.0f;
    physics::TyreAssist assist_{};
};

}  // namespace platform
