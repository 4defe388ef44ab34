#pragma once

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::physics {

struct BodyDesc {
    float mass = 1.0f;                          // kg, > 0
    glm::vec3 position{0.0f};                   // the body's origin (not its centre of mass)
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 linearVelocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    float linearDamping = 0.0f;                 // per second: each step v /= 1 + d*dt
    float angularDamping = 0.05f;
    float maxAngularVelocity = 100.0f;          // rad/s
    bool kinematic = false;
    bool useGravity = true;
    bool sleepingAllowed = true;
    float friction = 0.5f;
    float restitution = 0.0f;
    void* userData = nullptr;
};

// A simulated body. Its colliders (several make a compound) are added through the World.
// Owned by the World; valid until World::destroyBody.
class RigidBody {
public:
    struct Impl;
    explicit RigidBody(std::unique_ptr<Impl> impl);
    ~RigidBody();
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    std::uint32_t id() const;
    void* userData() const;
    void setUserData(void* userData);

    float mass() const;
    void setMass(float kg);
    // Centre of mass in the body's local frame. Follows the colliders (volume-weighted)
    // until set explicitly.
    glm::vec3 centerOfMass() const;
    void setCenterOfMass(glm::vec3 local);
    void resetCenterOfMass();
    glm::vec3 worldCenterOfMass() const;
    // Principal moments about the centre of mass, body axes. Follows the colliders until set.
    glm::vec3 inertiaTensor() const;
    void setInertiaTensor(glm::vec3 diagonal);
    void resetInertiaTensor();

    // Pose of the body's origin. Setting it teleports the body (no velocity from the jump).
    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(glm::vec3 position);
    void setRotation(glm::quat rotation);
    // Kinematic bodies: reach this pose at the end of the next step, pushing what is in the way.
    void movePosition(glm::vec3 position);
    void moveRotation(glm::quat rotation);

    // Velocity of the centre of mass.
    glm::vec3 linearVelocity() const;
    void setLinearVelocity(glm::vec3 velocity);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 velocity);
    glm::vec3 velocityAtPoint(glm::vec3 worldPoint) const;
    float maxAngularVelocity() const;
    void setMaxAngularVelocity(float radiansPerSecond);
    float linearDamping() const;
    void setLinearDamping(float perSecond);
    float angularDamping() const;
    void setAngularDamping(float perSecond);

    // Forces and torques act during the next step only; impulses change velocity at once.
    void addForce(glm::vec3 force);
    void addForceAtPoint(glm::vec3 force, glm::vec3 worldPoint);
    void addTorque(glm::vec3 torque);
    void addImpulse(glm::vec3 impulse);
    void addImpulseAtPoint(glm::vec3 impulse, glm::vec3 worldPoint);

    bool isKinematic() const;
    void setKinematic(bool kinematic);
    bool usesGravity() const;
    void setUseGravity(bool useGravity);

    bool sleepingAllowed() const;
    void setSleepingAllowed(bool allowed);
    bool isSleeping() const;
    void wakeUp();
    void sleep();
    // Below both speeds for two seconds a body falls asleep.
    void setSleepThresholds(float linear, float angular);

    // Sweeps the body's motion each step so thin colliders are not skipped at speed.
    void setContinuousCollision(bool enabled);

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
