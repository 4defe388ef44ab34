/*
 * Owns a Bullet world with its bodies, colliders, wheels and joints, and advances it step by step.
 * The owners sit in vectors of unique_ptr while Bullet holds raw pointers to their objects, so an
 * object is taken out of Bullet before its owner is erased. Solid colliders on a body become part
 * of that body's compound; triggers and static colliders get a collision object of their own. A
 * step applies damping, steps the wheels, lets Bullet simulate, caps spin and then collects
 * events.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <stdexcept>

#include "platform/physics/detail/ground_index.h"
#include "platform/physics/detail/shape_factory.h"
#include "platform/physics/detail/world_internals.h"
#include "platform/physics/sprung_mass.h"

namespace platform::physics {

using detail::ObjectKind;
using detail::toBt;
using detail::toGlm;

namespace {

constexpr float kDefaultSleepLinear = 0.05f;    // m/s
constexpr float kDefaultSleepAngular = 0.05f;   // rad/s
constexpr float kBroadphasePrediction = 0.5f;   // of a moving body's half size, ahead of it

// Destroys the item, found by address, so no reference to it may be used afterwards.
template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& owned, const T* item) {
    std::erase_if(owned, [item](const std::unique_ptr<T>& p) { return p.get() == item; });
}

}  // namespace

void World::Impl::staticCollidersChanged() { ground->markDirty(); }

std::optional<RayHit> World::Impl::groundRay(glm::vec3 from, glm::vec3 to, const detail::QueryFilter& filter) {
    return ground->raycast(*this, from, to, filter);
}

World::Impl::Impl(const WorldSettings& settings) : ground(std::make_unique<detail::GroundIndex>()) {
    collisionMatrix.fill(kAllLayers);
    dynamics.getPairCache()->setOverlapFilterCallback(&pairFilter);
    if (settings.ownBodyPairs) {
        // Bullet's own creator is kept in bodyPairs before bodyPairs takes its place for compound
        // against compound, the shape pairing of two bodies.
        bodyPairs.bullets = configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &bodyPairs);
    }
    if (settings.walkMoversOnly) dynamics.walkMoversOnly();
    dynamics.setGravity(toBt(settings.gravity));
    dynamics.getSolverInfo().m_numIterations = std::max(settings.solverIterations, 1);
    // Bullet compares a squared residual with this threshold, so a speed of 0.1 becomes 0.01. The
    // clamp comes first because squaring would turn a negative setting into a positive one.
    const float settled = std::max(settings.solverSettledSpeed, 0.0f);
    dynamics.getSolverInfo().m_leastSquaresResidualThreshold = settled * settled;
    ground->useSquares(settings.groundSquares);
    // Static colliders only move through setWorldPose, which updates their bounds.
    dynamics.setForceUpdateAllAabbs(false);
    // A moving body's broadphase bounds reach ahead by half its size: a car then refreshes its
    // place in the broadphase tree (and searches it for new pairs) every few steps instead of
    // every step. Wider bounds make no contact by themselves.
    broadphase.setVelocityPrediction(kBroadphasePrediction);
}

World::Impl::~Impl() {
    // Everything leaves Bullet while it still exists, constraints first, since they refer to
    // bodies. Solids on a body have no object of their own and go with its compound.
    for (auto& joint : joints) dynamics.removeConstraint(joint->impl().constraint.get());
    for (auto& collider : colliders)
        if (collider->impl().object) dynamics.removeCollisionObject(collider->impl().object.get());
    for (auto& body : bodies) dynamics.removeRigidBody(body->impl().body.get());
    wheels.clear();
    joints.clear();
    colliders.clear();
    bodies.clear();
}

World::World(const WorldSettings& settings) : impl_(std::make_unique<Impl>(settings)) {}
World::~World() = default;

glm::vec3 World::gravity() const { return toGlm(impl_->dynamics.getGravity()); }
void World::setGravity(glm::vec3 gravity) {
    impl_->dynamics.setGravity(toBt(gravity));
    for (auto& body : impl_->bodies) body->wakeUp();
}

void World::setLayersCollide(int a, int b, bool collide) {
    a = std::clamp(a, 0, kLayerCount - 1);
    b = std::clamp(b, 0, kLayerCount - 1);
    auto& m = impl_->collisionMatrix;
    // Both rows are written to keep the matrix symmetric, because layersCollide reads just one.
    // For layers 2 and 5, row 2 gets bit 5 and row 5 gets bit 2.
    if (collide) {
        m[a] |= layerBit(b);
        m[b] |= layerBit(a);
    } else {
        m[a] &= ~layerBit(b);
        m[b] &= ~layerBit(a);
    }
    // Pairs already found were filtered by the old matrix, so they have to be judged again.
    impl_->refilterAll();
}

bool World::layersCollide(int a, int b) const {
    return (impl_->collisionMatrix[std::clamp(a, 0, kLayerCount - 1)] & layerBit(std::clamp(b, 0, kLayerCount - 1))) != 0;
}

RigidBody& World::createBody(const BodyDesc& desc) {
    auto impl = std::make_unique<RigidBody::Impl>();
    impl->world = impl_.get();
    impl->id = impl_->nextId();
    impl->userData = desc.userData;
    // Bullet treats a mass of zero as a static body, so the mass is kept above it.
    impl->mass = std::max(desc.mass, 1e-4f);
    impl->linearDamping = std::max(desc.linearDamping, 0.0f);
    impl->angularDamping = std::max(desc.angularDamping, 0.0f);
    impl->maxAngularVelocity = std::max(desc.maxAngularVelocity, 0.0f);

    btRigidBody::btRigidBodyConstructionInfo info(impl->mass, nullptr, &impl->emptyShape, btVector3(1, 1, 1));
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearSleepingThreshold = kDefaultSleepLinear;
    info.m_angularSleepingThreshold = kDefaultSleepAngular;
    impl->body = std::make_unique<btRigidBody>(info);
    RigidBody::Impl& b = *impl;
    auto body = std::make_unique<RigidBody>(std::move(impl));
    b.body->setUserIndex(static_cast<int>(ObjectKind::Body));
    // The collision callbacks cast this pointer back according to the kind in the user index, so
    // the two must agree, and both are set before the body joins the world.
    b.body->setUserPointer(body.get());

    b.setOriginTransform(toBt(desc.position, glm::normalize(desc.rotation)));
    b.applyMassProperties();
    b.addToWorld();
    RigidBody& result = *body;
    impl_->bodies.push_back(std::move(body));

    result.setUseGravity(desc.useGravity);
    result.setSleepingAllowed(desc.sleepingAllowed);
    result.setKinematic(desc.kinematic);
    result.setLinearVelocity(desc.linearVelocity);
    result.setAngularVelocity(desc.angularVelocity);
    return result;
}

void World::destroyBody(RigidBody& body) {
    // Gathered first, because destroying a joint changes the list being walked.
    std::vector<SpringJoint*> joints;
    for (auto& joint : impl_->joints)
        if (&joint->bodyA() == &body || joint->bodyB() == &body) joints.push_back(joint.get());
    for (SpringJoint* joint : joints) destroyJoint(*joint);
    // Walks a copy, since destroyWheel erases from the body's own list.
    for (WheelCollider* wheel : std::vector<WheelCollider*>(body.impl().wheels)) destroyWheel(*wheel);
    std::vector<Collider*> owned = body.impl().solids;
    owned.insert(owned.end(), body.impl().triggers.begin(), body.impl().triggers.end());
    // The lists are emptied in one go and the colliders erased here, not through destroyCollider,
    // which would rebuild the compound for each solid.
    body.impl().solids.clear();
    body.impl().triggers.clear();
    for (Collider* collider : owned) {
        impl_->events.forget(*collider);
        if (collider->impl().object) impl_->dynamics.removeCollisionObject(collider->impl().object.get());
        eraseOwned(impl_->colliders, collider);
    }
    body.impl().removeFromWorld();
    eraseOwned(impl_->bodies, &body);
}

Collider& World::addCollider(const ColliderDesc& desc, RigidBody* body) {
    auto impl = std::make_unique<Collider::Impl>();
    impl->world = impl_.get();
    impl->id = impl_->nextId();
    impl->body = body;
    impl->layer = std::clamp(desc.layer, 0, kLayerCount - 1);
    impl->trigger = desc.isTrigger;
    impl->userData = desc.userData;
    impl->position = desc.position;
    impl->rotation = glm::normalize(desc.rotation);
    detail::buildShape(desc.shape, *impl);
    // Thrown before the collider is stored anywhere, so a refusal leaves the world's lists
    // unchanged.
    if (body && std::holds_alternative<TriangleMeshShape>(desc.shape) && !desc.isTrigger)
        throw std::invalid_argument("a triangle mesh collider must be static");

    Collider::Impl& c = *impl;
    auto collider = std::make_unique<Collider>(std::move(impl));
    Collider& result = *collider;
    impl_->colliders.push_back(std::move(collider));

    // A solid on a body gets no object of its own: it joins the compound through rebuild, and
    // c.object stays null, which is why the removal code tests it.
    if (body && !desc.isTrigger) {
        body->impl().solids.push_back(&result);
        body->impl().rebuild();
        return result;
    }

    // Static colliders and triggers are objects of their own.
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.object->setUserIndex(static_cast<int>(desc.isTrigger ? ObjectKind::Trigger : ObjectKind::StaticCollider));
    c.object->setUserPointer(&result);
    c.object->setFriction(desc.friction);
    c.object->setRestitution(desc.restitution);
    int flags = desc.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;  // carried by the body
        // The trigger must stay awake: it follows its body, and Bullet skips pairs in which both
        // objects are inactive.
        c.object->setActivationState(DISABLE_DEACTIVATION);
        body->impl().triggers.push_back(&result);
        c.object->setWorldTransform(body->impl().originTransform() * c.localTransform());
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setWorldTransform(c.localTransform());
    }
    c.object->setCollisionFlags(flags);
    impl_->dynamics.addCollisionObject(c.object.get());
    detail::letStaticRest(*c.object);
    if (!body && !desc.isTrigger) impl_->staticCollidersChanged();
    return result;
}

void World::destroyCollider(Collider& collider) {
    impl_->events.forget(collider);
    Collider::Impl& c = collider.impl();
    if (c.object) impl_->dynamics.removeCollisionObject(c.object.get());
    if (!c.body && !c.trigger) impl_->staticCollidersChanged();
    if (c.body) {
        RigidBody::Impl& body = c.body->impl();
        std::erase(body.triggers, &collider);
        // Has to come before eraseOwned, or the compound would keep pointing at a destroyed shape.
        // Removing a trigger leaves the compound as it was.
        if (std::erase(body.solids, &collider) > 0) {
            body.rebuild();
        }
    }
    eraseOwned(impl_->colliders, &collider);
}

WheelCollider& World::addWheel(RigidBody& body, const WheelDesc& desc) {
    auto impl = std::make_unique<WheelCollider::Impl>();
    impl->world = impl_.get();
    impl->body = &body;
    impl->desc = desc;
    auto wheel = std::make_unique<WheelCollider>(std::move(impl));
    WheelCollider& result = *wheel;
    impl_->wheels.push_back(std::move(wheel));
    body.impl().wheels.push_back(&result);
    // Only marked here; the next step shares the mass out once, however many wheels were added.
    body.impl().sprungMassDirty = true;
    return result;
}

void World::destroyWheel(WheelCollider& wheel) {
    RigidBody::Impl& body = wheel.body().impl();
    std::erase(body.wheels, &wheel);
    body.sprungMassDirty = true;
    eraseOwned(impl_->wheels, &wheel);
}

namespace {

// Shares the body's mass out over the wheels that do not carry a set sprung mass.
void shareSprungMass(RigidBody::Impl& body) {
    body.sprungMassDirty = false;
    if (body.wheels.empty()) return;
    std::vector<glm::vec2> positions;
    positions.reserve(body.wheels.size());
    for (const WheelCollider* wheel : body.wheels) {
        const WheelDesc& d = wheel->impl().desc;
        const glm::vec3 forward = glm::normalize(d.localForward);
        const glm::vec3 right = glm::normalize(glm::cross(forward, glm::normalize(d.localUp)));
        const glm::vec3 offset = d.localPosition - body.centerOfMass;
        // Position relative to the centre of mass as (right, forward); height drops out. With
        // forward (0, 0, -1) and up (0, 1, 0), a wheel at (0.8, -0.3, -1.3) and a centre at (0, 0,
        // -0.1) give the offset (0.8, -0.3, -1.2) and the result (0.8, 1.2). localUp must not be
        // parallel to localForward, or the cross product has no direction to normalise.
        positions.emplace_back(glm::dot(offset, right), glm::dot(offset, forward));
    }
    const std::vector<float> shares = distributeSprungMass(body.mass, positions);
    for (std::size_t i = 0; i < body.wheels.size(); ++i) body.wheels[i]->impl().automaticSprungMass = shares[i];
}

}  // namespace

void World::step(float dt) {
    // Returns before beginStep, so the recorded events are left as they were.
    if (dt <= 0.0f) return;
    Impl& w = *impl_;
    const glm::vec3 g = toGlm(w.dynamics.getGravity());
    for (auto& body : w.bodies) {
        RigidBody::Impl& b = body->impl();
        if (b.body->isActive()) b.applyDampingAndLimits(dt);
        b.syncTriggers();
        // Done before the wheels step, so none of them runs on shares from an older set of wheels.
        if (b.sprungMassDirty) shareSprungMass(b);
    }
    for (auto& wheel : w.wheels) wheel->impl().step(dt, g);

    // Zero sub-steps: Bullet takes exactly dt, the engine owns the fixed-step clock.
    w.events.beginStep();
    // testTrigger adds overlaps while this runs, so beginStep has to come before it and collect
    // after.
    w.dynamics.stepSimulation(dt, 0, dt);
    w.bodiesMoved();

    for (auto& body : w.bodies) {
        RigidBody::Impl& b = body->impl();
        if (b.kinematic || !b.body->isActive()) continue;
        btVector3 spin = b.body->getAngularVelocity();
        // Contacts and joints can add spin during the simulation, so the cap comes after it.
        // Scaling keeps the axis: (0, 30, 40) has length 50 and with a limit of 25 becomes (0, 15,
        // 20). With a limit of 0 the length is above 0 here, so the division is defined and the
        // spin stops.
        if (spin.length() > b.maxAngularVelocity) b.body->setAngularVelocity(spin * (b.maxAngularVelocity / spin.length()));
    }
    w.events.collect(w.dispatcher);
}

const std::vector<TriggerEvent>& World::triggerEvents() const { return impl_->events.triggerEvents(); }
const std::vector<ContactEvent>& World::contactEvents() const { return impl_->events.contactEvents(); }

std::optional<RayHit> World::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                     const RigidBody* ignore) const {
    const float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
    detail::QueryFilter filter{mask, ignore ? ignore->impl().body.get() : nullptr};
    // The direction may have any length; only maxDistance sets the reach. From (0, 3, 0) along (0,
    // -2, 0) with a distance of 5, the ray ends at (0, -2, 0).
    return impl_->raycast(origin, origin + direction / length * maxDistance, filter);
}

// Prepares the ray as raycast does, with the same empty answer for a zero direction or distance,
// but asks the ground index.
std::optional<RayHit> World::groundRaycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                                           const RigidBody* ignore) {
    const float length = glm::length(direction);
    if (length <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
    detail::QueryFilter filter{mask, ignore ? ignore->impl().body.get() : nullptr};
    return impl_->groundRay(origin, origin + direction / length * maxDistance, filter);
}

}  // namespace platform::physics
