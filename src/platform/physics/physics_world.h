#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/spring_joint.h"
#include "platform/physics/wheel_collider.h"

namespace platform::physics {

struct WorldSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // The contact solver's passes a step: at most solverIterations, and no more once a pass
    // changes the speeds at the contacts and joints by less than solverSettledSpeed in all (m/s,
    // the root of the sum of their squares). A car's contacts settle in 3-5 passes; a hard hit
    // or a pile takes all ten.
    int solverIterations = 10;
    float solverSettledSpeed = 0.003f;
    // Short, steep rays (the wheels') read small squares of the ground grid instead of whole
    // cells. Off, they walk the cells; the answers are the same to the bit either way.
    bool groundSquares = true;
    // Two bodies' compounds meet through the world's own pair (detail/body_pair.h) instead of
    // Bullet's; the contacts and poses are the same to the bit either way.
    bool ownBodyPairs = true;
    // Bullet's step walks only the objects that can move (bodies, the triggers they carry) for
    // the broadphase bounds and the islands, not every resting static collider; the same to the
    // bit either way.
    bool walkMoversOnly = true;
};

// The physics scene. The engine calls step() once per fixed step (never with a time scale
// of 0) and then hands out the step's trigger and contact events. Same calls in the same
// order give bit-identical results.
class World {
public:
    struct Impl;
    explicit World(const WorldSettings& settings = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    glm::vec3 gravity() const;
    void setGravity(glm::vec3 gravity);
    // Which layers touch (and trigger) each other; all pairs do at first.
    void setLayersCollide(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;

    RigidBody& createBody(const BodyDesc& desc);
    void destroyBody(RigidBody& body);          // with its colliders, wheels and joints
    // Attaches to body, or makes a static collider when body is nullptr.
    Collider& addCollider(const ColliderDesc& desc, RigidBody* body = nullptr);
    void destroyCollider(Collider& collider);
    WheelCollider& addWheel(RigidBody& body, const WheelDesc& desc);
    void destroyWheel(WheelCollider& wheel);
    SpringJoint& addSpringJoint(const SpringJointDesc& desc);
    void destroyJoint(SpringJoint& joint);

    // Wheels, then one rigid-body step of dt seconds, then the event lists.
    void step(float dt);

    // Events of the last step, in a fixed order; valid until the next step.
    const std::vector<TriggerEvent>& triggerEvents() const;
    const std::vector<ContactEvent>& contactEvents() const;

    // Closest solid collider on layers in mask; trigger volumes and the ignored body's
    // colliders are passed through. direction need not be unit length.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                  LayerMask mask = kAllLayers,
                                  const RigidBody* ignore = nullptr) const;

    // The same closest solid as raycast, found through the world's grid of its static
    // colliders and the bodies' bounds where they are now, instead of Bullet's broadphase and
    // mesh trees. Cheap for the short rays that wheels and drivers cast.
    std::optional<RayHit> groundRaycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                        LayerMask mask = kAllLayers, const RigidBody* ignore = nullptr);

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
