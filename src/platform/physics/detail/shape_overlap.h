#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// Whether two solid shapes intersect, without working out contact points: enough for a
// trigger volume, which only reports that something is inside it.

#include <optional>

#include <btBulletDynamicsCommon.h>

namespace platform::physics::detail {

// True when the shapes intersect (touching is not enough), false when they are apart, no
// answer for shapes this test does not know (anything but boxes and spheres). Boxes count
// with their collision margin, as Bullet's own box tests do.
std::optional<bool> convexOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                                  const btTransform& poseB);

}  // namespace platform::physics::detail
