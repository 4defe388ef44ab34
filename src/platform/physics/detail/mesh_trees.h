#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// The bounding-volume tree of a triangle mesh is the dear part of a static mesh collider
// (a track's ground takes a few hundred million instructions). A level loaded again in the
// same process, or the same track under another level, has the very same triangles: their
// tree is built once and shared by every collider made of them. The tree only holds node
// bounds and triangle numbers, so a collider's own copy of the arrays reads it as its own.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>

namespace platform::physics::detail {

struct SharedMeshTree {
    btVector3 localMin{0, 0, 0}, localMax{0, 0, 0};  // the mesh's bounds as Bullet's shape takes them
    std::unique_ptr<btOptimizedBvh> tree;
};

// The tree of this mesh (flat x, y, z vertices; three indices a triangle), built the first
// time it is asked for and kept for the process. Null for a mesh too small to be worth
// keeping, or once the kept trees hold `kMaxKeptTriangles`: the caller builds its own.
// Safe to call from several threads.
const SharedMeshTree* sharedMeshTree(const std::vector<btScalar>& vertices, const std::vector<int>& indices);

constexpr std::size_t kMinSharedTriangles = 256;
constexpr std::size_t kMaxKeptTriangles = 8'000'000;

}  // namespace platform::physics::detail
