/*
 * Wraps a Bullet rigid body so that callers work with the body's own origin while Bullet works
 * with its centre of mass. Pose reads and writes convert between the two through the stored
 * centre, so that centre and the Bullet transform must change together. A change of the centre of
 * mass goes through a rebuild, which re-lays the compound, corrects velocity and joint frames, and
 * re-enters the body into the world. Mass and inertia changes take a shorter path that leaves the
 * shape alone. Calls that set velocity or add force do nothing on a kinematic body and wake a
 * dynamic one.
 */
#include "platform/physics/rigid_body.h"

#include <algorithm>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics {

using detail::toBt;
using detail::toGlm;

// Bullet keeps a body at its centre of mass; we keep the body's origin for the game. The
// compound's children are shifted by -centreOfMass to make the two agree.

btTransform RigidBody::Impl::originTransform() const {
    // With the centre at (0, 0.5, 0) and an unrotated Bullet transform at height 2, the origin
    // comes out at height 1.5.
    const btTransform& t = body->getWorldTransform();
    return btTransform(t.getBasis(), t * toBt(-centerOfMass));
}

void RigidBody::Impl::setOriginTransform(const btTransform& origin) {
    const btTransform t(origin.getBasis(), origin * toBt(centerOfMass));
    body->setWorldTransform(t);
    // Bullet measures kinematic motion from the interpolation transform, so setting it as well
    // makes this a jump without velocity.
    body->setInterpolationWorldTransform(t);
    syncTriggers();
    world->bodiesMoved();
}

void RigidBody::Impl::syncTriggers() {
    // Triggers are collision objects of their own, not children of the compound, so Bullet does
    // not carry them along and their poses are composed here.
    const btTransform origin = originTransform();
    for (Collider* trigger : triggers)
        trigger->impl().object->setWorldTransform(origin * trigger->impl().localTransform());
}

void RigidBody::Impl::addToWorld() {
    world->dynamics.addRigidBody(body.get());
    world->bodiesMoved();
}
void RigidBody::Impl::removeFromWorld() {
    world->dynamics.removeRigidBody(body.get());
    world->bodiesMoved();
}

namespace {

// Inertia of the solid colliders about the centre of mass in body axes, the mass shared
// by volume. Bullet wants principal moments; off-diagonal terms are dropped.
glm::vec3 compoundInertia(const std::vector<Collider*>& solids, float mass, glm::vec3 centerOfMass) {
    // Each child's tensor is turned into body axes (R * I * R^T), then moved to the common centre
    // with the parallel axis theorem. Two equal children sharing 10 kg, each 1 m from the centre
    // along x, add 5 * (1 - 1) = 0 each about x and 5 each about y and z.
    float totalVolume = 0.0f;
    for (const Collider* c : solids) totalVolume += c->impl().volume;
    // Reached with no solids, or with triangle meshes alone, since their volume is 0. It also
    // guards the division below.
    if (totalVolume <= 0.0f) return glm::vec3(mass / 6.0f);  // a 1 m cube
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const Collider* c : solids) {
        const Collider::Impl& child = c->impl();
        const float childMass = mass * child.volume / totalVolume;
        btVector3 local;
        child.shape->calculateLocalInertia(childMass, local);
        const btMatrix3x3 rotation(toBt(child.rotation));
        const btMatrix3x3 principal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        btMatrix3x3 rotated = rotation * principal * rotation.transpose();
        const btVector3 d = toBt(child.position - centerOfMass);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rotated[i][j] += childMass * ((i == j ? d.length2() : 0.0f) - d[i] * d[j]);
        for (int i = 0; i < 3; ++i) tensor[i] += rotated[i];
    }
    return {tensor[0][0], tensor[1][1], tensor[2][2]};
}

glm::vec3 volumeCentroid(const std::vector<Collider*>& solids) {
    float totalVolume = 0.0f;
    glm::vec3 sum(0.0f);
    for (const Collider* c : solids) {
        totalVolume += c->impl().volume;
        sum += c->impl().volume * c->impl().position;
    }
    // Volumes 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3. Without volume the centre falls back to
    // the body's origin.
    return totalVolume > 0.0f ? sum / totalVolume : glm::vec3(0.0f);
}

}  // namespace

void RigidBody::Impl::applyMassProperties() {
    // The override wins, but value_or evaluates its argument first, so the compound's inertia is
    // computed either way.
    inertia = inertiaOverride.value_or(compoundInertia(solids, mass, centerOfMass));
    if (kinematic) {
        // Mass 0 makes the body immovable to Bullet's solver. The mass and inertia fields keep
        // their real values for the getters and for a return to dynamic.
        body->setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        body->setMassProps(mass, toBt(inertia));
    }
    body->updateInertiaTensor();
    sprungMassDirty = true;
}

// Call after the solids or the wanted centre change. The origin stays where it was in the world
// while the centre moves beneath it.
void RigidBody::Impl::rebuild() {
    // Must be read before centerOfMass changes, because originTransform() uses that field.
    const btTransform origin = originTransform();
    const glm::vec3 oldCenter = centerOfMass;
    centerOfMass = centerOfMassOverride.value_or(volumeCentroid(solids));

    while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    layers = 0;
    for (std::size_t i = 0; i < solids.size(); ++i) {
        Collider::Impl& child = solids[i]->impl();
        // Children are added in the order of solids, so a collider's index is the same in both
        // lists.
        child.childIndex = static_cast<int>(i);
        compound.addChildShape(btTransform(toBt(child.rotation), toBt(child.position - centerOfMass)), child.shape.get());
        layers |= layerBit(child.layer);
    }

    // The centre moved within the body: its velocity is that of its new place.
    const btVector3 shift = origin.getBasis() * toBt(centerOfMass - oldCenter);
    // Spinning at 2 rad/s about y with the centre moved 1 m along x adds (0, 2, 0) x (1, 0, 0) =
    // (0, 0, -2) m/s.
    body->setLinearVelocity(body->getLinearVelocity() + body->getAngularVelocity().cross(shift));

    // Joints hold their frames relative to the centre of mass.
    const btTransform move(btMatrix3x3::getIdentity(), toBt(oldCenter - centerOfMass));
    // Adding the old centre minus the new one to a frame keeps the anchor at the same point of the
    // body. The body may be either end of a joint, so both are tested.
    for (const auto& joint : world->joints) {
        btGeneric6DofSpring2Constraint& c = *joint->impl().constraint;
        if (&c.getRigidBodyA() == body.get()) c.setFrames(move * c.getFrameOffsetA(), c.getFrameOffsetB());
        if (&c.getRigidBodyB() == body.get()) c.setFrames(c.getFrameOffsetA(), move * c.getFrameOffsetB());
    }

    // Leaving the world drops the broadphase entry and cached contacts made with the old shape.
    // Shape, pose and mass are all in place before the body is added again.
    removeFromWorld();
    // Bullet needs some shape on a body, even one that has only triggers or no colliders at all.
    body->setCollisionShape(solids.empty() ? static_cast<btCollisionShape*>(&emptyShape) : &compound);
    setOriginTransform(origin);
    applyMassProperties();
    addToWorld();
}

void RigidBody::Impl::applyDampingAndLimits(float dt) {
    if (kinematic) return;
    // Dividing, rather than multiplying by 1 - d * dt, means that a large damping or step can slow
    // the body but never reverse it. Damping 0.5 with dt 0.02 divides by 1.01.
    const btVector3 v = body->getLinearVelocity() / (1.0f + linearDamping * dt);
    btVector3 w = body->getAngularVelocity() / (1.0f + angularDamping * dt);
    const btScalar spin = w.length();
    // Scales the whole vector, so the axis is kept: 150 rad/s against a limit of 100 is multiplied
    // by 2/3. Zero spin never gets here, as the limit is not negative.
    if (spin > maxAngularVelocity) w *= maxAngularVelocity / spin;
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
}

RigidBody::RigidBody(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
RigidBody::~RigidBody() = default;

std::uint32_t RigidBody::id() const { return impl_->id; }
void* RigidBody::userData() const { return impl_->userData; }
void RigidBody::setUserData(void* userData) { impl_->userData = userData; }

float RigidBody::mass() const { return impl_->mass; }
void RigidBody::setMass(float kg) {
    // Kept above zero because Bullet takes mass 0 to mean a static body. The centre of mass
    // depends only on volume shares, so no rebuild is needed.
    impl_->mass = std::max(kg, 1e-4f);
    impl_->applyMassProperties();
}

glm::vec3 RigidBody::centerOfMass() const { return impl_->centerOfMass; }
void RigidBody::setCenterOfMass(glm::vec3 local) {
    // Stays in force through later collider changes until resetCenterOfMass().
    impl_->centerOfMassOverride = local;
    impl_->rebuild();
}
void RigidBody::resetCenterOfMass() {
    impl_->centerOfMassOverride.reset();
    impl_->rebuild();
}
glm::vec3 RigidBody::worldCenterOfMass() const { return toGlm(impl_->body->getWorldTransform().getOrigin()); }

glm::vec3 RigidBody::inertiaTensor() const { return impl_->inertia; }
void RigidBody::setInertiaTensor(glm::vec3 diagonal) {
    // Bullet treats a zero moment as infinite, which would lock that axis, hence the floor. The
    // override also survives setMass() and rebuild().
    impl_->inertiaOverride = glm::max(diagonal, glm::vec3(1e-6f));
    impl_->applyMassProperties();
}
void RigidBody::resetInertiaTensor() {
    impl_->inertiaOverride.reset();
    impl_->applyMassProperties();
}

glm::vec3 RigidBody::position() const { return toGlm(impl_->originTransform().getOrigin()); }
glm::quat RigidBody::rotation() const { return toGlm(impl_->body->getWorldTransform().getRotation()); }

void RigidBody::setPosition(glm::vec3 position) {
    btTransform origin = impl_->originTransform();
    origin.setOrigin(toBt(position));
    impl_->setOriginTransform(origin);
    // Refreshes the broadphase bounds now, so that queries made before the next step find the body
    // in its new place.
    impl_->world->dynamics.updateSingleAabb(impl_->body.get());
    wakeUp();
}

void RigidBody::setRotation(glm::quat rotation) {
    btTransform origin = impl_->originTransform();
    // The body turns about its origin, so the centre of mass swings: a centre at (0, 0, 1) turned
    // 90 degrees about y lands at (1, 0, 0) from the origin.
    origin.setRotation(toBt(glm::normalize(rotation)));
    impl_->setOriginTransform(origin);
    impl_->world->dynamics.updateSingleAabb(impl_->body.get());
    wakeUp();
}

// Bullet derives a kinematic body's velocity from where it was (the interpolation
// transform) to where it is at the start of the step.
void RigidBody::movePosition(glm::vec3 position) {
    if (!impl_->kinematic) return setPosition(position);
    btTransform t = impl_->body->getWorldTransform();
    t.setOrigin(toBt(position) + t.getBasis() * toBt(impl_->centerOfMass));
    // The interpolation transform is left behind on purpose: the gap between the two is the
    // motion. A move of 0.1 m over a 0.02 s step gives 5 m/s.
    impl_->body->setWorldTransform(t);
    impl_->world->bodiesMoved();
}

void RigidBody::moveRotation(glm::quat rotation) {
    if (!impl_->kinematic) return setRotation(rotation);
    // Reads the current pose, including an earlier movePosition() in the same step, so the two
    // moves combine in either order.
    const btTransform origin = impl_->originTransform();
    const btTransform t(toBt(glm::normalize(rotation)), origin.getOrigin());
    impl_->body->setWorldTransform(btTransform(t.getBasis(), t * toBt(impl_->centerOfMass)));
    impl_->world->bodiesMoved();
}

glm::vec3 RigidBody::linearVelocity() const { return toGlm(impl_->body->getLinearVelocity()); }
void RigidBody::setLinearVelocity(glm::vec3 velocity) {
    // A kinematic body's velocity comes from its pose changes, so a value set here is ignored.
    if (impl_->kinematic) return;
    impl_->body->setLinearVelocity(toBt(velocity));
    wakeUp();
}
glm::vec3 RigidBody::angularVelocity() const { return toGlm(impl_->body->getAngularVelocity()); }
void RigidBody::setAngularVelocity(glm::vec3 velocity) {
    if (impl_->kinematic) return;
    impl_->body->setAngularVelocity(toBt(velocity));
    wakeUp();
}
glm::vec3 RigidBody::velocityAtPoint(glm::vec3 worldPoint) const {
    const btRigidBody& b = *impl_->body;
    // Bullet takes the offset from the centre of mass in world axes and returns v + w x r. With v
    // = (10, 0, 0), w = (0, 2, 0) and r = (0, 0, 1) the point moves at 12 m/s along x.
    return toGlm(b.getVelocityInLocalPoint(toBt(worldPoint) - b.getWorldTransform().getOrigin()));
}

float RigidBody::maxAngularVelocity() const { return impl_->maxAngularVelocity; }
void RigidBody::setMaxAngularVelocity(float radiansPerSecond) { impl_->maxAngularVelocity = std::max(radiansPerSecond, 0.0f); }
float RigidBody::linearDamping() const { return impl_->linearDamping; }
// A negative value would make the divisor in applyDampingAndLimits() less than 1 and speed the
// body up.
void RigidBody::setLinearDamping(float perSecond) { impl_->linearDamping = std::max(perSecond, 0.0f); }
float RigidBody::angularDamping() const { return impl_->angularDamping; }
void RigidBody::setAngularDamping(float perSecond) { impl_->angularDamping = std::max(perSecond, 0.0f); }

void RigidBody::addForce(glm::vec3 force) {
    if (impl_->kinematic) return;
    impl_->body->applyCentralForce(toBt(force));
    // Bullet does not integrate a sleeping body, so a force on one would have no effect without
    // this.
    wakeUp();
}
void RigidBody::addForceAtPoint(glm::vec3 force, glm::vec3 worldPoint) {
    if (impl_->kinematic) return;
    // The offset from the centre of mass adds a torque: 100 N up, applied 2 m along x, gives 200 N
    // m about z.
    impl_->body->applyForce(toBt(force), toBt(worldPoint) - impl_->body->getWorldTransform().getOrigin());
    wakeUp();
}
void RigidBody::addTorque(glm::vec3 torque) {
    if (impl_->kinematic) return;
    impl_->body->applyTorque(toBt(torque));
    wakeUp();
}
void RigidBody::addImpulse(glm::vec3 impulse) {
    if (impl_->kinematic) return;
    impl_->body->applyCentralImpulse(toBt(impulse));
    wakeUp();
}
void RigidBody::addImpulseAtPoint(glm::vec3 impulse, glm::vec3 worldPoint) {
    if (impl_->kinematic) return;
    impl_->body->applyImpulse(toBt(impulse), toBt(worldPoint) - impl_->body->getWorldTransform().getOrigin());
    wakeUp();
}

bool RigidBody::isKinematic() const { return impl_->kinematic; }
void RigidBody::setKinematic(bool kinematic) {
    if (impl_->kinematic == kinematic) return;
    impl_->kinematic = kinematic;
    btRigidBody& b = *impl_->body;
    // Bullet chooses a body's collision filter and its place among the moving bodies when it is
    // added, so the switch is made while it is out of the world.
    impl_->removeFromWorld();
    if (kinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        // Bullet skips sleeping bodies when it derives kinematic velocity, so a kinematic one has
        // to stay awake.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.setCollisionFlags(b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        b.forceActivationState(impl_->sleepingAllowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    // Must come before addToWorld(): setting the mass also sets or clears Bullet's static flag,
    // which is read on adding.
    impl_->applyMassProperties();
    impl_->addToWorld();
}

bool RigidBody::usesGravity() const { return impl_->useGravity; }
void RigidBody::setUseGravity(bool useGravity) {
    impl_->useGravity = useGravity;
    btRigidBody& b = *impl_->body;
    if (useGravity) {
        // The flag decides whether Bullet hands the body the world's gravity whenever it is added
        // again, as in rebuild(). setGravity() changes the value in use now, so both are needed.
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(impl_->world->dynamics.getGravity());
    } else {
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
    wakeUp();
}

bool RigidBody::sleepingAllowed() const { return impl_->sleepingAllowed; }
void RigidBody::setSleepingAllowed(bool allowed) {
    impl_->sleepingAllowed = allowed;
    // The choice is remembered and takes effect when setKinematic(false) runs.
    if (impl_->kinematic) return;
    // The forced call is needed because Bullet's ordinary setter will not leave
    // DISABLE_DEACTIVATION.
    impl_->body->forceActivationState(allowed ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    impl_->body->setDeactivationTime(0.0f);
}
bool RigidBody::isSleeping() const { return impl_->body->getActivationState() == ISLAND_SLEEPING; }
void RigidBody::wakeUp() {
    // A body that is already active is left alone, so its idle time keeps counting towards sleep.
    if (impl_->body->getActivationState() == ISLAND_SLEEPING || impl_->body->getActivationState() == WANTS_DEACTIVATION)
        impl_->body->activate(true);
}
void RigidBody::sleep() {
    if (impl_->kinematic || !impl_->sleepingAllowed) return;
    // Cleared so that the body does not resume its old motion when it wakes.
    impl_->body->setLinearVelocity(btVector3(0, 0, 0));
    impl_->body->setAngularVelocity(btVector3(0, 0, 0));
    impl_->body->forceActivationState(ISLAND_SLEEPING);
}
void RigidBody::setSleepThresholds(float linear, float angular) { impl_->body->setSleepingThresholds(linear, angular); }

void RigidBody::setContinuousCollision(bool enabled) {
    btRigidBody& b = *impl_->body;
    if (!enabled) {
        // A threshold of 0 switches Bullet's sweep off, whatever the radius.
        b.setCcdMotionThreshold(0.0f);
        return;
    }
    // Sweep a sphere that fits inside the body when it moves more than that per step.
    btVector3 lo, hi;
    b.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 size = hi - lo;
    // Half the thinnest side, at least 0.05. A shape measuring 2 x 0.5 x 4 gives a threshold of
    // 0.25 and a swept sphere of radius 0.2. Sized from the shape as it is at this call.
    const btScalar radius = std::max(0.5f * size[size.minAxis()], 0.05f);
    b.setCcdMotionThreshold(radius);
    b.setCcdSweptSphereRadius(radius * 0.8f);
}

}  // namespace platform::physics
