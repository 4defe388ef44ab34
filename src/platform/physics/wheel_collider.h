#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/friction_curve.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/suspension.h"
#include "platform/physics/tyre_model.h"

namespace platform::physics {

class RigidBody;

// How the wheel looks for the ground: a ray from the wheel's centre line, or the whole
// wheel swept as a sphere (rides up kerbs and steps smoothly, costs more).
enum class GroundProbe { Ray, Sphere };

struct WheelDesc {
    // Body-local wheel centre with the suspension fully compressed; the wheel hangs
    // suspensionDistance lower when fully extended.
    glm::vec3 localPosition{0.0f};
    float radius = 0.35f;
    float mass = 20.0f;                         // kg, spin inertia = mass * radius^2 / 2
    float suspensionDistance = 0.3f;            // m of travel
    SuspensionSpring suspension{};
    float forceAppPointDistance = 0.0f;         // tyre forces act this far above the contact
    float sprungMass = -1.0f;                   // kg; negative: shared out from the body
    float dampingRate = 0.25f;                  // N*m*s/rad
    WheelFrictionCurve forwardFriction = WheelFrictionCurve::defaultForward();
    WheelFrictionCurve sidewaysFriction = WheelFrictionCurve::defaultSideways();
    LayerMask groundMask = kAllLayers;
    GroundProbe probe = GroundProbe::Ray;
    // The car's axes in body space. The wheel's right is forward x up.
    glm::vec3 localForward{0.0f, 0.0f, 1.0f};
    glm::vec3 localUp{0.0f, 1.0f, 0.0f};
    void* userData = nullptr;
};

// The ground contact of the last step.
struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float force = 0.0f;                         // N, suspension force
    glm::vec3 forwardDir{0.0f, 0.0f, 1.0f};     // rolling direction in the ground plane
    glm::vec3 sidewaysDir{-1.0f, 0.0f, 0.0f};   // the wheel's right, in the ground plane
    // (rim speed - ground speed) / forward speed (at least 1 m/s): positive while the
    // wheel spins faster than the ground (driving, wheelspin), negative while it is
    // slower (braking), -1 locked.
    float forwardSlip = 0.0f;
    // sideways speed / forward speed (at least 1 m/s): positive while the contact slides
    // towards sidewaysDir, so the tyre pushes the car the other way.
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

// A suspended, driven, braked and steered wheel on a rigid body. The World steps every
// wheel (cast, suspension, tyre, spin) just before each physics step and applies its
// forces to the body. Owned by the World; valid until World::destroyWheel or the body's end.
class WheelCollider {
public:
    struct Impl;
    explicit WheelCollider(std::unique_ptr<Impl> impl);
    ~WheelCollider();
    WheelCollider(const WheelCollider&) = delete;
    WheelCollider& operator=(const WheelCollider&) = delete;

    RigidBody& body() const;
    void* userData() const;
    void setUserData(void* userData);

    // Driving inputs, held until changed.
    float motorTorque() const;
    void setMotorTorque(float newtonMetres);
    float brakeTorque() const;
    void setBrakeTorque(float newtonMetres);
    float steerAngle() const;                   // degrees, positive turns the front right
    void setSteerAngle(float degrees);
    // Traction control and anti-lock, worked out with the wheel's spin inside each step.
    const TyreAssist& assist() const;
    void setAssist(const TyreAssist& assist);

    // Configuration.
    glm::vec3 localPosition() const;
    void setLocalPosition(glm::vec3 position);
    float radius() const;
    void setRadius(float metres);
    float mass() const;
    void setMass(float kg);
    float suspensionDistance() const;
    void setSuspensionDistance(float metres);
    SuspensionSpring suspensionSpring() const;
    void setSuspensionSpring(const SuspensionSpring& spring);
    float forceAppPointDistance() const;
    void setForceAppPointDistance(float metres);
    float sprungMass() const;                   // in use: set, or shared out from the body
    void setSprungMass(float kg);               // negative: share out from the body again
    float dampingRate() const;
    void setDampingRate(float rate);
    WheelFrictionCurve forwardFriction() const;
    void setForwardFriction(const WheelFrictionCurve& curve);
    WheelFrictionCurve sidewaysFriction() const;
    void setSidewaysFriction(const WheelFrictionCurve& curve);
    LayerMask groundMask() const;
    void setGroundMask(LayerMask mask);
    GroundProbe probe() const;
    void setProbe(GroundProbe probe);

    // State after the last step.
    bool isGrounded() const;
    bool getGroundHit(WheelHit& hit) const;     // false (hit untouched) in the air
    float rpm() const;                          // revolutions per minute, positive forward
    float spinVelocity() const;                 // rad/s
    float suspensionCompression() const;        // m from full extension
    bool tractionActed() const;                 // traction control held torque back
    bool antiLockActed() const;                 // anti-lock let the brake go
    // Where to draw the wheel: centre after suspension; rotation with steer and spin.
    void getWorldPose(glm::vec3& position, glm::quat& rotation) const;

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
