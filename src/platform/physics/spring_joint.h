#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::physics {

class RigidBody;

// Six degrees of freedom between two bodies (or a body and the world), each axis of the
// joint frame limited and sprung on its own. Per axis: lower == upper locks it,
// lower > upper frees it, otherwise it moves between the limits and the spring pulls it
// back to where it was when the joint was made. A spring too stiff for the step and the
// mass it moves (natural frequency above 0.25 / step, 25 rad/s at 100 Hz) is softened to
// that limit so it cannot blow up.
struct SpringJointDesc {
    RigidBody* bodyA = nullptr;                     // required
    RigidBody* bodyB = nullptr;                     // nullptr: fixed to the world
    glm::vec3 anchor{0.0f};                         // world pose of the joint frame at creation
    glm::quat frame{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 linearLower{0.0f};                    // metres along the frame's axes
    glm::vec3 linearUpper{0.0f};
    glm::vec3 angularLowerDegrees{0.0f};            // about the frame's axes (Y within +-90)
    glm::vec3 angularUpperDegrees{0.0f};
    glm::vec3 linearStiffness{0.0f};                // N/m, 0 = no spring
    glm::vec3 linearDamping{0.0f};                  // N*s/m
    glm::vec3 angularStiffness{0.0f};               // N*m/rad
    glm::vec3 angularDamping{0.0f};                 // N*m*s/rad
    bool collideConnected = false;
};

// Owned by the World; valid until World::destroyJoint or the destruction of either body.
class SpringJoint {
public:
    struct Impl;
    explicit SpringJoint(std::unique_ptr<Impl> impl);
    ~SpringJoint();
    SpringJoint(const SpringJoint&) = delete;
    SpringJoint& operator=(const SpringJoint&) = delete;

    RigidBody& bodyA() const;
    RigidBody* bodyB() const;
    bool enabled() const;
    void setEnabled(bool enabled);
    // Where body B's frame is relative to body A's, along and about the joint axes,
    // as of the last step.
    glm::vec3 linearOffset() const;
    glm::vec3 angularOffsetDegrees() const;

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
