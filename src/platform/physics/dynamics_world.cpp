#include "platform/physics/detail/dynamics_world.h"

namespace platform::physics::detail {

bool DynamicsWorld::anyBodySweeps() const {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) return true;
    return false;
}

// Bullet's pass sets every body's hit fraction to 1 and, for a body that sweeps and moves far
// enough, adds predictive contacts; the step's integration sets the hit fractions to 1 again
// before anything reads them. So with no body sweeping and no predictive contacts left from
// an earlier step, skipping the pass leaves the step bit for bit the same.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    if (m_predictiveManifolds.size() == 0 && !anyBodySweeps()) return;
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

}  // namespace platform::physics::detail
