#include "platform/physics/detail/dynamics_world.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace platform::physics::detail {

namespace {

// Bullet's island marks, set by walking the world's movers instead of all its objects. A
// resting object's marks never change (island -1, no solver body -2, hit fraction 1): they are
// set when the movers are listed again after objects came or went.
class MoverIslands final : public btSimulationIslandManager {
public:
    explicit MoverIslands(DynamicsWorld& world) : world_(world) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        const btAlignedObjectArray<btCollisionObject*>& movers = world_.movers();
        int index = 0;
        for (int i = 0; i < movers.size(); ++i) {
            btCollisionObject* object = movers[i];
            if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
            object->setCompanionId(-1);
            object->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        const btAlignedObjectArray<btCollisionObject*>& movers = world_.movers();
        int index = 0;
        for (int i = 0; i < movers.size(); ++i) {
            btCollisionObject* object = movers[i];
            if (!object->isStaticOrKinematicObject()) {
                object->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
                object->setCompanionId(-1);
                ++index;
            } else {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
            }
        }
    }

private:
    DynamicsWorld& world_;
};

bool canMove(const btCollisionObject* object) {
    // A kinematic body is marked static by Bullet while its mass is 0; it still moves.
    return btRigidBody::upcast(object) || !object->isStaticObject();
}

}  // namespace

void DynamicsWorld::walkMoversOnly() {
    if (moversOnly_) return;
    moversOnly_ = true;
    moversStale_ = true;
    // Freed by Bullet's destructor as its own is.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(MoverIslands), 16)) MoverIslands(*this);
}

const btAlignedObjectArray<btCollisionObject*>& DynamicsWorld::movers() {
    if (moversStale_) {
        moversStale_ = false;
        movers_.resize(0);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (canMove(object)) {
                movers_.push_back(object);
            } else {
                object->setIslandTag(-1);
                object->setCompanionId(-2);
                object->setHitFraction(1);
            }
        }
    }
    return movers_;
}

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}
void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::removeCollisionObject(object);
}
void DynamicsWorld::addRigidBody(btRigidBody* body) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body);
}
void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
}
void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    moversStale_ = true;
    btDiscreteDynamicsWorld::removeRigidBody(body);
}

// Bullet refreshes the bounds of the awake objects in the world's order; resting objects are
// asleep, so the awake ones are all movers.
void DynamicsWorld::updateAabbs() {
    if (!moversOnly_ || m_forceUpdateAllAabbs) return btDiscreteDynamicsWorld::updateAabbs();
    const btAlignedObjectArray<btCollisionObject*>& list = movers();
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->isActive()) updateSingleAabb(list[i]);
}

// Bullet damps each moving body and predicts its pose from its velocity, for the bounds (the
// pose now and the predicted one) and for the sweeps. Without a sweeping body the bounds of the
// pose now do.
void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    const bool sweeps = anyBodySweeps();
    getDispatchInfo().m_useContinuous = sweeps;
    if (sweeps) return btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (!body->isStaticOrKinematicObject()) body->applyDamping(timeStep);
    }
}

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
