#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// The world's own step between Bullet's broadphase pairs and its contact algorithms. Two
// kinds of pair skip Bullet's contact points:
// - a trigger volume and what moves through it: only whether they intersect matters, so
//   boxes and spheres are tested for overlap and the result goes straight to the events;
// - a car body and a static track mesh while no triangle of the mesh comes near the body:
//   the wheels carry a car, its body only meets the road when it is on its roof, on its
//   side or bottoming out, and then the pair takes Bullet's usual way.
// Every other pair, and any shape the overlap test does not know, takes Bullet's usual way.

#include <btBulletDynamicsCommon.h>

#include "platform/physics/physics_world.h"

namespace platform::physics::detail {

class WorldDispatcher final : public btCollisionDispatcher {
public:
    WorldDispatcher(btCollisionConfiguration* configuration, World::Impl& world);

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    // True when the pair was a trigger pair this dispatcher tested itself.
    bool testTrigger(const btCollisionObject* trigger, const btCollisionObject* other);
    // True when the body is clear of the mesh, so the pair needs no contact work.
    bool clearOfMesh(const btCollisionObject* body, const btCollisionObject* mesh);
    // A body's world bounds, taken once per body move (World::Impl::bodyEpoch).
    struct Bounds {
        btVector3 lo, hi;
    };
    Bounds boundsOf(const btCollisionObject* body);
    // A pair that skips Bullet keeps no contact points from an earlier step.
    void forgetContacts(btBroadphasePair& pair);

    World::Impl& world_;
    btManifoldArray manifolds_;
};

}  // namespace platform::physics::detail
