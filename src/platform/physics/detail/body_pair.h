#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// Two bodies' compounds against each other: the cars of a race, nose to tail through the
// bends. Bullet's own compound pair does the same work in the same order, but every call sets
// up a stack of four contact manifolds and a tree walk, and takes each child's world bounds
// again for every test. This one takes each child's world pose and bounds once per call and
// otherwise follows Bullet's pair step for step, so the contacts, their order and the
// manifolds' order are the same, and so is every pose:
//  1. the contact points of the child pairs kept from the last step are refreshed;
//  2. the compounds' trees are walked together (depth first, in Bullet's order), and every
//     pair of leaves whose bounds meet, and whose children's world bounds meet, gets its
//     child pair's contact step (a new child pair is made the first time);
//  3. child pairs whose world bounds no longer meet are dropped, in the pair list's order.
// Each child's world pose and bounds are taken once per step, the first time one of the
// body's pairs needs them, and read by every other pair of the step that the body is in.

#include <cstdint>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace platform::physics::detail {

// A compound's children in the world: each child's pose and bounds as Bullet's compound pair
// takes them (the body's world transform times the child's), taken when first asked for and
// kept while its stamp stands (a body's: the world's count of body moves).
struct ChildBounds {
    std::vector<btTransform> poses;
    std::vector<btVector3> lows, highs;
    std::vector<std::uint64_t> stamps;  // 0 never taken
    void fit(const btCompoundShape& compound);  // one of each per child, forgotten if the count changed
    void take(int i, const btTransform& world, const btCompoundShape& compound, std::uint64_t stamp);
};

// Registered with the dispatcher for compound against compound (only bodies are compounds).
struct BodyPairCreate final : btCollisionAlgorithmCreateFunc {
    // Bullet's own compound pair, for compounds without a tree of their children.
    btCollisionAlgorithmCreateFunc* bullets = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

}  // namespace platform::physics::detail
