/*
 * Maps Bullet collision objects back to bodies, colliders and layers, and decides from these which
 * pairs may collide and what a query may hit. A broadphase pair goes from PairFilter to
 * World::Impl::pairAllowed, while queries use QueryFilter, first on the whole object and then on
 * the single collider struck. The lookups cast the user pointer according to kindOf, so an
 * object's kind and its user pointer must agree.
 */
#include <bit>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

RigidBody* bodyOf(const btCollisionObject* object) {
    switch (kindOf(object)) {
        case ObjectKind::Body: return static_cast<RigidBody*>(object->getUserPointer());
        case ObjectKind::StaticCollider:
        case ObjectKind::Trigger: return static_cast<Collider*>(object->getUserPointer())->body();
        default: return nullptr;
    }
}

Collider* colliderOf(const btCollisionObject* object, int childIndex) {
    switch (kindOf(object)) {
        case ObjectKind::Body: {
            const auto& solids = static_cast<RigidBody*>(object->getUserPointer())->impl().solids;
            if (solids.empty()) return nullptr;
            // An index outside the list, such as the -1 passed when the child is unknown, falls
            // back to the first solid. With three solids, 2 gives the last one and 3 gives the
            // first. The order of solids must therefore match the child order of the body's shape.
            if (childIndex < 0 || childIndex >= static_cast<int>(solids.size())) return solids.front();
            return solids[static_cast<std::size_t>(childIndex)];
        }
        case ObjectKind::StaticCollider:
        case ObjectKind::Trigger: return static_cast<Collider*>(object->getUserPointer());
        default: return nullptr;
    }
}

LayerMask layersOf(const btCollisionObject* object) {
    switch (kindOf(object)) {
        case ObjectKind::Body: return static_cast<RigidBody*>(object->getUserPointer())->impl().layers;
        case ObjectKind::StaticCollider:
        case ObjectKind::Trigger: return layerBit(static_cast<Collider*>(object->getUserPointer())->layer());
        default: return 0;
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return world_.pairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                              static_cast<const btCollisionObject*>(b->m_clientObject));
}

void letStaticRest(btCollisionObject& object) {
    // Rigid bodies are left out by the upcast; only plain static collision objects are put to
    // sleep here.
    if (object.isStaticObject() && !btRigidBody::upcast(&object)) object.setActivationState(ISLAND_SLEEPING);
}

bool QueryFilter::acceptsObject(const btCollisionObject* object) const {
    if (object == ignore) return false;
    const ObjectKind kind = kindOf(object);
    if (kind != ObjectKind::Body && kind != ObjectKind::StaticCollider) return false;
    // One shared layer is enough to let the object through. A body can carry several layers, so
    // acceptedCollider tests the struck collider's own layer again.
    return (layersOf(object) & mask) != 0;
}

Collider* QueryFilter::acceptedCollider(const btCollisionObject* object,
                                        const btCollisionWorld::LocalShapeInfo* info) const {
    // For a compound, Bullet reports the child's index as the triangle index.
    const int child = info ? info->m_triangleIndex : -1;
    Collider* collider = colliderOf(object, kindOf(object) == ObjectKind::Body ? child : -1);
    if (!collider || collider->isTrigger() || (layerBit(collider->layer()) & mask) == 0) return nullptr;
    return collider;
}

}  // namespace platform::physics::detail

namespace platform::physics {

namespace {

struct PairFacts {
    const RigidBody* owner = nullptr;   // the body it moves with
    bool trigger = false;
    bool dynamic = false;
    LayerMask layers = 0;
};

PairFacts factsOf(const btCollisionObject* object) {
    using detail::ObjectKind;
    PairFacts facts;
    facts.owner = detail::bodyOf(object);
    facts.layers = detail::layersOf(object);
    facts.trigger = detail::kindOf(object) == ObjectKind::Trigger;
    // The kind is tested first because owner is null for a static collider; only a Body is sure to
    // have one to ask.
    facts.dynamic = detail::kindOf(object) == ObjectKind::Body && !facts.owner->isKinematic();
    return facts;
}

}  // namespace

// Solids touch when one of them is simulated; a trigger reports anything solid that
// moves through it, or anything it is carried through. Nothing meets its own body.
bool World::Impl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    if (detail::kindOf(a) == detail::ObjectKind::None || detail::kindOf(b) == detail::ObjectKind::None) return false;
    const PairFacts fa = factsOf(a);
    const PairFacts fb = factsOf(b);
    // Two static colliders both have a null owner, which must not count as sharing a body.
    if (fa.owner && fa.owner == fb.owner) return false;
    if (fa.trigger && fb.trigger) return false;

    bool layersMeet = false;
    // Visits the set bits of a's layers from the lowest up and stops at the first match. For 0110,
    // countr_zero gives row 1, then bits &= bits - 1 leaves 0100 and row 2 is tried. An object
    // with no layers meets nothing.
    for (LayerMask bits = fa.layers; bits != 0 && !layersMeet; bits &= bits - 1)
        layersMeet = (collisionMatrix[static_cast<std::size_t>(std::countr_zero(bits))] & fb.layers) != 0;
    if (!layersMeet) return false;

    // Having a body is enough here, even a kinematic one; a static trigger and a static collider
    // make no pair.
    if (fa.trigger || fb.trigger) return fa.owner || fb.owner;
    return fa.dynamic || fb.dynamic;
}

// Pairs are filtered once, when the broadphase makes them: an object whose filtering
// changed leaves the world and comes back so its pairs are made again.
void World::Impl::refilter(btCollisionObject* object) {
    // No broadphase handle means the object is not in the world, and refiltering must not add it.
    if (!object->getBroadphaseHandle()) return;
    if (btRigidBody* body = btRigidBody::upcast(object)) {
        dynamics.removeRigidBody(body);
        dynamics.addRigidBody(body);
    } else {
        dynamics.removeCollisionObject(object);
        dynamics.addCollisionObject(object);
    }
    // The forced activation wakes static objects too, so letStaticRest has to come after it.
    object->activate(true);
    detail::letStaticRest(*object);
}

void World::Impl::refilterAll() {
    // Works on a copy, since refilter removes and adds objects and so reorders the world's own
    // array during the walk.
    std::vector<btCollisionObject*> objects;
    const btCollisionObjectArray& all = dynamics.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) objects.push_back(all[i]);
    for (btCollisionObject* object : objects) refilter(object);
}

}  // namespace platform::physics
