#include "track/track_surfaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace track {

using platform::Vec2;
using platform::Vec3;

namespace {

const Vec3 LIFT(0, 0.015f, 0);  // paint above the road, so it never fights the road's surface

// A strip along the line between two lateral offsets (left first), over samples [first, last].
void strip(TrackMesh& mesh, const CentreLine& line, size_t first, size_t last, float (*left)(const LineSample&, const TrackData&),
           float (*right)(const LineSample&, const TrackData&), const TrackData& data, Vec3 lift = Vec3(0)) {
    if (last <= first) return;
    uint32_t prevL = 0, prevR = 0;
    for (size_t i = first; i <= last; ++i) {
        const LineSample& s = line.samples[i];
        const float l = left(s, data), r = right(s, data);
        const uint32_t a = mesh.add(s.across(l) + lift, Vec2(s.distance / UV_TILE, l / UV_TILE));
        const uint32_t b = mesh.add(s.across(r) + lift, Vec2(s.distance / UV_TILE, r / UV_TILE));
        if (i > first) mesh.quad(prevL, prevR, a, b);
        prevL = a;
        prevR = b;
    }
}

float roadLeft(const LineSample& s, const TrackData&) { return -s.width * 0.5f; }
float roadRight(const LineSample& s, const TrackData&) { return s.width * 0.5f; }
float vergeLeftOuter(const LineSample& s, const TrackData& d) { return -(s.width * 0.5f + d.vergeWidth); }
float vergeRightOuter(const LineSample& s, const TrackData& d) { return s.width * 0.5f + d.vergeWidth; }

// A barrier along lateral offset `side` (+1 right, -1 left): a solid a metre thick, its inner
// face at the verge's outer edge, with a top. A thin sheet would let a car shoved against it by
// another slip through once its middle passed the sheet; through a solid the far face still
// pushes it back.
void wall(TrackMesh& mesh, const CentreLine& line, const TrackData& data, float side) {
    constexpr float thickness = 1.0f;
    uint32_t prev[4] = {};
    for (size_t i = 0; i < line.samples.size(); ++i) {
        const LineSample& s = line.samples[i];
        const Vec3 inner = s.across(side * wallOffset(data, s));
        const Vec3 outer = inner + s.right * (side * thickness);
        const float u = s.distance / UV_TILE;
        // inner foot, inner top, outer top, outer foot
        const uint32_t ring[4] = {mesh.add(inner - Vec3(0, 0.5f, 0), Vec2(u, 0)), mesh.add(inner + Vec3(0, data.wallHeight, 0), Vec2(u, 1)),
                                  mesh.add(outer + Vec3(0, data.wallHeight, 0), Vec2(u, 2)), mesh.add(outer - Vec3(0, 0.5f, 0), Vec2(u, 3))};
        if (i > 0)
            for (int f = 0; f < 3; ++f) {
                const uint32_t a = prev[f], b = prev[f + 1], c = ring[f], d = ring[f + 1];
                // Both windings: met from either side, seen from either side.
                mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d, a, b, c, b, d, c});
            }
        std::copy(ring, ring + 4, prev);
    }
}

// A wall across the road at a sample, wall to wall (the ends of a point-to-point track).
void endWall(TrackMesh& mesh, const TrackData& data, const LineSample& s) {
    const float w = wallOffset(data, s);
    const uint32_t a = mesh.add(s.across(-w) - Vec3(0, 0.5f, 0), Vec2(0, 0));
    const uint32_t b = mesh.add(s.across(w) - Vec3(0, 0.5f, 0), Vec2(1, 0));
    const uint32_t c = mesh.add(s.across(-w) + Vec3(0, data.wallHeight, 0), Vec2(0, 1));
    const uint32_t d = mesh.add(s.across(w) + Vec3(0, data.wallHeight, 0), Vec2(1, 1));
    mesh.indices.insert(mesh.indices.end(), {a, b, c, c, b, d, a, c, b, c, d, b});
}

// Red and white blocks on the inside edge where the line bends tighter than the kerb radius.
void kerbs(TrackSurfaces& out, const TrackData& data, const CentreLine& line) {
    const float block = 3.0f, kerbWidth = 1.0f;
    const float tight = 1.0f / data.kerbRadius;
    for (size_t i = 0; i + 1 < line.samples.size(); ++i) {
        const LineSample& a = line.samples[i];
        const LineSample& b = line.samples[i + 1];
        if (std::abs(a.curvature) < tight) continue;
        const float side = a.curvature > 0 ? 1.0f : -1.0f;  // the inside of the bend
        TrackMesh& mesh = (int(a.distance / block) % 2 == 0) ? out.kerbsRed : out.kerbsWhite;
        auto at = [&](const LineSample& s, float lateral) {
            return mesh.add(s.across(lateral) + LIFT, Vec2(s.distance / UV_TILE, lateral / UV_TILE));
        };
        const float inner = side * (a.width * 0.5f - kerbWidth), outer = side * a.width * 0.5f;
        const float innerB = side * (b.width * 0.5f - kerbWidth), outerB = side * b.width * 0.5f;
        const float l0 = std::min(inner, outer), r0 = std::max(inner, outer);
        const float l1 = std::min(innerB, outerB), r1 = std::max(innerB, outerB);
        mesh.quad(at(a, l0), at(a, r0), at(b, l1), at(b, r1));
    }
}

void markings(TrackSurfaces& out, const TrackData& data, const CentreLine& line, float startDistance) {
    const float lineWidth = 0.25f;
    for (size_t i = 0; i + 1 < line.samples.size(); ++i) {
        const LineSample& a = line.samples[i];
        const LineSample& b = line.samples[i + 1];
        auto band = [&](float la, float ra, float lb, float rb) {
            auto& m = out.markings;
            m.quad(m.add(a.across(la) + LIFT, Vec2(a.distance / UV_TILE, 0)), m.add(a.across(ra) + LIFT, Vec2(a.distance / UV_TILE, 1)),
                   m.add(b.across(lb) + LIFT, Vec2(b.distance / UV_TILE, 0)), m.add(b.across(rb) + LIFT, Vec2(b.distance / UV_TILE, 1)));
        };
        // Edge lines, inside the kerbs' reach.
        const float ea = a.width * 0.5f - 0.3f, eb = b.width * 0.5f - 0.3f;
        band(-ea - lineWidth, -ea, -eb - lineWidth, -eb);
        band(ea, ea + lineWidth, eb, eb + lineWidth);
        // Centre dashes: 4 m of paint every 12 m.
        if (std::fmod(a.distance, 12.0f) < 4.0f) band(-0.1f, 0.1f, -0.1f, 0.1f);
    }
    // The start line: a white band 1.5 m deep across the road.
    const LineSample& s = line.at(startDistance);
    const Vec3 f = s.forward * 0.75f;
    auto& m = out.markings;
    const float w = s.width * 0.5f;
    m.quad(m.add(s.across(-w) - f + LIFT, Vec2(0, 0)), m.add(s.across(w) - f + LIFT, Vec2(1, 0)),
           m.add(s.across(-w) + f + LIFT, Vec2(0, 1)), m.add(s.across(w) + f + LIFT, Vec2(1, 1)));
    (void)data;
}

TrackMesh flatBlocksMerged(const TrackMesh& grid, int nx, int nz);

// The ground: a grid over the track's extent and margin. Near the track it lies just below
// the verges' outer edges (hidden under the road); farther out it eases to the base height.
void terrain(TrackSurfaces& out, const TrackData& data, const CentreLine& line) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& s : line.samples) {
        low = glm::min(low, Vec2(s.position.x, s.position.z));
        high = glm::max(high, Vec2(s.position.x, s.position.z));
    }
    low -= Vec2(data.terrainMargin);
    high += Vec2(data.terrainMargin);
    const float cell = 8.0f;
    const int nx = std::max(1, int(std::ceil((high.x - low.x) / cell)));
    const int nz = std::max(1, int(std::ceil((high.y - low.y) / cell)));
    // Every 4th sample for a coarse nearest search, then refined around the best.
    const int coarse = 4;
    const int n = int(line.samples.size());
    auto groundAt = [&](Vec2 p) {
        int best = 0;
        float bestD = std::numeric_limits<float>::max();
        for (int i = 0; i < n; i += coarse) {
            const Vec3& q = line.samples[size_t(i)].position;
            const float d = glm::length(Vec2(q.x, q.z) - p);
            if (d < bestD) bestD = d, best = i;
        }
        for (int i = std::max(0, best - coarse); i <= std::min(n - 1, best + coarse); ++i) {
            const Vec3& q = line.samples[size_t(i)].position;
            const float d = glm::length(Vec2(q.x, q.z) - p);
            if (d < bestD) bestD = d, best = i;
        }
        return groundBeside(data, line.samples[size_t(best)], bestD);
    };
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) {
            const Vec2 p(low.x + cell * float(i), low.y + cell * float(j));
            out.terrain.add(Vec3(p.x, groundAt(p), p.y), p / UV_TILE);
        }
    auto at = [nx](int i, int j) { return uint32_t(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) out.terrain.quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
    out.terrainModel = flatBlocksMerged(out.terrain, nx, nz);
}

// The ground's grid (nx by nz cells) with every block of `kFlatBlock` cells whose corners all
// lie at one height drawn as one quad. A block's edge points are shared with its neighbours'
// and lie at that height too, so a finer neighbour meets it without a gap.
TrackMesh flatBlocksMerged(const TrackMesh& grid, int nx, int nz) {
    constexpr int kFlatBlock = 4;
    TrackMesh model;
    model.positions = grid.positions;
    model.uvs = grid.uvs;
    auto at = [nx](int i, int j) { return uint32_t(j * (nx + 1) + i); };
    for (int bj = 0; bj < nz; bj += kFlatBlock)
        for (int bi = 0; bi < nx; bi += kFlatBlock) {
            const int i1 = std::min(nx, bi + kFlatBlock), j1 = std::min(nz, bj + kFlatBlock);
            const float height = grid.positions[at(bi, bj)].y;
            bool flat = true;
            for (int j = bj; j <= j1 && flat; ++j)
                for (int i = bi; i <= i1 && flat; ++i) flat = grid.positions[at(i, j)].y == height;
            if (flat) {
                model.quad(at(bi, bj), at(i1, bj), at(bi, j1), at(i1, j1));
                continue;
            }
            for (int j = bj; j < j1; ++j)
                for (int i = bi; i < i1; ++i) model.quad(at(i, j), at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
        }
    return model;
}

}  // namespace

float wallOffset(const TrackData& data, const LineSample& s) { return s.width * 0.5f + data.vergeWidth; }

float groundBeside(const TrackData& data, const LineSample& s, float fromCentre) {
    const float base = 0.0f;
    const float edge = wallOffset(data, s);
    const float lowEdge = std::min(s.across(-edge).y, s.across(edge).y) - data.terrainDrop;
    const float t = std::clamp((fromCentre - edge - 2.0f) / 60.0f, 0.0f, 1.0f);
    const float ease = t * t * (3 - 2 * t);
    return lowEdge + (std::min(base, lowEdge) - lowEdge) * ease;
}

TrackSurfaces buildSurfaces(const TrackData& data, const CentreLine& line, float startDistance) {
    TrackSurfaces out;
    if (line.samples.size() < 2) return out;
    const size_t last = line.samples.size() - 1;
    strip(out.road, line, 0, last, roadLeft, roadRight, data);
    strip(out.verge, line, 0, last, vergeLeftOuter, roadLeft, data);
    strip(out.verge, line, 0, last, roadRight, vergeRightOuter, data);
    wall(out.walls, line, data, -1.0f);
    wall(out.walls, line, data, 1.0f);
    if (!line.closed) {
        endWall(out.walls, data, line.samples.front());
        endWall(out.walls, data, line.samples.back());
    }
    if (data.kerbs) kerbs(out, data, line);
    markings(out, data, line, startDistance);
    terrain(out, data, line);
    return out;
}

}  // namespace track
