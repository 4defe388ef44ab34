/*
 * Answers ray queries on a physics world from a flat x-z grid of its static triangles and shapes
 * and a list of its bodies' bounds. A raycast that finds dirty_ set first runs rebuild, which
 * takes a saved grid of the same statics or sorts a new one. The ray then tests triangles
 * directly, leaves static shapes and bodies to Bullet, and keeps the nearest hit. Candidates and
 * visit marks are members reused from ray to ray, so one index can serve only one ray at a time.
 */
#include "platform/physics/detail/ground_index.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/detail/queries.h"

namespace platform::physics::detail {

namespace {

constexpr float kMinCellSize = 4.0f;          // m; a wheel's ray nearly always stays in one cell
constexpr std::size_t kMaxCells = 1u << 20;   // the grid grows its cells rather than its count
constexpr std::size_t kMaxSubsets = 4;        // layer masks with cell lists of their own

void aabbOf(const btCollisionObject& object, glm::vec3& lo, glm::vec3& hi) {
    btVector3 a, b;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), a, b);
    lo = toGlm(a);
    hi = toGlm(b);
}

// Bounds that only touch count as overlapping. A level triangle has lo.y equal to hi.y and could
// not be met otherwise.
bool overlaps(glm::vec3 aLo, glm::vec3 aHi, glm::vec3 bLo, glm::vec3 bHi) {
    return aLo.x <= bHi.x && bLo.x <= aHi.x && aLo.y <= bHi.y && bLo.y <= aHi.y && aLo.z <= bHi.z && bLo.z <= aHi.z;
}

// Where along from + t*(to - from), t in [0, 1], the ray meets the triangle (both faces).
[[gnu::always_inline]] inline std::optional<float> rayTriangle(glm::vec3 from, glm::vec3 ray, glm::vec3 a, glm::vec3 e1,
                                                                glm::vec3 e2) {
    constexpr float kParallel = 1e-12f;
    // The Möller-Trumbore test: u and v are the hit's shares of e1 and e2, t its fraction of the
    // ray. From (0.25, 1, 0.25) along (0, -2, 0), with a at zero, e1 = (1, 0, 0) and e2 = (0, 0,
    // 1), det is -2 and u = 0.25, v = 0.25, t = 0.5.
    const glm::vec3 p = glm::cross(ray, e2);
    const float det = glm::dot(e1, p);
    // The determinant nears zero when the ray runs along the triangle's plane, and is zero for a
    // ray of no length. Its sign only tells which face is met, so the size alone is checked.
    if (std::fabs(det) < kParallel) return std::nullopt;
    const float inverse = 1.0f / det;
    const glm::vec3 s = from - a;
    const float u = glm::dot(s, p) * inverse;
    if (u < 0.0f || u > 1.0f) return std::nullopt;
    const glm::vec3 q = glm::cross(s, e1);
    const float v = glm::dot(ray, q) * inverse;
    if (v < 0.0f || u + v > 1.0f) return std::nullopt;
    const float t = glm::dot(e2, q) * inverse;
    if (t < 0.0f || t > 1.0f) return std::nullopt;
    return t;
}

// Both ends of the ray lie outside one of the triangle's edges on the ground plane.
bool outsideAnEdge(const glm::vec3& edgeX, const glm::vec3& edgeZ, const glm::vec3& limit, glm::vec3 from, glm::vec3 to) {
    // A segment with both ends past the same edge is past it all the way. False proves nothing:
    // rayTriangle still has to decide.
    for (int k = 0; k < 3; ++k)
        if (edgeX[k] * from.x + edgeZ[k] * from.z > limit[k] && edgeX[k] * to.x + edgeZ[k] * to.z > limit[k]) return true;
    return false;
}

}  // namespace

// Whether the segment meets the body's own box (the slab test in the body's frame). The box
// is taken the first time a ray crosses the body's bounds.
bool GroundIndex::meetsOwnBox(BodyBounds& body, glm::vec3 from, glm::vec3 to) {
    if (!body.ownBoxTaken) {
        body.ownBoxTaken = true;
        const btTransform& frame = body.object->getWorldTransform();
        btVector3 a, b;
        // Bounds taken at the identity pose lie along the body's own axes, so for a turned body
        // they fit closer than its world bounds.
        body.object->getCollisionShape()->getAabb(btTransform::getIdentity(), a, b);
        const btMatrix3x3& m = frame.getBasis();
        for (int column = 0; column < 3; ++column) body.basis[column] = toGlm(m.getColumn(column));
        body.origin = toGlm(frame.getOrigin());
        // Far from the origin floats are coarser: the margin stays well above their rounding.
        const glm::vec3 far = glm::max(glm::abs(body.lo), glm::abs(body.hi));
        // A body whose bounds reach 1000 m from the origin gets 0.01 + 0.01 = 0.02 m.
        const float margin = 0.01f + 1e-5f * std::max({far.x, far.y, far.z});
        body.localLo = toGlm(a) - glm::vec3(margin);
        body.localHi = toGlm(b) + glm::vec3(margin);
    }
    const glm::vec3 p = (from - body.origin) * body.basis, q = (to - body.origin) * body.basis;  // basis transposed
    // The part of the segment inside all slabs so far; it misses once this is empty. With p.x =
    // -2, q.x = 2 and a box from -1 to 1, x leaves 0.25 to 0.75.
    float enter = 0.0f, leave = 1.0f;
    for (int k = 0; k < 3; ++k) {
        const float d = q[k] - p[k];
        // Running along a slab, the segment is inside it for its whole length or not at all, and
        // dividing by d would be meaningless.
        if (std::fabs(d) < 1e-9f) {
            if (p[k] < body.localLo[k] || p[k] > body.localHi[k]) return false;
            continue;
        }
        float a = (body.localLo[k] - p[k]) / d, b = (body.localHi[k] - p[k]) / d;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    return true;
}

// Makes the grid afresh from the world's static colliders. returnSquares has to come first, while
// the squares and savedGrid_ still belong to the old grid; taking or saving a grid replaces
// savedGrid_.
void GroundIndex::rebuild(const World::Impl& world) {
    dirty_ = false;
    returnSquares();
    // Both were made from the old cell lists, so they go even when a saved grid is taken.
    subsets_.clear();
    meshCells_.clear();
    // On failure this still leaves the new key in staticsKey_, and saveGrid files the finished
    // grid under it.
    if (takeSavedGrid(world)) return;
    triangles_.clear();
    shapes_.clear();
    meshRanges_.clear();
    presentLayers_ = 0;
    struct ItemBounds {
        glm::vec3 lo, hi;
        LayerMask layers;
    };
    std::vector<ItemBounds> bounds;  // per item, triangles first

    std::size_t triangleCount = 0;
    // Counts moving and trigger meshes too: an upper bound is enough for reserving.
    for (const auto& owned : world.colliders) triangleCount += owned->impl().meshIndices.size() / 3;
    triangles_.reserve(triangleCount);
    bounds.reserve(triangleCount);
    std::vector<glm::vec3> placed;  // a mesh's vertices where its pose puts them

    // Shapes' bounds wait here because triangles take the first item numbers. With 100 triangles,
    // item 102 is shapes_[102 - 100], the third shape.
    std::vector<ItemBounds> shapeBounds;
    for (const auto& owned : world.colliders) {
        const Collider::Impl& c = owned->impl();
        // The same colliders must be passed over as in describeStatics, or equal keys would no
        // longer mean equal grids.
        if (c.body || c.trigger || !c.object) continue;
        const LayerMask layer = layerBit(c.layer);
        if (c.meshIndices.empty()) {
            shapes_.push_back({c.object.get()});
            glm::vec3 lo, hi;
            aabbOf(*c.object, lo, hi);
            shapeBounds.push_back({lo, hi, layer});
            presentLayers_ |= layer;
            continue;
        }
        const btTransform pose = c.object->getWorldTransform();
        placed.resize(c.meshVertices.size() / 3);
        for (std::size_t v = 0; v < placed.size(); ++v) {
            const btScalar* p = &c.meshVertices[v * 3];
            placed[v] = toGlm(pose * btVector3(p[0], p[1], p[2]));
        }
        const auto vertex = [&](int index) { return placed[std::size_t(index)]; };
        const auto first = std::uint32_t(triangles_.size());
        // One or two indices left over at the end make no triangle and are ignored.
        for (std::size_t i = 0; i + 2 < c.meshIndices.size(); i += 3) {
            const glm::vec3 a = vertex(c.meshIndices[i]), b = vertex(c.meshIndices[i + 1]), d = vertex(c.meshIndices[i + 2]);
            const glm::vec3 normal = glm::cross(b - a, d - a);
            const float area = glm::length(normal);
            if (area <= 0.0f) continue;  // a degenerate triangle is never hit
            const glm::vec3 lo = glm::min(a, glm::min(b, d)), hi = glm::max(a, glm::max(b, d));
            triangles_.push_back({a, b - a, d - a, normal / area, owned.get()});
            bounds.push_back({lo, hi, layer});
            presentLayers_ |= layer;
        }
        // Recorded even if no triangle was kept: takeSavedGrid pairs ranges with the world's
        // meshes by position.
        meshRanges_.push_back({owned.get(), first, std::uint32_t(triangles_.size())});
    }
    bounds.insert(bounds.end(), shapeBounds.begin(), shapeBounds.end());
    visitedAt_.assign(bounds.size(), 0);
    rayCount_ = 0;
    // Zero cells mean no grid: cellsOf then returns nothing and rays meet bodies only. A world
    // without static items stops below in this state and is not saved.
    nx_ = nz_ = 0;
    all_ = CellLists{};
    if (bounds.empty()) return;

    glm::vec3 lo = bounds.front().lo, hi = bounds.front().hi;
    for (const ItemBounds& b : bounds) {
        lo = glm::min(lo, b.lo);
        hi = glm::max(hi, b.hi);
    }
    // The grid is flat, so origin_.y holds a world z.
    origin_ = {lo.x, lo.z};
    const float width = hi.x - lo.x, depth = hi.z - lo.z;
    // The cell size grows to limit both the total and the cells along each side. A world of 8000
    // by 8000 m gets sqrt(64000000 / 1048576) = 7.8125 m, 1024 cells a side; a strip of 20000 by
    // 10 m gets 20000 / 4096, about 4.88 m.
    cellSize_ = std::max({kMinCellSize, std::sqrt(width * depth / float(kMaxCells)), width / 4096.0f, depth / 4096.0f});
    nx_ = std::max(1, int(std::ceil(width / cellSize_)));
    nz_ = std::max(1, int(std::ceil(depth / cellSize_)));
    prepareSquares();

    // Counting sort of the items into their cells.
    std::vector<std::uint32_t> count(std::size_t(nx_) * std::size_t(nz_) + 1, 0);
    std::vector<std::optional<CellRange>> ranges(bounds.size());
    for (std::size_t item = 0; item < bounds.size(); ++item)
        if (const auto& r = ranges[item] = cellsOf(bounds[item].lo, bounds[item].hi))
            for (int j = r->z0; j <= r->z1; ++j)
                for (int i = r->x0; i <= r->x1; ++i) ++count[std::size_t(j) * std::size_t(nx_) + std::size_t(i) + 1];
    // Counts were stored one place up, so the running sum turns them into starts: cells with 2, 0
    // and 3 items give 0, 2, 2, 5.
    for (std::size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    // Copied now, because the second pass moves count along as its write positions.
    all_.start = count;
    all_.items.resize(all_.start.back());
    // Going through items in order leaves each cell's list sorted by item number. markMeshes
    // relies on that to find a mesh's share of a cell as one run.
    for (std::uint32_t item = 0; item < bounds.size(); ++item)
        if (const auto& r = ranges[item])
            for (int j = r->z0; j <= r->z1; ++j)
                for (int i = r->x0; i <= r->x1; ++i) {
                    const std::size_t cell = std::size_t(j) * std::size_t(nx_) + std::size_t(i);
                    all_.items[count[cell]++] = {bounds[item].lo, bounds[item].hi, item, bounds[item].layers};
                }
    saveGrid();
}

// Gives cell lists holding at least the items the mask wants; callers still check each item's
// layers. Bits that no static item has are dropped first, so with layers 011 present, mask 110
// shares the list of 010.
const GroundIndex::CellLists& GroundIndex::listsFor(LayerMask mask) {
    const LayerMask wanted = mask & presentLayers_;
    if (wanted == presentLayers_) return all_;
    for (const CellLists& subset : subsets_)
        if (subset.layers == wanted) return subset;
    if (subsets_.size() >= kMaxSubsets) return all_;  // the full lists, filtered item by item, find the same

    CellLists& subset = subsets_.emplace_back();
    subset.layers = wanted;
    subset.start.reserve(all_.start.size());
    subset.start.push_back(0);
    // Cells keep their numbers, and an empty one gets equal start and end, so a walk can index
    // either kind of list.
    for (std::size_t cell = 0; cell + 1 < all_.start.size(); ++cell) {
        for (std::uint32_t k = all_.start[cell]; k < all_.start[cell + 1]; ++k)
            if (all_.items[k].layers & wanted) subset.items.push_back(all_.items[k]);
        subset.start.push_back(std::uint32_t(subset.items.size()));
    }
    return subset;
}

// Takes every body's bounds anew and notes the epoch they belong to. Fresh entries also drop the
// boxes meetsOwnBox had taken, which hold for one pose only.
void GroundIndex::takeBodies(const World::Impl& world) {
    bodiesTakenAt_ = world.bodyEpoch;
    bodies_.clear();
    for (const auto& owned : world.bodies) {
        const btRigidBody* body = owned->impl().body.get();
        // Bullet gives a body its broadphase handle when it is added to the dynamics world; one
        // without it cannot be hit.
        if (!body || !body->getBroadphaseHandle()) continue;
        BodyBounds bounds{body, {}, {}};
        aabbOf(*body, bounds.lo, bounds.hi);
        bodies_.push_back(bounds);
    }
}

// The cells that the bounds cover in x and z, both ends included, or nothing if they lie wholly
// off the grid. With origin 0, 4 m cells and 10 columns, x from -3 to 9 gives columns 0 to 2.
std::optional<GroundIndex::CellRange> GroundIndex::cellsOf(glm::vec3 lo, glm::vec3 hi) const {
    const auto cell = [this](float value, float origin, int n) {
        const float at = (value - origin) / cellSize_;
        // Kept within a cell of the grid before it becomes an int (also a NaN: to the first cell).
        return std::clamp(floorToInt(at >= -1.0f ? std::min(at, float(n)) : -1.0f), 0, n - 1);
    };
    // The test for an empty grid also protects the clamp, whose upper limit n - 1 would fall below
    // 0.
    if (nx_ == 0 || hi.x < origin_.x || hi.z < origin_.y || lo.x > origin_.x + float(nx_) * cellSize_ ||
        lo.z > origin_.y + float(nz_) * cellSize_)
        return std::nullopt;
    return CellRange{cell(lo.x, origin_.x, nx_), cell(lo.z, origin_.y, nz_), cell(hi.x, origin_.x, nx_),
                     cell(hi.z, origin_.y, nz_)};
}

// Visits the cells along the segment; range must be cellsOf its own bounds. Off the grid, several
// steps may land on the same edge cell, so visit has to bear repeats.
template <class Visit>
void GroundIndex::walkCells(glm::vec3 from, glm::vec3 to, const CellRange& range, Visit&& visit) const {
    const auto index = [this](int i, int j) { return std::size_t(j) * std::size_t(nx_) + std::size_t(i); };
    if (range.x0 == range.x1 || range.z0 == range.z1) {  // one row or column: all of it is on the way
        for (int j = range.z0; j <= range.z1; ++j)
            for (int i = range.x0; i <= range.x1; ++i) visit(index(i, j));
        return;
    }
    // A long slanted ray (a driver's) crosses a thin line of its bounds' cells: step from cell to
    // cell along it. Cells beyond the grid hold nothing, so positions are kept to its edge cells.
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float fx = (from.x - origin_.x) / cellSize_, fz = (from.z - origin_.y) / cellSize_;
    int i = int(std::floor(fx)), j = int(std::floor(fz));
    const int iEnd = int(std::floor((to.x - origin_.x) / cellSize_)), jEnd = int(std::floor((to.z - origin_.y) / cellSize_));
    const int stepI = dx > 0.0f ? 1 : -1, stepJ = dz > 0.0f ? 1 : -1;
    // Fraction of the ray to the next cell border in x and in z, and per whole cell.
    const float deltaX = cellSize_ / std::fabs(dx), deltaZ = cellSize_ / std::fabs(dz);
    // With 4 m cells, dx = 8 and fx = 1.25, the next border is 0.75 of a cell away: 0.75 * 0.5 =
    // 0.375 of the ray.
    float nextX = (dx > 0.0f ? float(i + 1) - fx : fx - float(i)) * deltaX;
    float nextZ = (dz > 0.0f ? float(j + 1) - fz : fz - float(j)) * deltaZ;
    // Fixing the number of steps beforehand ends the walk even if rounding takes it past the end
    // cell.
    const int steps = std::abs(iEnd - i) + std::abs(jEnd - j);
    for (int n = 0;; ++n) {
        visit(index(std::clamp(i, 0, nx_ - 1), std::clamp(j, 0, nz_ - 1)));
        if (n >= steps) break;
        if (nextX < nextZ) {
            i += stepI;
            nextX += deltaX;
        } else {
            j += stepJ;
            nextZ += deltaZ;
        }
    }
}

std::optional<RayHit> GroundIndex::raycast(const World::Impl& world, glm::vec3 from, glm::vec3 to,
                                           const QueryFilter& filter) {
    if (dirty_) rebuild(world);
    refreshBodies(world);
    const glm::vec3 ray = to - from;
    const glm::vec3 lo = glm::min(from, to), hi = glm::max(from, to);

    float best = 2.0f;  // fraction of the ray; above 1 is no hit
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    Collider* collider = nullptr;
    std::vector<const btCollisionObject*>& candidates = candidates_;
    candidates.clear();
    const auto tryTriangle = [&](std::uint32_t item) __attribute__((always_inline)) {
        const Triangle& t = triangles_[item];
        const auto at = rayTriangle(from, ray, t.a, t.edge1, t.edge2);
        // On equal fractions, as on an edge two triangles share, the first one found stays.
        if (!at || *at >= best) return;
        best = *at;
        collider = t.collider;
        // Facing the side the ray comes from, as a ray through the world reports it.
        normal = glm::dot(t.normal, ray) > 0.0f ? -t.normal : t.normal;
    };

    const SquareItem *squareBegin = nullptr, *squareEnd = nullptr;
    // A square's list replaces the cell walk altogether and needs no visit marks. Its entries are
    // still checked for layer and bounds.
    if (useSquares_ && nx_ > 0 && squareOf(ray, lo, hi, squareBegin, squareEnd)) {
        for (const SquareItem* entry = squareBegin; entry != squareEnd; ++entry) {
            if ((entry->layers & filter.mask) == 0 || !overlaps(lo, hi, entry->lo, entry->hi)) continue;
            if (entry->item >= triangles_.size()) {
                candidates.push_back(shapes_[entry->item - triangles_.size()].object);
                continue;
            }
            if (outsideAnEdge(entry->edgeX, entry->edgeZ, entry->edgeLimit, from, to)) continue;
            tryTriangle(entry->item);
        }
    } else if (auto r = cellsOf(lo, hi)) {
        // A ray within one cell meets each item once without marks.
        const bool oneCell = r->x0 == r->x1 && r->z0 == r->z1;
        const CellLists& lists = listsFor(filter.mask);
        // A new number for the ray makes all earlier marks stale at once, without clearing them.
        if (!oneCell && ++rayCount_ == 0) {  // the visit marks wrapped around: start them afresh
            std::fill(visitedAt_.begin(), visitedAt_.end(), 0);
            rayCount_ = 1;
        }
        walkCells(from, to, *r, [&](std::size_t cell) {
            for (std::uint32_t k = lists.start[cell]; k < lists.start[cell + 1]; ++k) {
                const CellItem& entry = lists.items[k];
                const std::uint32_t item = entry.item;
                if ((entry.layers & filter.mask) == 0 || !overlaps(lo, hi, entry.lo, entry.hi)) continue;
                if (!oneCell) {
                    if (visitedAt_[item] == rayCount_) continue;
                    visitedAt_[item] = rayCount_;
                }
                if (item >= triangles_.size()) {
                    candidates.push_back(shapes_[item - triangles_.size()].object);
                    continue;
                }
                tryTriangle(item);
            }
        });
    }
    // Only bounds and the ignored body are checked here; the rest of the filter is applied before
    // Bullet's test.
    for (BodyBounds& body : bodies_)
        if (body.object != filter.ignore && overlaps(lo, hi, body.lo, body.hi) && meetsOwnBox(body, from, to))
            candidates.push_back(body.object);

    glm::vec3 point = from + ray * best;
    if (!candidates.empty()) {
        const btVector3 a = toBt(from), b = toBt(to);
        FilteredRay shapes(a, b, filter);
        // Starting from the best triangle hit lets Bullet pass over anything farther. The cap is
        // needed because best is 2 when no triangle was hit.
        shapes.m_closestHitFraction = std::min(best, 1.0f);
        const btTransform start(btQuaternion::getIdentity(), a), end(btQuaternion::getIdentity(), b);
        for (const btCollisionObject* object : candidates) {
            if (!filter.acceptsObject(object)) continue;
            btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(object), object->getCollisionShape(),
                                            object->getWorldTransform(), shapes);
        }
        // The collider has to be checked too: with no hit at all the fraction stays 1, which is
        // below a best of 2. On a tie the triangle wins.
        if (shapes.collider && shapes.m_closestHitFraction < best) {
            best = shapes.m_closestHitFraction;
            collider = shapes.collider;
            point = toGlm(shapes.m_hitPointWorld);
            normal = toGlm(shapes.m_hitNormalWorld.normalized());
        }
    }
    if (!collider) return std::nullopt;
    RayHit hit;
    hit.point = point;
    hit.normal = normal;
    hit.distance = best * glm::length(ray);
    hit.collider = collider;
    return hit;
}

}  // namespace platform::physics::detail
