#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// Bullet's discrete world, less the work of a step that no body asks for. Continuous collision
// is off for most bodies (a body turns it on with setContinuousCollision), and without it the
// predictive contacts pass only integrates every body's pose once more and throws it away.

#include <btBulletDynamicsCommon.h>

namespace platform::physics::detail {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void createPredictiveContacts(btScalar timeStep) override;

private:
    bool anyBodySweeps() const;
};

}  // namespace platform::physics::detail
