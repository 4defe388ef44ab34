/*
 * Gives large triangle meshes with identical bytes one shared Bullet tree, built once and then
 * reused. A lookup hashes both arrays, compares candidates in full, and only on a miss copies the
 * mesh and builds its tree. Everything sits in one process-wide table behind a mutex; nothing here
 * removes an entry, so a returned pointer lasts until static destruction.
 */
#include "platform/physics/detail/mesh_trees.h"

#include <cstring>
#include <mutex>
#include <unordered_map>

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace platform::physics::detail {

namespace {

struct KeptMesh {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    SharedMeshTree shared;
};

struct KeptTrees {
    std::mutex lock;
    std::unordered_multimap<std::uint64_t, std::unique_ptr<KeptMesh>> byHash;
    std::size_t triangles = 0;
};

KeptTrees& kept() {
    static KeptTrees trees;
    return trees;
}

// Takes eight bytes a round and the rest singly: one triangle's three 4-byte indices make one word
// and four single bytes.
std::uint64_t hashWords(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; bytes >= 8; bytes -= 8, p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    for (; bytes > 0; --bytes, ++p) h = (h ^ *p) * 0x100000001b3ull;
    return h;
}

// Bytes are compared, not values, so 0.0 and -0.0 count as different meshes.
bool sameMesh(const KeptMesh& mesh, const std::vector<btScalar>& vertices, const std::vector<int>& indices) {
    return mesh.vertices.size() == vertices.size() && mesh.indices.size() == indices.size() &&
           std::memcmp(mesh.vertices.data(), vertices.data(), vertices.size() * sizeof(btScalar)) == 0 &&
           std::memcmp(mesh.indices.data(), indices.data(), indices.size() * sizeof(int)) == 0;
}

// Built as btBvhTriangleMeshShape builds its own: the bounds first, then the quantised tree over them.
void buildTree(KeptMesh& mesh) {
    // A view without a copy: it points into the mesh's vectors, which must already be filled.
    btTriangleIndexVertexArray arrays(static_cast<int>(mesh.indices.size() / 3), mesh.indices.data(), 3 * static_cast<int>(sizeof(int)),
                                      static_cast<int>(mesh.vertices.size() / 3), mesh.vertices.data(),
                                      3 * static_cast<int>(sizeof(btScalar)));
    const btBvhTriangleMeshShape bounds(&arrays, true, false);
    mesh.shared.localMin = bounds.getLocalAabbMin();
    mesh.shared.localMax = bounds.getLocalAabbMax();
    mesh.shared.tree = std::make_unique<btOptimizedBvh>();
    mesh.shared.tree->build(&arrays, true, mesh.shared.localMin, mesh.shared.localMax);
}

}  // namespace

const SharedMeshTree* sharedMeshTree(const std::vector<btScalar>& vertices, const std::vector<int>& indices) {
    const std::size_t triangles = indices.size() / 3;
    if (triangles < kMinSharedTriangles) return nullptr;
    const std::uint64_t hash = hashWords(hashWords(0xcbf29ce484222325ull, vertices.data(), vertices.size() * sizeof(btScalar)),
                                         indices.data(), indices.size() * sizeof(int));
    KeptTrees& trees = kept();
    std::lock_guard guard(trees.lock);
    const auto [first, last] = trees.byHash.equal_range(hash);
    // Equal hashes do not prove equal meshes, hence the multimap and the full comparison.
    for (auto it = first; it != last; ++it)
        if (sameMesh(*it->second, vertices, indices)) return &it->second->shared;
    // Checked after the search, so a full table still serves the meshes it has; null leaves the
    // caller without a shared tree.
    if (trees.triangles + triangles > kMaxKeptTriangles) return nullptr;
    auto mesh = std::make_unique<KeptMesh>();
    mesh->vertices = vertices;
    mesh->indices = indices;
    buildTree(*mesh);
    trees.triangles += triangles;
    // The map holds pointers, so a rehash leaves the KeptMesh, and the address returned, where it
    // is.
    return &trees.byHash.emplace(hash, std::move(mesh))->second->shared;
}

}  // namespace platform::physics::detail
