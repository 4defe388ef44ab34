// The ground grid kept for the process: a world whose static colliders are the same as those
// of a grid made before (the same level loaded again: a restarted race, the next test) takes a
// copy of that grid instead of sorting the track's triangles again, and the squares the
// earlier worlds' wheels made with it. "The same" is the whole content that the grid is made
// from, compared in full: each static collider's kind, layer, pose and triangles (or bounds),
// in the world's order. See detail/ground_index.h.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include "platform/physics/detail/ground_index.h"

namespace platform::physics::detail {

namespace {

constexpr std::size_t kKeptGrids = 2;

template <class T>
void appendWords(std::vector<std::uint32_t>& words, const T* values, std::size_t count) {
    static_assert(sizeof(T) == sizeof(std::uint32_t));
    const std::size_t at = words.size();
    words.resize(at + count);
    if (count > 0) std::memcpy(&words[at], values, count * sizeof(std::uint32_t));
}

// Never destroyed, so that a world destroyed late at exit can still hand its squares back.
std::mutex& cacheLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

}  // namespace

struct GroundIndex::SavedGrid {
    std::vector<std::uint32_t> key;
    std::vector<Triangle> triangles;  // their colliders belong to the world that made them
    std::vector<MeshRange> meshRanges;
    glm::vec2 origin{0.0f};
    float cellSize = 1.0f;
    int nx = 0, nz = 0;
    CellLists all;
    LayerMask presentLayers = 0;
    int squaresPerSide = 1;
    float squareSize = 1.0f, inverseCellSize = 1.0f, squareMargin = 0.0f, insideCell = 0.0f;
    std::vector<std::uint32_t> squaresOf, squareStart;
    std::vector<SquareItem> squareItems;
};

namespace {

std::vector<std::shared_ptr<GroundIndex::SavedGrid>>& savedGrids() {
    static auto* grids = new std::vector<std::shared_ptr<GroundIndex::SavedGrid>>;
    return *grids;
}

}  // namespace

// What the grid is made from, in the order it is made, and the world's own colliders for it.
void GroundIndex::describeStatics(const World::Impl& world, std::vector<std::uint32_t>& key,
                                  std::vector<Collider*>& meshes, std::vector<const btCollisionObject*>& shapes) {
    key.clear();
    meshes.clear();
    shapes.clear();
    for (const auto& owned : world.colliders) {
        const Collider::Impl& c = owned->impl();
        if (c.body || c.trigger || !c.object) continue;
        const std::uint32_t head[2] = {c.meshIndices.empty() ? 1u : 2u, std::uint32_t(c.layer)};
        appendWords(key, head, 2);
        if (c.meshIndices.empty()) {
            shapes.push_back(c.object.get());
            btVector3 lo, hi;
            c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
            const float bounds[6] = {lo.x(), lo.y(), lo.z(), hi.x(), hi.y(), hi.z()};
            appendWords(key, bounds, 6);
            continue;
        }
        meshes.push_back(owned.get());
        const btTransform& pose = c.object->getWorldTransform();
        float frame[12];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) frame[r * 3 + k] = pose.getBasis()[r][k];
        for (int k = 0; k < 3; ++k) frame[9 + k] = pose.getOrigin()[k];
        appendWords(key, frame, 12);
        const std::uint32_t sizes[2] = {std::uint32_t(c.meshVertices.size()), std::uint32_t(c.meshIndices.size())};
        appendWords(key, sizes, 2);
        appendWords(key, c.meshVertices.data(), c.meshVertices.size());
        appendWords(key, c.meshIndices.data(), c.meshIndices.size());
    }
}

bool GroundIndex::takeSavedGrid(const World::Impl& world) {
    std::vector<Collider*> meshes;
    std::vector<const btCollisionObject*> shapes;
    describeStatics(world, staticsKey_, meshes, shapes);
    std::shared_ptr<SavedGrid> saved;
    {
        std::lock_guard<std::mutex> hold(cacheLock());
        for (const auto& grid : savedGrids())
            if (grid->key == staticsKey_) saved = grid;
        if (!saved) return false;
        triangles_ = saved->triangles;
        meshRanges_ = saved->meshRanges;
        all_ = saved->all;
        squaresOf_ = saved->squaresOf;
        squareStart_ = saved->squareStart;
        squareItems_ = saved->squareItems;
    }
    // The triangles and meshes are this world's colliders now, in the same order.
    for (std::size_t m = 0; m < meshRanges_.size(); ++m) {
        meshRanges_[m].mesh = meshes[m];
        for (std::uint32_t t = meshRanges_[m].first; t < meshRanges_[m].last; ++t) triangles_[t].collider = meshes[m];
    }
    shapes_.clear();
    for (const btCollisionObject* object : shapes) shapes_.push_back({object});
    origin_ = saved->origin;
    cellSize_ = saved->cellSize;
    nx_ = saved->nx;
    nz_ = saved->nz;
    presentLayers_ = saved->presentLayers;
    squaresPerSide_ = saved->squaresPerSide;
    squareSize_ = saved->squareSize;
    inverseCellSize_ = saved->inverseCellSize;
    squareMargin_ = saved->squareMargin;
    insideCell_ = saved->insideCell;
    visitedAt_.assign(triangles_.size() + shapes_.size(), 0);
    rayCount_ = 0;
    savedGrid_ = std::move(saved);
    return true;
}

void GroundIndex::saveGrid() {
    auto saved = std::make_shared<SavedGrid>();
    saved->key = staticsKey_;
    saved->triangles = triangles_;
    saved->meshRanges = meshRanges_;
    saved->origin = origin_;
    saved->cellSize = cellSize_;
    saved->nx = nx_;
    saved->nz = nz_;
    saved->all = all_;
    saved->presentLayers = presentLayers_;
    saved->squaresPerSide = squaresPerSide_;
    saved->squareSize = squareSize_;
    saved->inverseCellSize = inverseCellSize_;
    saved->squareMargin = squareMargin_;
    saved->insideCell = insideCell_;
    saved->squaresOf = squaresOf_;
    std::lock_guard<std::mutex> hold(cacheLock());
    auto& grids = savedGrids();
    if (grids.size() >= kKeptGrids) grids.erase(grids.begin());
    grids.push_back(saved);
    savedGrid_ = std::move(saved);
}

// The squares this grid's wheels made go back to the saved grid for the worlds after it
// (each cell's squares are the same whoever makes them).
void GroundIndex::returnSquares() {
    if (!savedGrid_) return;
    std::lock_guard<std::mutex> hold(cacheLock());
    if (squareItems_.size() > savedGrid_->squareItems.size() || squareStart_.size() > savedGrid_->squareStart.size()) {
        savedGrid_->squaresOf = squaresOf_;
        savedGrid_->squareStart = squareStart_;
        savedGrid_->squareItems = squareItems_;
    }
    savedGrid_.reset();
}

GroundIndex::GroundIndex() = default;

GroundIndex::~GroundIndex() { returnSquares(); }

}  // namespace platform::physics::detail
