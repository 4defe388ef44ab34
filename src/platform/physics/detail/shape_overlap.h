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

// Whether the whole ball (centre, radius) lies apart from the box (false) or inside it (true),
// by more than any rounding of the tests above; no answer when it reaches across the box's
// surface. Every box or sphere within the ball gets the same answer from convexOverlap.
std::optional<bool> ballAgainstBox(const btTransform& box, const btVector3& half, const btVector3& centre,
                                   btScalar radius);

}  // namespace platform::physics::detail
