#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// Bullet's discrete world, less the work of a step that no body asks for:
// - continuous collision is off for most bodies (a body turns it on with
//   setContinuousCollision), and without it the predictive contacts pass only integrates every
//   body's pose once more and throws it away;
// - nor does it need each body's pose at the end of the step predicted from its velocity
//   before the contacts are known: Bullet widens the body's broadphase bounds by that pose
//   and sweeps with it, and without a sweeping body the wider bounds only make pairs a step or
//   two sooner (contacts are found at the pose the body is in);
// - static colliders and triggers rest (letStaticRest) and never move by themselves, yet
//   Bullet walks every object of the world three times a step: for the broadphase bounds of the
//   awake ones and twice for the islands. With walkMoversOnly() those walks take only the
//   objects that can move (bodies and the triggers they carry), in the world's own order, and
//   set the resting ones' island marks once, when objects come or go. Every value Bullet reads
//   is the same, and so is every pose.

#include <btBulletDynamicsCommon.h>

namespace platform::physics::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void walkMoversOnly();

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;

    // The bodies and the objects not marked static, in the collision object array's order.
    const btAlignedObjectArray<btCollisionObject*>& movers();

protected:
    void predictUnconstraintMotion(btScalar timeStep) override;
    void createPredictiveContacts(btScalar timeStep) override;

private:
    bool anyBodySweeps() const;

    bool moversOnly_ = false;
    bool moversStale_ = true;
    btAlignedObjectArray<btCollisionObject*> movers_;
};

}  // namespace platform::physics::detail
