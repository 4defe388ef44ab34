#include "platform/physics/detail/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace platform::physics::detail {

namespace {

// Separating axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge pairs.
bool boxesOverlap(const btTransform& poseA, const btVector3& halfA, const btTransform& poseB, const btVector3& halfB) {
    // B's centre in A's frame.
    const btVector3 t = poseA.getBasis().transpose() * (poseB.getOrigin() - poseA.getOrigin());
    // Most pairs are settled on A's own axes. B's bounding ball (a little larger than any of
    // B's projections below) beyond one of A's faces is apart on that face's axis; B's centre
    // inside A, by more than the rounding of any axis below, is inside on every axis.
    const btScalar ball = halfB.length() * btScalar(1.0001) + btScalar(1e-6);
    const btScalar far = std::max({std::fabs(t[0]), std::fabs(t[1]), std::fabs(t[2]), halfA[0], halfA[1], halfA[2]});
    const btScalar slack = btScalar(1e-4) * (far + btScalar(1));
    bool centreInside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(t[i]) >= halfA[i] + ball) return false;
        centreInside = centreInside && std::fabs(t[i]) + slack <= halfA[i];
    }
    if (centreInside) return true;

    // B's axes in A's frame. Edges that are nearly parallel make a cross product of almost
    // zero: the small bias keeps such an axis from separating boxes that meet.
    const btMatrix3x3 rotation = poseA.getBasis().transposeTimes(poseB.getBasis());
    constexpr btScalar kParallelBias = 1e-6f;
    btScalar absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(rotation[i][j]) + kParallelBias;

    for (int i = 0; i < 3; ++i) {
        const btScalar rb = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
        if (std::fabs(t[i]) >= halfA[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const btScalar ra = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
        const btScalar along = t[0] * rotation[0][j] + t[1] * rotation[1][j] + t[2] * rotation[2][j];
        if (std::fabs(along) >= ra + halfB[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const btScalar ra = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
            const btScalar rb = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
            const btScalar along = t[i2] * rotation[i1][j] - t[i1] * rotation[i2][j];
            if (std::fabs(along) >= ra + rb) return false;
        }
    }
    return true;
}

bool sphereBoxOverlap(const btVector3& centre, btScalar radius, const btTransform& box, const btVector3& half) {
    const btVector3 local = box.invXform(centre);
    const btVector3 nearest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                            std::clamp(local.z(), -half.z(), half.z()));
    return (local - nearest).length2() < radius * radius;
}

}  // namespace

std::optional<bool> ballAgainstBox(const btTransform& box, const btVector3& half, const btVector3& centre,
                                   btScalar radius) {
    const btVector3 s = box.getBasis().transpose() * (centre - box.getOrigin());
    const btScalar far = std::max({std::fabs(s[0]), std::fabs(s[1]), std::fabs(s[2]), half[0], half[1], half[2], radius});
    const btScalar slack = btScalar(2e-4) * (far + btScalar(1));
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(s[i]) >= half[i] + radius + slack) return false;
        inside = inside && std::fabs(s[i]) + radius + slack <= half[i];
    }
    if (inside) return true;
    return std::nullopt;
}

std::optional<bool> convexOverlap(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
                                  const btTransform& poseB) {
    const int typeA = a.getShapeType(), typeB = b.getShapeType();
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return boxesOverlap(poseA, static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), poseB,
                            static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = static_cast<const btSphereShape&>(a).getRadius() + static_cast<const btSphereShape&>(b).getRadius();
        return (poseA.getOrigin() - poseB.getOrigin()).length2() < reach * reach;
    }
    if (typeA == SPHERE_SHAPE_PROXYTYPE && typeB == BOX_SHAPE_PROXYTYPE)
        return sphereBoxOverlap(poseA.getOrigin(), static_cast<const btSphereShape&>(a).getRadius(), poseB,
                                static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin());
    if (typeA == BOX_SHAPE_PROXYTYPE && typeB == SPHERE_SHAPE_PROXYTYPE) return convexOverlap(b, poseB, a, poseA);
    return std::nullopt;
}

}  // namespace platform::physics::detail
