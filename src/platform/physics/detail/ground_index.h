#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.
//
// The wheels' ground probe. A wheel's ray is short and nearly vertical, and almost always
// ends on the static track, so instead of walking the broadphase and a mesh's tree for every
// wheel of every car each step, the static triangles and static shapes are sorted once into
// a grid over the ground plane. A ray then tests the few triangles of its cell, the static
// shapes there, and the bodies whose bounds it crosses; it finds the same closest hit as a
// ray through the whole world.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

class GroundIndex {
public:
    // Static colliders were added, removed or moved: sort them again before the next ray.
    void markDirty() { dirty_ = true; }

    // Before the wheels of a step cast: where the bodies are (they stand still until the
    // world steps them).
    void beginStep(const World::Impl& world);
    // The closest solid hit on the segment, as World::raycast finds it.
    std::optional<RayHit> raycast(const World::Impl& world, glm::vec3 from, glm::vec3 to, const QueryFilter& filter);
    // Whether a triangle of the static mesh collider has bounds that meet the box lo..hi.
    bool anyTriangleNear(const World::Impl& world, const Collider& mesh, glm::vec3 lo, glm::vec3 hi);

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
        LayerMask layers;  // a triangle's layer bit; every bit for a static shape (filtered later)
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

    void rebuild(const World::Impl& world);
    std::optional<CellRange> cellsOf(glm::vec3 lo, glm::vec3 hi) const;
    // Calls visit(cell) for each cell the segment's ground projection passes through.
    template <class Visit>
    void walkCells(glm::vec3 from, glm::vec3 to, const CellRange& range, Visit&& visit) const;

    bool dirty_ = true;
    std::vector<Triangle> triangles_;
    std::vector<StaticShape> shapes_;
    // Grid over x and z: cell (i, j) lists items cellStart_[j*nx+i] .. cellStart_[j*nx+i+1]
    // of cellItems_; an item below triangles_.size() is a triangle, above it a static shape.
    glm::vec2 origin_{0.0f};
    float cellSize_ = 1.0f;
    int nx_ = 0, nz_ = 0;
    std::vector<std::uint32_t> cellStart_;
    std::vector<CellItem> cellItems_;
    // Each item is tested once per ray even when the ray's bounds span several cells.
    std::vector<std::uint32_t> visitedAt_;
    std::uint32_t rayCount_ = 0;
    std::vector<BodyBounds> bodies_;
    std::vector<const btCollisionObject*> candidates_;  // shapes and bodies a ray's bounds touch
};

}  // namespace platform::physics::detail
