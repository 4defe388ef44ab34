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
//
// A short ray that stays inside one small square of a cell (a wheel's, nearly always) reads
// that square's list instead: the cell's items whose shape on the ground plane comes within a
// margin of the square, in the cell's order, each triangle with its edges on the ground plane.
// A triangle both ends of the ray lie outside one edge of cannot be hit and is passed over
// before the full test. Everything these skip the full walk would have tested and missed, so
// the answer is the same to the bit (the margins are far wider than the tests' rounding).
#include <cfloat>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <glm/mat3x3.hpp>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

// floor(v) as an int, for |v| below 2^31 (the grid's cell and square numbers): without a call.
inline int floorToInt(float v) {
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i) ? 1 : 0);
}

// A triangle's edges on the ground plane, facing out: a point (x, z) with x·x[k] + z·z[k] >
// limit[k] for one of them lies outside the triangle by more than the margin. The defaults
// (and a wall's, or a static shape's) have limits that nothing exceeds.
struct SquareEdges {
    glm::vec3 x{0.0f}, z{0.0f}, limit{FLT_MAX};
};

class GroundIndex {
public:
    GroundIndex();
    ~GroundIndex();
    GroundIndex(const GroundIndex&) = delete;
    GroundIndex& operator=(const GroundIndex&) = delete;
    // A grid made before, kept for the worlds after it with the same static colliders
    // (ground_grid_cache.cpp).
    struct SavedGrid;

    // Static colliders were added, removed or moved: sort them again before the next ray.
    void markDirty() { dirty_ = true; }

    // Before a ray: where the bodies are. Their bounds are taken again only when a body
    // moved, came or went since the last time (the world counts that in bodyEpoch).
    void refreshBodies(const World::Impl& world) {
        if (bodiesTakenAt_ != world.bodyEpoch) takeBodies(world);
    }
    // The closest solid hit on the segment, as World::raycast finds it.
    // squares: whether short rays may read the squares' lists (off, every ray walks the
    // cells; the answers are the same).
    void useSquares(bool on) { useSquares_ = on; }
    std::optional<RayHit> raycast(const World::Impl& world, glm::vec3 from, glm::vec3 to, const QueryFilter& filter);
    // Whether the body may touch the static mesh collider, so that the pair needs Bullet's
    // contact work (a car asks this of the road, verge, terrain and walls every step). lo..hi
    // are the body's bounds pushed out by reach, the body's own box is pushed out by reach too.
    // False only when no triangle's bounds meet lo..hi, or when every triangle whose bounds do
    // lies beyond the pushed-out own box of the body (on the far side of the triangle's plane);
    // see ground_mesh_near.cpp.
    bool meshNearBody(const World::Impl& world, const Collider& mesh, const btCollisionObject& body, glm::vec3 lo,
                      glm::vec3 hi, float reach);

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
    // An item of a square's list. The edges: a point (x, z) with edgeX·x + edgeZ·z > edgeLimit
    // for one of them lies outside the triangle by more than the margin (a triangle seen
    // edge-on from above, a wall's, and a static shape have limits that nothing exceeds).
    struct SquareItem {
        glm::vec3 lo, hi;
        std::uint32_t item;
        LayerMask layers;
        glm::vec3 edgeX, edgeZ, edgeLimit;
    };
    struct StaticShape {
        const btCollisionObject* object;
    };
    // A body's bounds, and the box its shapes' bounds make in its own frame, pushed out by a
    // margin: a ray that misses that box cannot hit the body, so Bullet is not asked.
    struct BodyBounds {
        const btCollisionObject* object;
        glm::vec3 lo, hi;
        bool ownBoxTaken = false;       // the rest, when a ray first crosses the bounds
        glm::mat3 basis{1.0f};          // the body's frame: columns are its axes in the world
        glm::vec3 origin{0.0f};
        glm::vec3 localLo{0.0f}, localHi{0.0f};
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
    // The grid kept for the process (ground_grid_cache.cpp): what the world's static colliders
    // are, a copy of a grid made from the same, keeping this one, and handing back its squares.
    static void describeStatics(const World::Impl& world, std::vector<std::uint32_t>& key, std::vector<Collider*>& meshes,
                                std::vector<const btCollisionObject*>& shapes);
    bool takeSavedGrid(const World::Impl& world);
    void saveGrid();
    void returnSquares();
    std::vector<std::uint32_t> staticsKey_;
    std::shared_ptr<SavedGrid> savedGrid_;
    void takeBodies(const World::Impl& world);
    static bool meetsOwnBox(BodyBounds& body, glm::vec3 from, glm::vec3 to);
    // The lists holding every item a ray on the mask may hit, made on first use.
    const CellLists& listsFor(LayerMask mask);
    std::optional<CellRange> cellsOf(glm::vec3 lo, glm::vec3 hi) const;
    // Calls visit(cell) for each cell the segment's ground projection passes through.
    template <class Visit>
    void walkCells(glm::vec3 from, glm::vec3 to, const CellRange& range, Visit&& visit) const;

    // The list of the square holding the ray's ground projection, or nullptr when the ray
    // leaves its square (or the cell has no squares): then the cell is walked.
    // The items of the square holding the ray's ground projection, when the ray is within
    // 30° of the vertical and its bounds lie inside one square, well inside one cell (so the
    // cell walk would read that one cell); else false, and the cell is walked.
    bool squareOf(glm::vec3 ray, glm::vec3 lo, glm::vec3 hi, const SquareItem*& begin, const SquareItem*& end) {
        if (!(ray.y * ray.y >= 0.75f * (ray.x * ray.x + ray.y * ray.y + ray.z * ray.z))) return false;
        const float x0 = (lo.x - origin_.x) * inverseCellSize_, x1 = (hi.x - origin_.x) * inverseCellSize_;
        const float z0 = (lo.z - origin_.y) * inverseCellSize_, z1 = (hi.z - origin_.y) * inverseCellSize_;
        if (!(x0 >= 0.0f && z0 >= 0.0f && x1 < float(nx_) && z1 < float(nz_))) return false;  // also a NaN
        const int i = static_cast<int>(x0), j = static_cast<int>(z0);
        // Well inside the cell, the cell walk's own numbers (by a division) are the same.
        const float fx0 = x0 - float(i), fx1 = x1 - float(i), fz0 = z0 - float(j), fz1 = z1 - float(j);
        if (!(fx0 >= insideCell_ && fz0 >= insideCell_ && fx1 <= 1.0f - insideCell_ && fz1 <= 1.0f - insideCell_))
            return false;
        const float n = float(squaresPerSide_);
        const int a = static_cast<int>(fx0 * n), b = static_cast<int>(fz0 * n);
        if (static_cast<int>(fx1 * n) != a || static_cast<int>(fz1 * n) != b) return false;
        const std::size_t cell = std::size_t(j) * std::size_t(nx_) + std::size_t(i);
        if (squaresOf_[cell] == kNoSquares) buildSquares(cell, i, j);
        const std::uint32_t* start = &squareStart_[squaresOf_[cell] + std::size_t(b * squaresPerSide_ + a)];
        begin = squareItems_.data() + start[0];
        end = squareItems_.data() + start[1];
        return true;
    }
    void prepareSquares();  // after the cells are laid out: no square lists yet
    void buildSquares(std::size_t cell, int i, int j);

    bool dirty_ = true;
    bool useSquares_ = true;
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
    // Squares: each cell split into squaresPerSide_² squares, their lists made the first time a
    // ray asks for the cell. squaresOf_[cell] is where the cell's squares start in
    // squareStart_, or kNoSquares before that; square s of the cell lists
    // squareItems_[squareStart_[squaresOf_[cell] + s]] up to the next square's start.
    static constexpr std::uint32_t kNoSquares = ~std::uint32_t(0);
    int squaresPerSide_ = 1;
    float squareSize_ = 1.0f;
    float inverseCellSize_ = 1.0f;
    float squareMargin_ = 0.0f;   // m a triangle may lie off a square and still be listed
    float insideCell_ = 0.0f;     // of a cell: how far inside its border a square's ray must be
    std::vector<std::uint32_t> squaresOf_;
    std::vector<std::uint32_t> squareStart_;
    std::vector<SquareItem> squareItems_;
    // A cell's entries by square while they are sorted: the square, the cell list's entry, and
    // the entry's edges in squareEdges_.
    struct SquareEntry {
        std::uint32_t square, entry, edges;
    };
    std::vector<SquareEntry> squareScratch_;
    std::vector<SquareEdges> squareEdges_;
    std::vector<std::uint32_t> squareFill_;
    // --- Bodies near meshes (ground_mesh_near.cpp) ---
    // A mesh's triangles in one cell of the grid: a run of the cell's list. They all lie
    // between two parallel planes (normal·p from lowest to highest): a body's box wholly
    // beyond them is clear of the cell.
    struct MeshCell {
        bool ready;              // bounds and planes taken (when first asked for)
        glm::vec3 lo, hi;        // the bounds of its triangles
        glm::vec3 normal;
        float lowest, highest;
        std::uint32_t begin, end;  // all_.items[begin] up to all_.items[end]
    };
    // What a body found last: a box around its bounds that no triangle's bounds meet (while its
    // bounds stay inside, the mesh is clear of it), or that its bounds met triangles' bounds
    // (then the planes are asked again each time).
    struct MeshAnswer {
        const btCollisionObject* body;
        bool boundsMet;
        glm::vec3 clearLo, clearHi;
    };
    struct MeshCells {
        const Collider* mesh;
        std::vector<std::uint32_t> cellOf;  // per cell of the grid: its MeshCell, or kNoMeshCell
        std::vector<MeshCell> cells;
        std::vector<MeshAnswer> answers;
    };
    static constexpr std::uint32_t kNoMeshCell = ~std::uint32_t(0);
    // The boxes of a body's shapes (each child of its compound in the child's own frame) in
    // the world, pushed out by the reach: taken once per body move.
    struct OwnBox {
        glm::vec3 centre;
        glm::vec3 axis[3];     // unit
        glm::vec3 half;        // along them, with the reach
    };
    struct BodyBox {
        const btCollisionObject* body = nullptr;
        std::uint64_t takenAt = 0;
        float reach = 0.0f;
        std::vector<OwnBox> boxes;
    };
    // The cell lists of one mesh collider's triangles, made the first time a body asks about
    // it; none once a few meshes have theirs (each holds an entry per cell of the grid).
    MeshCells* meshCells(const Collider& mesh);
    void markMeshes(const Collider& asked);
    static constexpr std::size_t kNoSlot = ~std::size_t(0);
    const BodyBox& bodyBox(const World::Impl& world, const btCollisionObject& body, float reach);
    const MeshCell& prepared(MeshCell& cell) const;
    bool planesNear(MeshCells& cells, const BodyBox& box, glm::vec3 lo, glm::vec3 hi, bool& boundsMet) const;
    bool boundsNearAnywhere(const Collider& mesh, glm::vec3 lo, glm::vec3 hi) const;
    // Each mesh collider's triangles: triangles_[first] up to triangles_[last].
    struct MeshRange {
        const Collider* mesh;
        std::uint32_t first, last;
    };
    std::vector<MeshRange> meshRanges_;
    std::vector<MeshCells> meshCells_;
    std::vector<BodyBox> bodyBoxes_;
};

}  // namespace platform::physics::detail
