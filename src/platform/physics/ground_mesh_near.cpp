// Whether a body may touch a static track mesh: what lets a car's pairs with the road, verge,
// terrain and walls skip Bullet's contact work while the car rides on its wheels.
//
// Two answers say "clear", both with room to spare over Bullet's own margins and contact
// distance (the reach, 0.25 m):
// - no triangle's bounds meet the body's bounds pushed out by the reach. The answer comes
//   with a box around the body that no triangle's bounds meet; while the body's bounds stay
//   inside it the answer stands without a search (terrain below the road, walls beside it);
// - or every triangle whose bounds do meet them lies in a plane that the body's own box,
//   pushed out by the reach, lies wholly to one side of (the road under a car: its body rides
//   a good 30 cm above it). A cell's triangles of one mesh lie between two parallel planes,
//   so a box beyond both passes over the cell's triangles at once.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/physics/detail/ground_index.h"

namespace platform::physics::detail {

namespace {

constexpr float kClearMargin = 1.0f;         // m around a body's bounds searched for a clear box
constexpr std::size_t kMaxMeshCells = 8;     // meshes with cell lists of their own
constexpr std::size_t kMaxAnswers = 64;      // bodies' last answers kept per mesh

bool overlaps(glm::vec3 aLo, glm::vec3 aHi, glm::vec3 bLo, glm::vec3 bHi) {
    return aLo.x <= bHi.x && bLo.x <= aHi.x && aLo.y <= bHi.y && bLo.y <= aHi.y && aLo.z <= bHi.z && bLo.z <= aHi.z;
}

// Whether the box outer holds the box inner.
bool contains(glm::vec3 outerLo, glm::vec3 outerHi, glm::vec3 innerLo, glm::vec3 innerHi) {
    return outerLo.x <= innerLo.x && outerLo.y <= innerLo.y && outerLo.z <= innerLo.z && innerHi.x <= outerHi.x &&
           innerHi.y <= outerHi.y && innerHi.z <= outerHi.z;
}

// Shrinks the clear box lo..hi, which holds the body's bounds bodyLo..bodyHi, until it no
// longer meets the triangle bounds triLo..triHi (which do not meet the body's): on the side
// where the gap between them is widest, halfway into the gap.
void shrinkClear(glm::vec3& lo, glm::vec3& hi, glm::vec3 bodyLo, glm::vec3 bodyHi, glm::vec3 triLo, glm::vec3 triHi) {
    int axis = -1;
    bool below = false;
    float gap = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (bodyLo[k] - triHi[k] > gap) gap = bodyLo[k] - triHi[k], axis = k, below = true;
        if (triLo[k] - bodyHi[k] > gap) gap = triLo[k] - bodyHi[k], axis = k, below = false;
    }
    if (axis < 0) return;  // bounds that are not numbers meet nothing
    if (below) {
        float cut = 0.5f * (triHi[axis] + bodyLo[axis]);
        if (!(cut > triHi[axis])) cut = bodyLo[axis];
        lo[axis] = std::max(lo[axis], cut);
    } else {
        float cut = 0.5f * (triLo[axis] + bodyHi[axis]);
        if (!(cut < triLo[axis])) cut = bodyHi[axis];
        hi[axis] = std::min(hi[axis], cut);
    }
}

}  // namespace

GroundIndex::MeshCells* GroundIndex::meshCells(const Collider& mesh) {
    const auto find = [&]() -> MeshCells* {
        for (MeshCells& cells : meshCells_)
            if (cells.mesh == &mesh) return &cells;
        return nullptr;
    };
    if (MeshCells* cells = find()) return cells;
    if (meshCells_.size() >= kMaxMeshCells) return nullptr;
    markMeshes(mesh);
    return find();
}

// Marks the mesh's share of the cell lists, and that of as many other meshes as may have their
// own, in one pass. A cell's list holds its items in item order, and each mesh's triangles are
// one run of items: so a mesh's share of a cell is one run of the cell's list.
void GroundIndex::markMeshes(const Collider& asked) {
    std::vector<std::size_t> slotOf(meshRanges_.size(), kNoSlot);
    const auto mark = [&](std::size_t range) {
        slotOf[range] = meshCells_.size();
        MeshCells& cells = meshCells_.emplace_back();
        cells.mesh = meshRanges_[range].mesh;
        cells.cellOf.assign(std::size_t(nx_) * std::size_t(nz_), kNoMeshCell);
    };
    const auto isMarked = [&](const Collider* mesh) {
        return std::any_of(meshCells_.begin(), meshCells_.end(), [&](const MeshCells& c) { return c.mesh == mesh; });
    };
    const auto askedRange = std::find_if(meshRanges_.begin(), meshRanges_.end(), [&](const MeshRange& r) { return r.mesh == &asked; });
    if (askedRange == meshRanges_.end()) meshCells_.emplace_back().mesh = &asked;  // no triangles: nothing to touch
    else mark(std::size_t(askedRange - meshRanges_.begin()));
    for (std::size_t range = 0; range < meshRanges_.size() && meshCells_.size() < kMaxMeshCells; ++range)
        if (slotOf[range] == kNoSlot && !isMarked(meshRanges_[range].mesh)) mark(range);
    if (nx_ == 0) return;

    for (std::size_t cell = 0; cell + 1 < all_.start.size(); ++cell) {
        const std::uint32_t end = all_.start[cell + 1];
        for (std::uint32_t k = all_.start[cell]; k < end && all_.items[k].item < triangles_.size();) {
            const std::uint32_t item = all_.items[k].item;
            // The mesh holding the item: the first whose run ends after it.
            const auto range = std::upper_bound(meshRanges_.begin(), meshRanges_.end(), item,
                                                [](std::uint32_t i, const MeshRange& r) { return i < r.last; });
            const std::uint32_t begin = k;
            while (k < end && all_.items[k].item < range->last) ++k;
            const std::size_t slot = slotOf[std::size_t(range - meshRanges_.begin())];
            if (slot == kNoSlot) continue;
            MeshCells& cells = meshCells_[slot];
            cells.cellOf[cell] = std::uint32_t(cells.cells.size());
            cells.cells.push_back({false, glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), 0.0f, 0.0f, begin, k});
        }
    }
}

// The cell's bounds and the two planes its triangles lie between, square to their mean normal
// (any normal holds them; one near theirs holds them tightly): taken when first asked for.
const GroundIndex::MeshCell& GroundIndex::prepared(MeshCell& c) const {
    if (c.ready) return c;
    c.ready = true;
    const glm::vec3 first = triangles_[all_.items[c.begin].item].normal;
    glm::vec3 sum(0.0f);
    c.lo = glm::vec3(FLT_MAX);
    c.hi = glm::vec3(-FLT_MAX);
    for (std::uint32_t k = c.begin; k < c.end; ++k) {
        const CellItem& item = all_.items[k];
        c.lo = glm::min(c.lo, item.lo);
        c.hi = glm::max(c.hi, item.hi);
        const glm::vec3 n = triangles_[item.item].normal;
        sum += glm::dot(n, first) < 0.0f ? -n : n;
    }
    const float length = glm::length(sum);
    c.normal = length > 1e-3f ? sum / length : first;
    c.lowest = FLT_MAX;
    c.highest = -FLT_MAX;
    for (std::uint32_t k = c.begin; k < c.end; ++k) {
        const Triangle& t = triangles_[all_.items[k].item];
        for (const glm::vec3 v : {t.a, t.a + t.edge1, t.a + t.edge2}) {
            const float along = glm::dot(c.normal, v);
            c.lowest = std::min(c.lowest, along);
            c.highest = std::max(c.highest, along);
        }
    }
    // The vertices above are rebuilt from edges (a rounding off the mesh's own): a little room.
    const float room = 1e-5f * (std::max(std::fabs(c.lowest), std::fabs(c.highest)) + 1.0f);
    c.lowest -= room;
    c.highest += room;
    return c;
}

const GroundIndex::BodyBox& GroundIndex::bodyBox(const World::Impl& world, const btCollisionObject& body, float reach) {
    BodyBox* box = nullptr;
    for (BodyBox& b : bodyBoxes_)
        if (b.body == &body) box = &b;
    if (box && box->takenAt == world.bodyEpoch && box->reach == reach) return *box;
    if (!box) {
        if (bodyBoxes_.size() >= kMaxAnswers) bodyBoxes_.clear();  // bodies long destroyed
        box = &bodyBoxes_.emplace_back();
        box->body = &body;
    }
    box->takenAt = world.bodyEpoch;
    box->reach = reach;
    box->boxes.clear();
    // A box's own box is itself; any other shape's is its bounds in its own frame.
    const auto take = [&](const btCollisionShape& shape, const btTransform& pose) {
        OwnBox& own = box->boxes.emplace_back();
        const btMatrix3x3& basis = pose.getBasis();
        for (int k = 0; k < 3; ++k) own.axis[k] = glm::vec3(basis[0][k], basis[1][k], basis[2][k]);
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            own.centre = toGlm(pose.getOrigin());
            own.half = toGlm(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin()) + glm::vec3(reach);
            return;
        }
        btVector3 a, b;
        shape.getAabb(btTransform::getIdentity(), a, b);
        own.centre = toGlm(pose * ((a + b) * btScalar(0.5)));
        own.half = toGlm((b - a) * btScalar(0.5)) + glm::vec3(reach);
    };
    const btCollisionShape& shape = *body.getCollisionShape();
    if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            take(*compound.getChildShape(i), body.getWorldTransform() * compound.getChildTransform(i));
    } else {
        take(shape, body.getWorldTransform());
    }
    return *box;
}

// Whether a triangle of the mesh whose bounds meet lo..hi has a plane that the body's box
// reaches across. boundsMet: whether any of the mesh's cells there has bounds meeting lo..hi.
bool GroundIndex::planesNear(MeshCells& cells, const BodyBox& box, glm::vec3 lo, glm::vec3 hi,
                             bool& boundsMet) const {
    boundsMet = false;
    const auto r = cellsOf(lo, hi);
    if (!r || cells.cellOf.empty()) return false;
    // How far a box reaches from its centre along the unit direction n.
    const auto extent = [](const OwnBox& own, glm::vec3 n) {
        return own.half.x * std::fabs(glm::dot(own.axis[0], n)) + own.half.y * std::fabs(glm::dot(own.axis[1], n)) +
               own.half.z * std::fabs(glm::dot(own.axis[2], n));
    };
    for (int j = r->z0; j <= r->z1; ++j)
        for (int i = r->x0; i <= r->x1; ++i) {
            const std::uint32_t at = cells.cellOf[std::size_t(j) * std::size_t(nx_) + std::size_t(i)];
            if (at == kNoMeshCell) continue;
            const MeshCell& c = prepared(cells.cells[at]);
            if (!overlaps(lo, hi, c.lo, c.hi)) continue;
            boundsMet = true;
            const auto beyondBoth = [&](const OwnBox& own) {
                const float centre = glm::dot(c.normal, own.centre), e = extent(own, c.normal);
                return centre - e > c.highest || centre + e < c.lowest;
            };
            if (std::all_of(box.boxes.begin(), box.boxes.end(), beyondBoth)) continue;
            for (std::uint32_t k = c.begin; k < c.end; ++k) {
                const CellItem& item = all_.items[k];
                if (!overlaps(lo, hi, item.lo, item.hi)) continue;
                const Triangle& t = triangles_[item.item];
                for (const OwnBox& own : box.boxes)
                    if (!(std::fabs(glm::dot(t.normal, own.centre - t.a)) > extent(own, t.normal))) return true;
            }
        }
    return false;
}

// For a mesh without lists of its own: whether any of its triangles' bounds meet lo..hi.
bool GroundIndex::boundsNearAnywhere(const Collider& mesh, glm::vec3 lo, glm::vec3 hi) const {
    const auto r = cellsOf(lo, hi);
    if (!r) return false;
    for (int j = r->z0; j <= r->z1; ++j)
        for (int i = r->x0; i <= r->x1; ++i) {
            const std::size_t cell = std::size_t(j) * std::size_t(nx_) + std::size_t(i);
            for (std::uint32_t k = all_.start[cell]; k < all_.start[cell + 1]; ++k) {
                const CellItem& entry = all_.items[k];
                if (entry.item < triangles_.size() && triangles_[entry.item].collider == &mesh &&
                    overlaps(lo, hi, entry.lo, entry.hi))
                    return true;
            }
        }
    return false;
}

bool GroundIndex::meshNearBody(const World::Impl& world, const Collider& mesh, const btCollisionObject& body,
                               glm::vec3 lo, glm::vec3 hi, float reach) {
    if (dirty_) rebuild(world);
    MeshCells* cells = meshCells(mesh);
    if (!cells) return boundsNearAnywhere(mesh, lo, hi);

    MeshAnswer* last = nullptr;
    for (MeshAnswer& answer : cells->answers)
        if (answer.body == &body) last = &answer;
    if (!last) {
        if (cells->answers.size() >= kMaxAnswers) cells->answers.clear();  // bodies long destroyed
        last = &cells->answers.emplace_back(MeshAnswer{&body, false, glm::vec3(1.0f), glm::vec3(0.0f)});  // holds nothing
    }
    if (!last->boundsMet) {
        if (contains(last->clearLo, last->clearHi, lo, hi)) return false;
        // Look for a box around the bounds that no triangle's bounds meet.
        glm::vec3 clearLo = lo - glm::vec3(kClearMargin), clearHi = hi + glm::vec3(kClearMargin);
        bool met = false;
        if (const auto r = cellsOf(clearLo, clearHi); r && !cells->cellOf.empty())
            for (int j = r->z0; j <= r->z1 && !met; ++j)
                for (int i = r->x0; i <= r->x1 && !met; ++i) {
                    const std::uint32_t at = cells->cellOf[std::size_t(j) * std::size_t(nx_) + std::size_t(i)];
                    if (at == kNoMeshCell) continue;
                    const MeshCell& c = prepared(cells->cells[at]);
                    if (!overlaps(clearLo, clearHi, c.lo, c.hi)) continue;
                    for (std::uint32_t k = c.begin; k < c.end && !met; ++k) {
                        const CellItem& item = all_.items[k];
                        if (!overlaps(clearLo, clearHi, item.lo, item.hi)) continue;
                        if (overlaps(lo, hi, item.lo, item.hi)) met = true;
                        else shrinkClear(clearLo, clearHi, lo, hi, item.lo, item.hi);
                    }
                }
        if (!met) {
            last->clearLo = clearLo;
            last->clearHi = clearHi;
            return false;
        }
        last->boundsMet = true;
    }
    // The bounds meet triangles' bounds: ask their planes, every time.
    bool boundsMet = false;
    const bool near = planesNear(*cells, bodyBox(world, body, reach), lo, hi, boundsMet);
    if (!boundsMet) {  // the body has left them: search for a clear box next time
        last->boundsMet = false;
        last->clearLo = glm::vec3(1.0f);
        last->clearHi = glm::vec3(0.0f);
    }
    return near;
}

}  // namespace platform::physics::detail
