/*
 * Runs sphere sweeps and raycasts against the Bullet world and returns the nearest hit that a
 * QueryFilter accepts, together with its collider. Bullet calls back into the filtered callback,
 * which first turns away whole objects and then checks the collider of each hit. An empty result
 * means nothing acceptable was struck.
 */
#include "platform/physics/detail/queries.h"

namespace platform::physics::detail {

namespace {

struct FilteredSweep final : btCollisionWorld::ClosestConvexResultCallback {
    FilteredSweep(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestConvexResultCallback(from, to), filter(f) {}

    // Replaces Bullet's own group and mask test, so the QueryFilter alone decides which objects
    // are examined.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* c = filter.acceptedCollider(result.m_hitCollisionObject, result.m_localShapeInfo);
        // Returning the current closest fraction leaves the search range as it was, so a refused
        // hit cannot hide an acceptable one further on.
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const QueryFilter& filter;
    Collider* collider = nullptr;
};

}  // namespace

std::optional<SweepHit> sweepSphere(const World::Impl& world, float radius, glm::vec3 start, glm::vec3 end,
                                    const QueryFilter& filter) {
    const btSphereShape sphere(radius);
    const btVector3 from = toBt(start), to = toBt(end);
    FilteredSweep sweep(from, to, filter);
    // Both transforms have the same rotation, so the sphere only moves along the line.
    world.dynamics.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                   btTransform(btQuaternion::getIdentity(), to), sweep);
    if (!sweep.hasHit() || !sweep.collider) return std::nullopt;
    return SweepHit{toGlm(sweep.m_hitPointWorld), toGlm(sweep.m_hitNormalWorld.normalized()),
                    sweep.m_closestHitFraction, sweep.collider};
}

}  // namespace platform::physics::detail

namespace platform::physics {

std::optional<RayHit> World::Impl::raycast(glm::vec3 from, glm::vec3 to, const detail::QueryFilter& filter) const {
    const btVector3 a = detail::toBt(from), b = detail::toBt(to);
    detail::FilteredRay ray(a, b, filter);
    dynamics.rayTest(a, b, ray);
    if (!ray.hasHit() || !ray.collider) return std::nullopt;
    RayHit hit;
    hit.point = detail::toGlm(ray.m_hitPointWorld);
    hit.normal = detail::toGlm(ray.m_hitNormalWorld.normalized());
    // The fraction runs from 0 at from to 1 at to: a hit at 0.25 on a ray 8 units long is 2 units
    // away.
    hit.distance = ray.m_closestHitFraction * glm::length(to - from);
    hit.collider = ray.collider;
    return hit;
}

}  // namespace platform::physics
