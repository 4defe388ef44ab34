/*
 * Steps in before Bullet's contact work on a broadphase pair and answers the cheap cases itself.
 * nearCallback sorts pairs by object kind: a trigger goes to testTrigger, which records overlaps
 * as world events, and a body against a static triangle mesh goes to clearOfMesh, which asks the
 * ground index whether triangles are near. A pair answered here has its old contact points
 * cleared; the others continue to Bullet's default callback. Both tests use body bounds cached per
 * epoch by boundsOf.
 */
#include "platform/physics/detail/narrow_phase.h"

#include "platform/physics/detail/ground_index.h"
#include "platform/physics/detail/shape_overlap.h"
#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

namespace {

// How near a mesh's triangles may come to a body's bounds, or to its own box, before the pair
// gets Bullet's contact work: well above Bullet's margins and contact distance, so a pair is
// only skipped when Bullet would have found no contact either.
constexpr float kMeshClearance = 0.25f;

const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

bool isStaticMesh(const btCollisionObject* object) {
    return kindOf(object) == ObjectKind::StaticCollider &&
           object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

}  // namespace

WorldDispatcher::WorldDispatcher(btCollisionConfiguration* configuration, World::Impl& world)
    : btCollisionDispatcher(configuration), world_(world) {
    setNearCallback(&WorldDispatcher::nearCallback);
}

void WorldDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    // Bullet takes a plain function as callback, so the world is reached through the dispatcher;
    // the cast holds because the constructor sets this callback on its own object.
    auto& self = static_cast<WorldDispatcher&>(dispatcher);
    const btCollisionObject* a = objectOf(pair.m_pProxy0);
    const btCollisionObject* b = objectOf(pair.m_pProxy1);
    bool handled = false;
    if (kindOf(a) == ObjectKind::Trigger) handled = self.testTrigger(a, b);
    else if (kindOf(b) == ObjectKind::Trigger) handled = self.testTrigger(b, a);
    else if (kindOf(a) == ObjectKind::Body && isStaticMesh(b)) handled = self.clearOfMesh(a, b);
    else if (kindOf(b) == ObjectKind::Body && isStaticMesh(a)) handled = self.clearOfMesh(b, a);
    // Handled means fully answered, with or without an overlap; false means Bullet must do the
    // work.
    if (handled) {
        self.forgetContacts(pair);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool WorldDispatcher::testTrigger(const btCollisionObject* trigger, const btCollisionObject* other) {
    const btCollisionShape& volume = *trigger->getCollisionShape();
    const btTransform& volumePose = trigger->getWorldTransform();
    const btCollisionShape& shape = *other->getCollisionShape();
    Collider* triggerCollider = colliderOf(trigger, -1);
    if (!triggerCollider) return false;

    // A body's solid colliders are the children of its compound, each reported on its own.
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        const int children = compound.getNumChildShapes();
        for (int i = 0; i < children; ++i) {
            // All child types are checked before the first event is added, so returning false here
            // never leaves some children already reported.
            const int type = compound.getChildShape(i)->getShapeType();
            if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) return false;
        }
        // The ball around the body's bounds, wholly apart from a box volume or wholly inside it,
        // answers for every child at once.
        if (volume.getShapeType() == BOX_SHAPE_PROXYTYPE && kindOf(other) == ObjectKind::Body) {
            const Bounds bounds = boundsOf(other);
            // The ball's radius is half the diagonal of the bounds: for a 2 x 2 x 2 box, about
            // 1.73. True means every child overlaps, false means none does, and an empty answer
            // sends the children to the single tests below.
            const auto all = ballAgainstBox(volumePose, static_cast<const btBoxShape&>(volume).getHalfExtentsWithMargin(),
                                            (bounds.lo + bounds.hi) * btScalar(0.5), ((bounds.hi - bounds.lo) * btScalar(0.5)).length());
            if (all) {
                if (*all)
                    for (int i = 0; i < children; ++i)
                        if (Collider* child = colliderOf(other, i)) world_.events.addTriggerOverlap(*triggerCollider, *child);
                return true;
            }
        }
        for (int i = 0; i < children; ++i) {
            const btTransform childPose = other->getWorldTransform() * compound.getChildTransform(i);
            if (!*convexOverlap(volume, volumePose, *compound.getChildShape(i), childPose)) continue;
            if (Collider* child = colliderOf(other, i)) world_.events.addTriggerOverlap(*triggerCollider, *child);
        }
        return true;
    }
    const std::optional<bool> overlap = convexOverlap(volume, volumePose, shape, other->getWorldTransform());
    if (!overlap) return false;
    if (*overlap)
        if (Collider* collider = colliderOf(other, -1)) world_.events.addTriggerOverlap(*triggerCollider, *collider);
    return true;
}

// Needs an object of kind Body, because the user pointer is cast unchecked. The result is kept
// with the body until bodyEpoch changes, so a pose changed under the same epoch would still yield
// the old bounds.
WorldDispatcher::Bounds WorldDispatcher::boundsOf(const btCollisionObject* body) {
    RigidBody::Impl& owner = static_cast<RigidBody*>(body->getUserPointer())->impl();
    if (owner.boundsEpoch != world_.bodyEpoch) {
        body->getCollisionShape()->getAabb(body->getWorldTransform(), owner.boundsLo, owner.boundsHi);
        owner.boundsEpoch = world_.bodyEpoch;
    }
    return {owner.boundsLo, owner.boundsHi};
}

bool WorldDispatcher::clearOfMesh(const btCollisionObject* body, const btCollisionObject* mesh) {
    const Bounds bounds = boundsOf(body);
    const glm::vec3 reach(kMeshClearance);
    const auto* collider = static_cast<const Collider*>(mesh->getUserPointer());
    // The answer is turned round: true means no triangle is near. Bounds from y = 1 to 2 are
    // searched from 0.75 to 2.25.
    return !world_.ground->meshNearBody(world_, *collider, *body, toGlm(bounds.lo) - reach, toGlm(bounds.hi) + reach,
                                        kMeshClearance);
}

void WorldDispatcher::forgetContacts(btBroadphasePair& pair) {
    // Without an algorithm the pair holds no manifolds, so there is nothing to clear.
    if (!pair.m_algorithm) return;
    // getAllContactManifolds appends, so the reused array is emptied first. Without the clearing
    // below, points from an earlier step would still reach the solver although the pair was
    // skipped.
    manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) manifolds_[i]->clearManifold();
}

}  // namespace platform::physics::detail
