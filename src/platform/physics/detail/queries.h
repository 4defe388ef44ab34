#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.

#include <optional>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

struct SweepHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float fraction = 0.0f;      // of the way from start to end where the sphere stops
    Collider* collider = nullptr;
};

// The closest accepted hit of a ray through the world's broadphase.
struct FilteredRay final : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.acceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        Collider* c = filter.acceptedCollider(result.m_collisionObject, result.m_localShapeInfo);
        if (!c) return m_closestHitFraction;  // passes through
        collider = c;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    const QueryFilter& filter;
    Collider* collider = nullptr;
};

// A sphere moved from start to end; the first solid it meets.
std::optional<SweepHit> sweepSphere(const World::Impl& world, float radius, glm::vec3 start, glm::vec3 end,
                                    const QueryFilter& filter);

}  // namespace platform::physics::detail
