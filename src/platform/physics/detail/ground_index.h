#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// The wheels' ground probe. A wheel's ray is short and nearly vertical, and almost always
// ends on the static track, so instead of walking the broadphase and a mesh's tree for every
// wheel of every car each step, the static triangles and static shapes are sorted once into
// a grid over the ground plane. A ray then tests the few triangles of its cell, the static
// shapes there, and the bodies whose bounds it crosses; it finds the same closest hit as a
// ray through the whole world.
//
// A ray that leaves some layers out (a computer driver's looks for walls and cars, not the
// road) walks cell lists of only the layers it asks for: the same cells in the same order,
// each holding the subsequence of the full cell's items on those layers, so it meets the
// same items in the same order as a walk of the full lists that skips the others.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

class GroundIndex {
public:
    // Static colliders were added, removed or moved: sort them again before the next ray.
    void markDirty() { dirty_ = true; }

    // Before a ray: where the bodies are. Their bounds are taken again only when a body
    // moved, came or went since the last time (the world counts that in bodyEpoch).
    void refreshBodies(const World::Impl& world);
    // The closest solid hit on the segment, as World::raycast finds it.
    std::optional<RayHit> raycast(const World::Impl& world, glm::vec3 from, glm::vec3 to, const QueryFilter& filter);
    // Whether a triangle of the static mesh collider has bounds that meet the box lo..hi, the
    // bounds of the body asking (a car asks this of the road, verge, terrain and walls every
    // step). The answer is remembered per body and mesh: the triangle that met the box last
    // time, or a wider box that no triangle of the mesh meets. While the body's box still
    // meets that triangle or stays inside that wider box, the answer stands without a search.
    bool meshNearBody(const World::Impl& world, const Collider& mesh, const btCollisionObject& body, glm::vec3 lo,
                      glm::vec3 hi);

private:
    struct Triangle {
        glm::vec3 a, edge1, edge2, normal;
        Collider* collider;
    };
    // A cell's entry carries its item's bounds, so a ray passes over the cell's other
    // triangles reading one array in order.
    struct CellItem {
        glm::vec3 lo, hi;
        std::uint32_t item;
        LayerMask layers;  // its collider's layer bit
    };
    struct StaticShape {
        const btCollisionObject* object;
    };
    struct BodyBounds {
        const btCollisionObject* object;
        glm::vec3 lo, hi;
    };
    struct CellRange {
        int x0, z0, x1, z1;
    };
    // The grid's items per cell: cell c lists items[start[c]] .. items[start[c + 1]].
    struct CellLists {
        LayerMask layers = kAllLayers;  // the layers whose items these lists hold
        std::vector<std::uint32_t> start;
        std::vector<CellItem> items;
    };

    void rebuild(const World::Impl& world);
    // The lists holding every item a ray on the mask may hit, made on first use.
    const CellLists& listsFor(LayerMask mask);
    std::optional<CellRange> cellsOf(glm::vec3 lo, glm::vec3 hi) const;
    // Calls visit(cell) for each cell the segment's ground projection passes through.
    template <class Visit>
    void walkCells(glm::vec3 from, glm::vec3 to, const CellRange& range, Visit&& visit) const;

    bool dirty_ = true;
    std::vector<Triangle> triangles_;
    std::vector<StaticShape> shapes_;
    // Grid over x and z: cell (i, j) is list j*nx+i of the CellLists; an item below
    // triangles_.size() is a triangle, above it a static shape.
    glm::vec2 origin_{0.0f};
    float cellSize_ = 1.0f;
    int nx_ = 0, nz_ = 0;
    CellLists all_;
    LayerMask presentLayers_ = 0;        // the layers the static items are on
    std::vector<CellLists> subsets_;     // a few masks' lists, dropped when the grid is rebuilt
    // Each item is tested once per ray even when the ray's bounds span several cells.
    std::vector<std::uint32_t> visitedAt_;
    std::uint32_t rayCount_ = 0;
    std::vector<BodyBounds> bodies_;
    std::uint64_t bodiesTakenAt_ = 0;  // the world's bodyEpoch when bodies_ was taken; 0 never
    std::vector<const btCollisionObject*> candidates_;  // shapes and bodies a ray's bounds touch
    // What meshNearBody found last for a body and a mesh; emptied when the grid is rebuilt.
    struct MeshAnswer {
        bool known = false;
        bool near = false;
        glm::vec3 lo{0.0f}, hi{0.0f};  // near: the triangle's bounds; clear: the box without triangles
    };
    struct BodyMesh {
        const btCollisionObject* body;
        const Collider* mesh;
        bool operator==(const BodyMesh&) const = default;
    };
    struct BodyMeshHash {
        std::size_t operator()(const BodyMesh& k) const {
            return std::hash<const void*>()(k.body) ^ (std::hash<const void*>()(k.mesh) * 31u);
        }
    };
    std::unordered_map<BodyMesh, MeshAnswer, BodyMeshHash> meshAnswers_;
    // Calls found(entry) for each triangle of mesh whose bounds meet lo..hi until it returns
    // true, reading the mesh's own lists when it has them, else the full lists.
    template <class Found>
    bool findTriangle(const Collider& mesh, const CellLists* own, glm::vec3 lo, glm::vec3 hi, Found&& found) const;
    // The cell lists of one mesh collider's triangles, made the first time a body asks about
    // it; none once a few meshes have theirs (each holds a start per cell of the grid).
    const CellLists* meshLists(const Collider& mesh);
    std::unordered_map<const Collider*, CellLists> meshLists_;
};

}  // namespace platform::physics::detail
