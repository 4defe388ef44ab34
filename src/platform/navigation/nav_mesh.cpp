/*
 * Turns world-space triangles into a tiled Detour navigation mesh, saves and restores it as bytes,
 * and answers nearest-point and path queries on it. `build` marks the flat enough triangles, sorts
 * all of them into square tiles, runs Recast's steps on each tile and hands the results to one
 * Detour mesh. `toBytes` and `fromBytes` carry that finished mesh, so loading skips the Recast
 * work. Both routes go through `Impl::init`, which must succeed before a tile is added, and
 * queries share its filter, which accepts polygons flagged as drivable.
 */
#include "platform/navigation/nav_mesh.h"

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include "platform/log.h"
#include "platform/navigation/detail/nav_mesh_impl.h"

namespace platform {

namespace {

// Set on walkable polygons in `buildTile` and required by the query filter in `init`. Saved tiles
// contain the flag, so bytes written with another value would no longer match the filter.
constexpr unsigned short kDrivableFlag = 1;
// One limit for three things: the search nodes of a query, the polygons of a path and its corners.
constexpr int kMaxPathPolys = 4096;

// FNV-1a: each byte is xored in, then multiplied. `h` is the result so far, so chained calls give
// the same hash as one call over the joined bytes, and zero bytes leave it unchanged.
uint64_t fnv(uint64_t h, const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Frees Recast's build products at the end of a tile, whichever way it ends.
struct TileBuild {
    rcHeightfield* heightfield = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~TileBuild() {
        rcFreeHeightField(heightfield);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
};

// Ordered by row (z), then by x, so (5, 0) comes before (0, 1). The map in `build` therefore
// yields tiles in the same order for the same geometry.
struct TileKey {
    int x, z;
    bool operator<(const TileKey& o) const { return z != o.z ? z < o.z : x < o.x; }
};

// A plain pointer with no destructor: whoever holds it must free it with `dtFree` or pass it to a
// mesh that does.
struct TileData {
    unsigned char* data = nullptr;
    int size = 0;
};

// Builds one tile's Detour data from the triangles touching it; no data when it holds no
// walkable polygon.
TileData buildTile(rcContext& ctx, const NavMeshSettings& s, const NavMeshGeometry& g, const std::vector<uint8_t>& areas,
                   const std::vector<int>& triangles, TileKey key, const float* origin, float minY, float maxY) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Lengths become whole cells, rounded to the strict side: height and radius up, climb down.
    // The default settings give ceil(1.0 / 0.2) = 5, floor(0.6 / 0.2) = 3 and ceil(1.0 / 0.5) = 2.
    cfg.walkableHeight = int(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = int(std::floor(s.agentClimb / s.cellHeight));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = int(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileCells;
    // The border lets erosion and region building see the surface beyond the tile's edge, so that
    // neighbouring tiles meet. With a radius of 2 cells it is 5, and a 128-cell tile is rasterised
    // 138 cells wide. `build` computes the same border in metres when it assigns triangles; the
    // two must agree.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.tileSize + 2 * cfg.borderSize;
    cfg.detailSampleDist = s.cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    const float tileWorld = float(s.tileCells) * s.cellSize;
    // The box covers the tile and its border. With 64 m tiles and a 2.5 m border, x = 1 runs from
    // 61.5 m to 130.5 m past the origin.
    cfg.bmin[0] = origin[0] + float(key.x) * tileWorld - float(cfg.borderSize) * s.cellSize;
    cfg.bmin[1] = minY;
    cfg.bmin[2] = origin[2] + float(key.z) * tileWorld - float(cfg.borderSize) * s.cellSize;
    cfg.bmax[0] = origin[0] + float(key.x + 1) * tileWorld + float(cfg.borderSize) * s.cellSize;
    cfg.bmax[1] = maxY;
    cfg.bmax[2] = origin[2] + float(key.z + 1) * tileWorld + float(cfg.borderSize) * s.cellSize;

    std::vector<int> tris;
    std::vector<unsigned char> triAreas;
    tris.reserve(triangles.size() * 3);
    // `tris` and `triAreas` stay parallel: three indices and one area per triangle. The indices
    // still point into the whole geometry's vertices, so no vertices are copied for each tile.
    for (int t : triangles) {
        for (int k = 0; k < 3; ++k) tris.push_back(int(g.indices[3 * size_t(t) + k]));
        triAreas.push_back(areas[size_t(t)]);
    }

    TileBuild b;
    if (!rcCreateHeightfield(&ctx, *b.heightfield, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return {};
    if (!rcRasterizeTriangles(&ctx, &g.vertices[0].x, int(g.vertices.size()), tris.data(), triAreas.data(),
                              int(triAreas.size()), *b.heightfield, cfg.walkableClimb))
        return {};
    // The order matters: the first filter makes low steps such as kerbs walkable again, and the
    // next two then remove ledges and places with too little headroom, including among the spans
    // just restored.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.heightfield);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.heightfield);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.heightfield);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.heightfield, *b.compact)) return {};
    // Shrinks the walkable area by the agent's radius, so paths can treat the agent as a point. It
    // has to come before the regions, which are grown from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.compact)) return {};
    if (!rcBuildDistanceField(&ctx, *b.compact)) return {};
    // Areas are in cells: at 0.5 m a cell, 64 cells are 16 square metres and 400 cells are 100.
    // The distance field built just before is what the regions grow from.
    if (!rcBuildRegions(&ctx, *b.compact, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};
    if (!rcBuildContours(&ctx, *b.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.contours)) return {};
    // An ordinary outcome, not a failure: the tile may hold only obstacles, or surface too narrow
    // to survive the erosion.
    if (b.contours->nconts == 0) return {};
    if (!rcBuildPolyMesh(&ctx, *b.contours, cfg.maxVertsPerPoly, *b.polys)) return {};
    if (!rcBuildPolyMeshDetail(&ctx, *b.polys, *b.compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.detail))
        return {};
    if (b.polys->npolys == 0) return {};
    // Recast leaves the flags for the caller to set. A polygon left at 0 is invisible to queries
    // using the mesh's filter.
    for (int i = 0; i < b.polys->npolys; ++i)
        b.polys->flags[i] = b.polys->areas[i] == RC_WALKABLE_AREA ? kDrivableFlag : 0;

    dtNavMeshCreateParams p{};
    p.verts = b.polys->verts;
    p.vertCount = b.polys->nverts;
    p.polys = b.polys->polys;
    p.polyAreas = b.polys->areas;
    p.polyFlags = b.polys->flags;
    p.polyCount = b.polys->npolys;
    p.nvp = b.polys->nvp;
    p.detailMeshes = b.detail->meshes;
    p.detailVerts = b.detail->verts;
    p.detailVertsCount = b.detail->nverts;
    p.detailTris = b.detail->tris;
    p.detailTriCount = b.detail->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = key.x;
    // Detour's tile grid calls its second axis y; here it is world z.
    p.tileY = key.z;
    p.tileLayer = 0;
    // Taken from the polygon mesh rather than `cfg`, whose box still includes the border. The
    // polygon vertices are cell offsets from this corner.
    std::memcpy(p.bmin, b.polys->bmin, sizeof p.bmin);
    std::memcpy(p.bmax, b.polys->bmax, sizeof p.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    TileData out;
    // On success Detour has allocated `out.data`, and the caller becomes its owner.
    if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return {};
    return out;
}

// The fewest bits that can number `count` things: 5 gives 3, since 4 < 5 <= 8, and 1 gives 0.
int bitsFor(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

uint64_t NavMeshSettings::fingerprint() const {
    // A setting absent from this array would not affect the fingerprint. `tileCells` becomes a
    // float so that all the values can be hashed as one block; the 15 below is the length of the
    // text without its terminator.
    const float values[] = {cellSize, cellHeight, agentRadius, agentHeight, agentClimb, maxSlopeDegrees, float(tileCells)};
    // The leading number changes whenever the way a mesh is built changes.
    return fnv(fnv(kFnvStart, "navmesh-build-1", 15), values, sizeof values);
}

// Indices are shifted past the vertices already present: with 4 there, triangle 0, 1, 2 is stored
// as 4, 5, 6. A triangle with an index outside `worldPoints` is dropped along with its flag, which
// keeps `walkable` at one entry per triangle, and one or two leftover indices are ignored.
void NavMeshGeometry::add(const std::vector<Vec3>& worldPoints, const std::vector<uint32_t>& triangles, bool isWalkable) {
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), worldPoints.begin(), worldPoints.end());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        if (triangles[i] >= worldPoints.size() || triangles[i + 1] >= worldPoints.size() || triangles[i + 2] >= worldPoints.size())
            continue;
        for (int k = 0; k < 3; ++k) indices.push_back(base + triangles[i + k]);
        walkable.push_back(isWalkable ? 1 : 0);
    }
}

// Hashes the raw bytes in order, so the same surfaces added in another order give a different
// hash.
uint64_t NavMeshGeometry::hash() const {
    uint64_t h = fnv(kFnvStart, vertices.data(), vertices.size() * sizeof(Vec3));
    h = fnv(h, indices.data(), indices.size() * sizeof(uint32_t));
    return fnv(h, walkable.data(), walkable.size());
}

NavMesh::Impl::~Impl() {
    // The query goes first because it refers to the mesh.
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

bool NavMesh::Impl::init(const dtNavMeshParams& params) {
    mesh = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!mesh || !query || dtStatusFailed(mesh->init(&params))) return false;
    filter.setIncludeFlags(kDrivableFlag);
    filter.setExcludeFlags(0);
    return dtStatusSucceed(query->init(mesh, kMaxPathPolys));
}

// The search box reaches `reach` to each side and twice that up and down: 2 m gives a box 4 m wide
// and 8 m high. Detour reports success even when the box is empty, so the reference is checked as
// well. `onMesh` may be null and is written only when a polygon is found.
dtPolyRef NavMesh::Impl::nearest(const Vec3& point, float reach, Vec3* onMesh) const {
    const float extents[3] = {reach, reach * 2.0f, reach};
    dtPolyRef ref = 0;
    float nearestPt[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearestPt)) || ref == 0) return 0;
    if (onMesh) *onMesh = Vec3(nearestPt[0], nearestPt[1], nearestPt[2]);
    return ref;
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    const size_t triangleCount = geometry.triangleCount();
    if (triangleCount == 0 || geometry.walkable.size() != triangleCount) {
        log::error("Navigation mesh: no surface triangles to build from");
        return nullptr;
    }
    // Walkable by slope, whichever way round a triangle is wound.
    const float minUp = std::cos(glm::radians(settings.maxSlopeDegrees));
    // Blocking, steep and degenerate triangles keep the null area. They are still rasterised,
    // which is how an obstacle cuts a hole in the surface.
    std::vector<uint8_t> areas(triangleCount, RC_NULL_AREA);
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& v : geometry.vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bool anyWalkable = false;
    for (size_t t = 0; t < triangleCount; ++t) {
        const Vec3& a = geometry.vertices[geometry.indices[3 * t]];
        const Vec3& b = geometry.vertices[geometry.indices[3 * t + 1]];
        const Vec3& c = geometry.vertices[geometry.indices[3 * t + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // The length test keeps triangles without area out of the division. At 45 degrees `minUp`
        // is about 0.707.
        if (geometry.walkable[t] && len > 0.0f && std::abs(n.y) / len >= minUp) {
            areas[t] = RC_WALKABLE_AREA;
            anyWalkable = true;
        }
    }
    if (!anyWalkable) {
        log::error("Navigation mesh: none of the surface's triangles is flat enough to drive on");
        return nullptr;
    }

    // Each triangle goes to every tile its footprint (plus the tile border) touches.
    const float tileWorld = float(settings.tileCells) * settings.cellSize;
    const float border = (std::ceil(settings.agentRadius / settings.cellSize) + 3.0f) * settings.cellSize;
    const float origin[3] = {lo.x, lo.y, lo.z};
    std::map<TileKey, std::vector<int>> tiles;
    for (size_t t = 0; t < triangleCount; ++t) {
        Vec3 tlo(INFINITY), thi(-INFINITY);
        for (int k = 0; k < 3; ++k) {
            tlo = glm::min(tlo, geometry.vertices[geometry.indices[3 * t + k]]);
            thi = glm::max(thi, geometry.vertices[geometry.indices[3 * t + k]]);
        }
        // Widened by the border, a triangle may belong to several tiles. With 64 m tiles and a 2.5
        // m border, one spanning 62 to 63 m goes to tile 0 (59.5 / 64) and tile 1 (65.5 / 64).
        // Near the origin the widening gives -1, which the loops clamp to 0.
        const int x0 = int(std::floor((tlo.x - border - lo.x) / tileWorld));
        const int x1 = int(std::floor((thi.x + border - lo.x) / tileWorld));
        const int z0 = int(std::floor((tlo.z - border - lo.z) / tileWorld));
        const int z1 = int(std::floor((thi.z + border - lo.z) / tileWorld));
        for (int z = std::max(z0, 0); z <= z1; ++z)
            for (int x = std::max(x0, 0); x <= x1; ++x) tiles[{x, z}].push_back(int(t));
    }

    rcContext ctx(false);
    std::vector<TileData> built;
    for (auto& [key, tris] : tiles) {
        // Every tile gets the same height range, with room around the geometry: heights 0 to 10
        // and an agent 1 m high give -1 to 12.
        TileData tile = buildTile(ctx, settings, geometry, areas, tris, key, origin, lo.y - 1.0f, hi.y + settings.agentHeight + 1.0f);
        if (tile.data) built.push_back(tile);
    }
    if (built.empty()) {
        log::error("Navigation mesh: the surface is too small for an agent of radius " + std::to_string(settings.agentRadius));
        return nullptr;
    }

    dtNavMeshParams params{};
    params.orig[0] = origin[0];
    params.orig[1] = origin[1];
    params.orig[2] = origin[2];
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    // Tile and polygon numbers share 22 bits of Detour's 32-bit references, leaving the 10 it
    // requires for its salt. Five tiles take 3 bits, so there are 8 slots of up to 2^19 polygons.
    // Beyond 2^14 tiles the check below fails.
    const int tileBits = std::min(bitsFor(int(built.size())), 14);
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    auto impl = std::make_unique<Impl>();
    bool ok = int(built.size()) <= params.maxTiles && impl->init(params);
    // The loop continues after a failure so that the remaining tiles are freed. An accepted tile
    // belongs to the mesh; a refused one is still ours.
    for (TileData& tile : built) {
        if (ok && dtStatusFailed(impl->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) ok = false;
        if (!ok) dtFree(tile.data);
    }
    if (!ok) {
        log::error("Navigation mesh: Detour refused the built tiles (" + std::to_string(built.size()) + ")");
        return nullptr;
    }
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// Bytes: the mesh parameters, the tile count, then each tile's size and data.
std::vector<uint8_t> NavMesh::toBytes() const {
    std::vector<uint8_t> out;
    auto put = [&out](const void* p, size_t n) {
        auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    const dtNavMesh& mesh = *impl_->mesh;
    put(mesh.getParams(), sizeof(dtNavMeshParams));
    int32_t count = 0;
    // This test must match the one in the writing loop below, or the count would disagree with the
    // tiles that follow it.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header && t->dataSize > 0) ++count;
    put(&count, sizeof count);
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh.getTile(i);
        if (!t || !t->header || t->dataSize <= 0) continue;
        const int32_t size = t->dataSize;
        put(&size, sizeof size);
        put(t->data, size_t(size));
    }
    return out;
}

std::unique_ptr<NavMesh> NavMesh::fromBytes(const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    auto take = [&](void* p, size_t n) {
        // `at` never passes the end, so the subtraction cannot wrap around.
        if (bytes.size() - at < n) return false;
        std::memcpy(p, bytes.data() + at, n);
        at += n;
        return true;
    };
    dtNavMeshParams params{};
    int32_t count = 0;
    if (!take(&params, sizeof params) || !take(&count, sizeof count) || count <= 0 || count > params.maxTiles) return nullptr;
    auto impl = std::make_unique<Impl>();
    if (!impl->init(params)) return nullptr;
    for (int32_t i = 0; i < count; ++i) {
        int32_t size = 0;
        if (!take(&size, sizeof size) || size <= 0 || bytes.size() - at < size_t(size)) return nullptr;
        // The mesh will release the tile with `dtFree`, so the bytes need a block of their own
        // from Detour's allocator.
        auto* data = static_cast<unsigned char*>(dtAlloc(size_t(size), DT_ALLOC_PERM));
        std::memcpy(data, bytes.data() + at, size_t(size));
        at += size_t(size);
        if (dtStatusFailed(impl->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            return nullptr;
        }
    }
    // Leftover bytes mean the data is not what `toBytes` wrote, so the whole mesh is rejected.
    if (at != bytes.size()) return nullptr;
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

// Works in two stages: Detour first finds the chain of polygons joining the two ends, then pulls a
// straight line through it, which leaves only the corners. Each end is first moved to the mesh,
// within 2 m sideways and 4 m vertically.
std::vector<Vec3> NavMesh::findPath(Vec3 from, Vec3 to) const {
    Vec3 start, end;
    const dtPolyRef startRef = impl_->nearest(from, 2.0f, &start);
    const dtPolyRef endRef = impl_->nearest(to, 2.0f, &end);
    if (!startRef || !endRef) return {};
    std::vector<dtPolyRef> polys(kMaxPathPolys);
    int polyCount = 0;
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, &start.x, &end.x, &impl_->filter, polys.data(), &polyCount,
                                              kMaxPathPolys)) ||
        polyCount == 0)
        return {};
    // When the target cannot be reached, Detour returns the chain that gets closest. The end then
    // moves onto its last polygon, so the path finishes at a reachable point.
    if (polys[size_t(polyCount - 1)] != endRef)
        impl_->query->closestPointOnPoly(polys[size_t(polyCount - 1)], &end.x, &end.x, nullptr);
    std::vector<float> corners(3 * kMaxPathPolys);
    int cornerCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(&start.x, &end.x, polys.data(), polyCount, corners.data(), nullptr,
                                                      nullptr, &cornerCount, kMaxPathPolys)))
        return {};
    std::vector<Vec3> path;
    for (int i = 0; i < cornerCount; ++i) path.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return path;
}

std::optional<Vec3> NavMesh::nearestPoint(Vec3 point, float reach) const {
    Vec3 on;
    if (!impl_->nearest(point, reach, &on)) return std::nullopt;
    return on;
}

int NavMesh::tileCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    // Slots without a header are empty: a mesh built from 5 tiles has 8 slots.
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) ++count;
    return count;
}

int NavMesh::polygonCount() const {
    const dtNavMesh& mesh = *impl_->mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* t = mesh.getTile(i); t && t->header) count += t->header->polyCount;
    return count;
}

}  // namespace platform
