#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
// The World owns every object; the Impl structs below hold their Bullet side.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/body_pair.h"
#include "platform/physics/detail/bullet_math.h"
#include "platform/physics/detail/dynamics_world.h"
#include "platform/physics/detail/narrow_phase.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/tyre_model.h"

namespace platform::physics::detail {

// What a btCollisionObject stands for, kept in its user index; the user pointer holds the
// RigidBody (Body) or the Collider (the other two).
enum class ObjectKind : int { None = 0, Body = 1, StaticCollider = 2, Trigger = 3 };

inline ObjectKind kindOf(const btCollisionObject* object) {
    return static_cast<ObjectKind>(object->getUserIndex());
}

// The collider a contact or ray hit on object belongs to; childIndex is the compound
// child for bodies (Bullet reports it as the shape index).
Collider* colliderOf(const btCollisionObject* object, int childIndex);
RigidBody* bodyOf(const btCollisionObject* object);
LayerMask layersOf(const btCollisionObject* object);

class GroundIndex;

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const World::Impl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    const World::Impl& world_;
};

struct TriggerPair {
    std::uint32_t triggerId = 0;
    std::uint32_t otherId = 0;
    Collider* trigger = nullptr;
    Collider* other = nullptr;
    friend bool operator<(const TriggerPair& l, const TriggerPair& r) {
        return l.triggerId != r.triggerId ? l.triggerId < r.triggerId : l.otherId < r.otherId;
    }
    friend bool operator==(const TriggerPair& l, const TriggerPair& r) {
        return l.triggerId == r.triggerId && l.otherId == r.otherId;
    }
};

struct ContactKey {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    friend auto operator<=>(const ContactKey&, const ContactKey&) = default;
};

// Turns Bullet's contact manifolds into trigger enter/exit and contact events.
class EventCollector {
public:
    // Before the world's step: overlaps found during the step are added, then collected.
    void beginStep();
    // A trigger pair the dispatcher tested itself, without contact points.
    void addTriggerOverlap(Collider& trigger, Collider& other);
    void collect(btCollisionDispatcher& dispatcher);
    void forget(const Collider& collider);   // before a collider is destroyed
    const std::vector<TriggerEvent>& triggerEvents() const { return triggerEvents_; }
    const std::vector<ContactEvent>& contactEvents() const { return contactEvents_; }

private:
    void collectManifold(const btPersistentManifold& manifold);

    std::vector<TriggerPair> triggerPairs_, previousTriggerPairs_;
    std::vector<ContactKey> contactKeys_, previousContactKeys_;
    std::vector<TriggerEvent> triggerEvents_;
    std::vector<ContactEvent> contactEvents_;
};

// A ray or a sweep that passes through trigger volumes, one ignored body, and colliders
// on layers outside the mask.
struct QueryFilter {
    LayerMask mask = kAllLayers;
    const btCollisionObject* ignore = nullptr;
    bool acceptsObject(const btCollisionObject* object) const;
    Collider* acceptedCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) const;
};

// A static collider or trigger never moves by itself: asleep, Bullet neither refreshes its
// bounds every step (setWorldPose does when it is moved) nor tests it against other sleepers.
// It still meets every awake body, as a static rigid body does.
void letStaticRest(btCollisionObject& object);

}  // namespace platform::physics::detail

namespace platform::physics {

struct World::Impl {
    explicit Impl(const WorldSettings& settings);
    ~Impl();

    std::uint32_t nextId() { return ++lastId; }
    bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
    // Drops and re-adds an object's broadphase pairs after its filtering changed.
    void refilter(btCollisionObject* object);
    void refilterAll();
    std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to, const detail::QueryFilter& filter) const;
    // The wheels' ray: the same closest hit, found through the ground index.
    std::optional<RayHit> groundRay(glm::vec3 from, glm::vec3 to, const detail::QueryFilter& filter);
    void staticCollidersChanged();

    btDefaultCollisionConfiguration configuration;
    detail::BodyPairCreate bodyPairs;
    detail::WorldDispatcher dispatcher{&configuration, *this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    detail::DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    detail::PairFilter pairFilter{*this};
    std::array<LayerMask, kLayerCount> collisionMatrix{};
    detail::EventCollector events;
    std::uint32_t lastId = 0;
    std::unique_ptr<detail::GroundIndex> ground;
    // Counts the times a body moved, came or went (a step moves them all), so queries between
    // two such times take the bodies' bounds once.
    std::uint64_t bodyEpoch = 1;
    void bodiesMoved() { ++bodyEpoch; }

    std::vector<std::unique_ptr<RigidBody>> bodies;
    std::vector<std::unique_ptr<Collider>> colliders;
    std::vector<std::unique_ptr<WheelCollider>> wheels;
    std::vector<std::unique_ptr<SpringJoint>> joints;
};

struct RigidBody::Impl {
    World::Impl* world = nullptr;
    std::uint32_t id = 0;
    void* userData = nullptr;

    // The body's frame as its wheels read it in a step: taken by the first of them and kept
    // while the world's bodyEpoch stays (nothing has moved the body since).
    struct WheelFrame {
        std::uint64_t takenAt = 0;              // the bodyEpoch it was taken at; 0 never
        btTransform origin;
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool axesKnown = false;                 // up and straight, for the wheel axes below
        glm::vec3 localUp{0.0f}, localForward{0.0f};
        glm::vec3 up{0.0f}, straight{0.0f};
    };
    WheelFrame wheelFrame;

    btEmptyShape emptyShape;                    // while the body has no solid collider
    btCompoundShape compound{true, 0};
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> solids;              // compound children, in child order
    std::vector<Collider*> triggers;            // follow the body as objects of their own
    std::vector<WheelCollider*> wheels;
    LayerMask layers = 0;                       // of the solid colliders

    float mass = 1.0f;
    glm::vec3 centerOfMass{0.0f};               // in use
    std::optional<glm::vec3> centerOfMassOverride;
    glm::vec3 inertia{1.0f};                    // in use
    std::optional<glm::vec3> inertiaOverride;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float maxAngularVelocity = 100.0f;
    bool kinematic = false;
    bool useGravity = true;
    bool sleepingAllowed = true;
    bool sprungMassDirty = true;
    // The compound's world bounds, taken once per count of World::Impl::bodyEpoch (a step's
    // pairs with the track's meshes all ask for them).
    std::uint64_t boundsEpoch = 0;
    btVector3 boundsLo{0, 0, 0}, boundsHi{0, 0, 0};
    // The compound's children in the world for its pairs with other bodies, each child's taken
    // once per count of bodyEpoch (stamped with it).
    detail::ChildBounds childBounds;

    btTransform originTransform() const;        // the body origin, not the centre of mass
    void setOriginTransform(const btTransform& origin);
    // Rebuilds the compound, centre of mass and inertia after colliders or mass changed.
    void rebuild();
    void applyMassProperties();
    void syncTriggers();
    void applyDampingAndLimits(float dt);
    void addToWorld();
    void removeFromWorld();
};

struct Collider::Impl {
    World::Impl* world = nullptr;
    std::uint32_t id = 0;
    RigidBody* body = nullptr;
    int layer = 0;
    bool trigger = false;
    void* userData = nullptr;
    glm::vec3 position{0.0f};                   // local to the body, or world when static
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float volume = 1.0f;

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;  // static colliders and all triggers
    int childIndex = -1;                        // in the body's compound, solid attached ones

    btTransform localTransform() const { return detail::toBt(position, rotation); }
};

struct SpringJoint::Impl {
    RigidBody* bodyA = nullptr;
    RigidBody* bodyB = nullptr;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
};

struct WheelCollider::Impl {
    World::Impl* world = nullptr;
    RigidBody* body = nullptr;
    WheelDesc desc;
    float automaticSprungMass = 0.0f;

    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    TyreAssist assist;
    bool tractionActed = false;
    bool antiLockActed = false;

    TyreState tyre;
    float spinAngle = 0.0f;
    float compression = 0.0f;
    bool grounded = false;
    WheelHit hit;

    float sprungMass() const { return desc.sprungMass >= 0.0f ? desc.sprungMass : automaticSprungMass; }
    void step(float dt, glm::vec3 gravity);
};

}  // namespace platform::physics
