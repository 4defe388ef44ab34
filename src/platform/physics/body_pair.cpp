/*
 * Finds the contacts between two compound shapes child by child, behind Bullet's collision
 * algorithm interface. BodyPairCreate makes a BodyPair when both compounds have a tree of their
 * children. Its processCollision refreshes the kept contacts, walks both trees down to leaves(),
 * which runs the child algorithms, and then drops the pairs that have parted. The order of the
 * walk decides the order of new pairs, and so of their contacts. World poses and bounds sit in
 * ChildBounds, shared through the body and renewed when the stamp changes.
 */
#include "platform/physics/detail/body_pair.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

namespace {

// Owns the algorithms in pairs_: each is destroyed and its memory given back to the dispatcher
// exactly once, in dropAll() or when its pair parts. The shared manifold is only passed on to new
// child algorithms.
class BodyPair final : public btCollisionAlgorithm {
public:
    BodyPair(const btCollisionAlgorithmConstructionInfo& info, const btCompoundShape& a, const btCompoundShape& b)
        : btCollisionAlgorithm(info), sharedManifold_(info.m_manifold),
          revisionA_(a.getUpdateRevision()), revisionB_(b.getUpdateRevision()) {}
    ~BodyPair() override { dropAll(); }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;  // bodies do not sweep against each other
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        for (const ChildPair& p : pairs_) p.algorithm->getAllContactManifolds(manifolds);
    }

private:
    struct ChildPair {
        int a = 0, b = 0;
        btCollisionAlgorithm* algorithm = nullptr;
    };
    // One side of this call: the body and its children in the world, each child's taken the
    // first time this step (or this call, for a compound that is not a body's own) needs it.
    struct Side {
        const btCollisionObjectWrapper* wrap = nullptr;
        const btCompoundShape* compound = nullptr;
        ChildBounds* children = nullptr;
        std::uint64_t stamp = 0;
        ChildBounds own;  // for a compound that is not a body's own (a query's)
        // Raised before use, so the first stamp is 1 and cannot match the 0 of a child never
        // taken. A new number per call makes the private bounds stale each time.
        std::uint64_t calls = 0;
        void begin(const btCollisionObjectWrapper* w);
        void child(int i, btScalar threshold, btVector3& low, btVector3& high) {
            const auto k = std::size_t(i);
            if (children->stamps[k] != stamp) children->take(i, wrap->getWorldTransform(), *compound, stamp);
            // The stored bounds stay unwidened, since calls with different thresholds read the
            // same ones.
            const btVector3 widen(threshold, threshold, threshold);
            low = children->lows[k] - widen;
            high = children->highs[k] + widen;
        }
        // Good only after child(i, ...) in the same call, which is what brings the pose up to
        // date.
        const btTransform& pose(int i) const { return children->poses[std::size_t(i)]; }
    };

    void walk(const btDbvtNode* a, const btDbvtNode* b);
    void leaves(int a, int b);
    void dropAll();
    ChildPair* find(int a, int b);
    void remove(int a, int b);

    btPersistentManifold* sharedManifold_;
    // The compounds' revisions when pairs_ was last known to fit them. Once they differ, a child
    // index in pairs_ may mean another child.
    int revisionA_, revisionB_;
    std::vector<ChildPair> pairs_;  // in the order made; a removed pair takes the last's place
    btManifoldArray manifolds_;
    // Pairs waiting to be removed; a member so that its memory is reused from call to call.
    std::vector<std::pair<int, int>> gone_;

    Side sideA_, sideB_;
    // This call's.
    btTransform bInA_;
    const btDispatcherInfo* info_ = nullptr;
    btManifoldResult* result_ = nullptr;
};

void BodyPair::Side::begin(const btCollisionObjectWrapper* w) {
    wrap = w;
    compound = static_cast<const btCompoundShape*>(w->getCollisionShape());
    // The transforms are compared by address, not by value: a wrapper with a transform of its own
    // takes the private bounds, because the shared ones hold only for the pose the body itself is
    // in.
    const btCollisionObject* object = w->getCollisionObject();
    // A body's own pose and shape (a query may wrap a body in another pose or shape).
    if (kindOf(object) == ObjectKind::Body && &w->getWorldTransform() == &object->getWorldTransform() &&
        compound == object->getCollisionShape()) {
        RigidBody::Impl& body = static_cast<RigidBody*>(object->getUserPointer())->impl();
        children = &body.childBounds;
        // The bounds are shared by the pairs this body is in until bodyEpoch moves on, so a change
        // of pose must raise it or old bounds would be read.
        stamp = body.world->bodyEpoch;
    } else {
        children = &own;
        stamp = ++calls;
    }
    children->fit(*compound);
}

// Bullet's test of two tree nodes: b's box carried into a's frame.
bool nodesMeet(const btDbvtAabbMm& a, const btDbvtAabbMm& b, const btTransform& bInA, btScalar threshold) {
    // The turned box is enclosed in an upright one in a's frame, so boxes that are apart may still
    // pass here; leaves() tests the children's world bounds again.
    btVector3 low, high;
    btTransformAabb(b.Mins(), b.Maxs(), 0.f, bInA, low, high);
    low -= btVector3(threshold, threshold, threshold);
    high += btVector3(threshold, threshold, threshold);
    return Intersect(a, btDbvtAabbMm::FromMM(low, high));
}

void BodyPair::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                const btDispatcherInfo& info, btManifoldResult* result) {
    const auto* compoundA = static_cast<const btCompoundShape*>(body0->getCollisionShape());
    const auto* compoundB = static_cast<const btCompoundShape*>(body1->getCollisionShape());
    if (compoundA->getUpdateRevision() != revisionA_ || compoundB->getUpdateRevision() != revisionB_) {
        dropAll();
        revisionA_ = compoundA->getUpdateRevision();
        revisionB_ = compoundB->getUpdateRevision();
    }

    for (const ChildPair& p : pairs_) {
        p.algorithm->getAllContactManifolds(manifolds_);
        // refreshContactPoints works on the manifold the result currently holds, so each one with
        // contacts is lent in turn and taken away again before the child algorithms run.
        for (int m = 0; m < manifolds_.size(); ++m) {
            if (!manifolds_[m]->getNumContacts()) continue;
            result->setPersistentManifold(manifolds_[m]);
            result->refreshContactPoints();
            result->setPersistentManifold(nullptr);
        }
        manifolds_.resize(0);
    }

    sideA_.begin(body0);
    sideB_.begin(body1);
    // Takes points from b's frame to a's. With a at x = 10 and b at x = 13, both unturned, it
    // shifts by +3 along x.
    bInA_ = body0->getWorldTransform().inverse() * body1->getWorldTransform();
    info_ = &info;
    result_ = result;
    const btDbvt* treeA = compoundA->getDynamicAabbTree();
    const btDbvt* treeB = compoundB->getDynamicAabbTree();
    // An empty compound has a tree without a root, and then there is nothing to walk.
    if (treeA->m_root && treeB->m_root) walk(treeA->m_root, treeB->m_root);

    const btScalar threshold = result->m_closestPointDistanceThreshold;
    for (const ChildPair& p : pairs_) {
        btVector3 lowA, highA, lowB, highB;
        sideA_.child(p.a, threshold, lowA, highA);
        sideB_.child(p.b, threshold, lowB, highB);
        if (TestAabbAgainstAabb2(lowA, highA, lowB, highB)) continue;
        // The algorithm goes now, but its entry stays until the loop below: removing it here would
        // move the last pair into the place being read.
        p.algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(p.algorithm);
        gone_.emplace_back(p.a, p.b);
    }
    for (const auto& [a, b] : gone_) remove(a, b);
    gone_.clear();
}

// Depth first, the last-pushed pair first, as Bullet's stack walks it.
void BodyPair::walk(const btDbvtNode* a, const btDbvtNode* b) {
    if (!nodesMeet(a->volume, b->volume, bInA_, result_->m_closestPointDistanceThreshold)) return;
    if (a->isinternal()) {
        if (b->isinternal()) {
            walk(a->childs[1], b->childs[1]);
            walk(a->childs[0], b->childs[1]);
            walk(a->childs[1], b->childs[0]);
            walk(a->childs[0], b->childs[0]);
        } else {
            // Only a's side splits; b's leaf is tested against both halves.
            walk(a->childs[1], b);
            walk(a->childs[0], b);
        }
    } else if (b->isinternal()) {
        walk(a, b->childs[1]);
        walk(a, b->childs[0]);
    } else {
        // In a compound's tree a leaf's data is the index of the child it stands for.
        leaves(a->dataAsInt, b->dataAsInt);
    }
}

void BodyPair::leaves(int a, int b) {
    btVector3 lowA, highA, lowB, highB;
    const btScalar threshold = result_->m_closestPointDistanceThreshold;
    sideA_.child(a, threshold, lowA, highA);
    sideB_.child(b, 0, lowB, highB);  // Bullet widens only a's side here
    if (!TestAabbAgainstAabb2(lowA, highA, lowB, highB)) return;

    const btCollisionShape* shapeA = sideA_.compound->getChildShape(a);
    const btCollisionShape* shapeB = sideB_.compound->getChildShape(b);
    const btCollisionObjectWrapper wrapA(sideA_.wrap, shapeA, sideA_.wrap->getCollisionObject(), sideA_.pose(a), -1, a);
    const btCollisionObjectWrapper wrapB(sideB_.wrap, shapeB, sideB_.wrap->getCollisionObject(), sideB_.pose(b), -1, b);

    btCollisionAlgorithm* algorithm = nullptr;
    // With a positive threshold the caller asks for closest points: the algorithm serves this one
    // call, gets no shared manifold, never enters pairs_ and is freed at the end.
    const bool closestPoints = threshold > 0;
    if (closestPoints) {
        algorithm = m_dispatcher->findAlgorithm(&wrapA, &wrapB, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    } else if (ChildPair* p = find(a, b)) {
        algorithm = p->algorithm;
    } else {
        algorithm = m_dispatcher->findAlgorithm(&wrapA, &wrapB, sharedManifold_, BT_CONTACT_POINT_ALGORITHMS);
        pairs_.push_back({a, b, algorithm});
    }

    // The child wrappers live on this stack frame, so the result must have its earlier ones back
    // before the function returns.
    const btCollisionObjectWrapper* was0 = result_->getBody0Wrap();
    const btCollisionObjectWrapper* was1 = result_->getBody1Wrap();
    result_->setBody0Wrap(&wrapA);
    result_->setBody1Wrap(&wrapB);
    result_->setShapeIdentifiersA(-1, a);
    result_->setShapeIdentifiersB(-1, b);
    algorithm->processCollision(&wrapA, &wrapB, *info_, result_);
    result_->setBody0Wrap(was0);
    result_->setBody1Wrap(was1);

    if (closestPoints) {
        algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(algorithm);
    }
}

void BodyPair::dropAll() {
    for (const ChildPair& p : pairs_) {
        // The dispatcher only takes the memory back, so the destructor has to be called by hand
        // first.
        p.algorithm->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(p.algorithm);
    }
    pairs_.clear();
}

// There is at most one match, since leaves() adds a pair only after this has found none.
BodyPair::ChildPair* BodyPair::find(int a, int b) {
    for (ChildPair& p : pairs_)
        if (p.a == a && p.b == b) return &p;
    return nullptr;
}

// Changes the order: removing the second of p0, p1, p2, p3 leaves p0, p3, p2. Callers therefore
// name a pair by its children, not by its position.
void BodyPair::remove(int a, int b) {
    ChildPair* p = find(a, b);
    if (!p) return;
    *p = pairs_.back();
    pairs_.pop_back();
}

}  // namespace

void ChildBounds::fit(const btCompoundShape& compound) {
    const auto n = std::size_t(compound.getNumChildShapes());
    if (poses.size() == n) return;
    poses.resize(n);
    lows.resize(n);
    highs.resize(n);
    stamps.assign(n, 0);
}

void ChildBounds::take(int i, const btTransform& world, const btCompoundShape& compound, std::uint64_t stamp) {
    const auto k = std::size_t(i);
    // The pose comes first because the bounds are taken at it.
    poses[k] = world * compound.getChildTransform(i);
    compound.getChildShape(i)->getAabb(poses[k], lows[k], highs[k]);
    stamps[k] = stamp;
}

btCollisionAlgorithm* BodyPairCreate::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                               const btCollisionObjectWrapper* body0,
                                                               const btCollisionObjectWrapper* body1) {
    const auto* a = static_cast<const btCompoundShape*>(body0->getCollisionShape());
    const auto* b = static_cast<const btCompoundShape*>(body1->getCollisionShape());
    if (!a->getDynamicAabbTree() || !b->getDynamicAabbTree()) return bullets->CreateCollisionAlgorithm(info, body0, body1);
    // Freed by the dispatcher's freeCollisionAlgorithm, which takes memory of either kind.
    void* memory = btAlignedAlloc(sizeof(BodyPair), 16);
    // Built in place in 16-byte aligned memory, which the Bullet transforms among its members
    // need.
    return new (memory) BodyPair(info, *a, *b);
}

}  // namespace platform::physics::detail
