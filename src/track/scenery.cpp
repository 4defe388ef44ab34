// What makes a track recognisable from the car: trees, stands, cones, lamps, buildings and
// rocks along its runs, and the start gantry. Visual only (beyond the walls nothing is
// reached), merged into one model per colour so a track is a handful of draws.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "track/race_track.h"
#include "track/track_objects.h"

namespace track {

namespace {

using platform::Color;
using platform::Vec3;

// A repeatable 0..1 from an index, so the same track always grows the same trees.
float jitter(uint32_t seed) {
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    seed *= 0x846ca68bU;
    seed ^= seed >> 16;
    return float(seed & 0xffffff) / float(0xffffff);
}

struct Painter {
    std::map<std::string, std::pair<Color, std::vector<Vec3>>> byColour;
    // The box of everything drawn so far.
    SceneryBounds bounds{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    std::vector<SceneryBounds> pieces;  // the boxes of the pieces merged in

    std::vector<Vec3>& out(const std::string& name, Color c) {
        auto& slot = byColour[name];
        slot.first = c;
        return slot.second;
    }
    void grow(const std::vector<Vec3>& vertices, size_t from) {
        for (size_t i = from; i < vertices.size(); ++i) {
            bounds.low = glm::min(bounds.low, vertices[i]);
            bounds.high = glm::max(bounds.high, vertices[i]);
        }
    }
    // Takes in one piece of scenery drawn on its own painter.
    void merge(const Painter& piece) {
        for (const auto& [name, entry] : piece.byColour) {
            auto& o = out(name, entry.first);
            o.insert(o.end(), entry.second.begin(), entry.second.end());
        }
        pieces.push_back(piece.bounds);
    }
    // A box standing on `base`, turned `yaw` radians.
    void box(const std::string& name, Color c, Vec3 base, Vec3 size, float yaw) {
        auto& o = out(name, c);
        const size_t first = o.size();
        const Vec3 x = Vec3(std::cos(yaw), 0, -std::sin(yaw)) * (size.x * 0.5f);
        const Vec3 z = Vec3(std::sin(yaw), 0, std::cos(yaw)) * (size.z * 0.5f);
        const Vec3 y(0, size.y, 0);
        Vec3 p[8];
        for (int i = 0; i < 8; ++i) p[i] = base + ((i & 1) ? x : -x) + ((i & 2) ? y : Vec3(0)) + ((i & 4) ? z : -z);
        const int faces[6][4] = {{0, 1, 2, 3}, {4, 6, 5, 7}, {0, 2, 4, 6}, {1, 5, 3, 7}, {0, 4, 1, 5}, {2, 3, 6, 7}};
        for (auto& f : faces) {
            // Both windings: the renderer may cull, and boxes are seen from all sides.
            o.insert(o.end(), {p[f[0]], p[f[1]], p[f[2]], p[f[2]], p[f[1]], p[f[3]]});
            o.insert(o.end(), {p[f[0]], p[f[2]], p[f[1]], p[f[2]], p[f[3]], p[f[1]]});
        }
        grow(o, first);
    }
    // A cone (or a cylinder when `top` > 0) of eight sides.
    void cone(const std::string& name, Color c, Vec3 base, float radius, float height, float top = 0.0f) {
        auto& o = out(name, c);
        const size_t first = o.size();
        const int sides = 8;
        for (int i = 0; i < sides; ++i) {
            const float a0 = 6.2831853f * float(i) / sides, a1 = 6.2831853f * float(i + 1) / sides;
            const Vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
            const Vec3 b0 = base + d0 * radius, b1 = base + d1 * radius;
            const Vec3 t0 = base + Vec3(0, height, 0) + d0 * top, t1 = base + Vec3(0, height, 0) + d1 * top;
            o.insert(o.end(), {b0, t0, b1, b1, t0, t1, b0, b1, t0, b1, t1, t0});
        }
        grow(o, first);
    }
};

void tree(Painter& p, Vec3 at, float size, bool pine) {
    p.box("Trunks", {0.36f, 0.25f, 0.15f, 1}, at, Vec3(0.5f, 2.5f * size, 0.5f), 0);
    if (pine) {
        p.cone("Pines", {0.12f, 0.32f, 0.16f, 1}, at + Vec3(0, 1.5f * size, 0), 2.2f * size, 4.0f * size);
        p.cone("Pines", {0.12f, 0.32f, 0.16f, 1}, at + Vec3(0, 3.5f * size, 0), 1.6f * size, 3.5f * size);
    } else {
        p.cone("Leaves", {0.2f, 0.5f, 0.18f, 1}, at + Vec3(0, 2.0f * size, 0), 2.6f * size, 2.5f * size, 1.4f * size);
        p.cone("Leaves", {0.2f, 0.5f, 0.18f, 1}, at + Vec3(0, 4.5f * size, 0), 1.4f * size, 1.5f * size);
    }
}

void stand(Painter& p, Vec3 at, float yaw, uint32_t seed) {
    // Four rows of seats stepping back from the road, a roof on poles.
    const Vec3 back(std::sin(yaw), 0, std::cos(yaw));
    for (int row = 0; row < 4; ++row)
        p.box("Stands", {0.6f, 0.6f, 0.62f, 1}, at + back * (1.5f * float(row)), Vec3(16, 0.8f * float(row + 1), 1.5f), yaw);
    const Color seats[] = {{0.85f, 0.15f, 0.15f, 1}, {0.15f, 0.3f, 0.8f, 1}, {0.95f, 0.75f, 0.1f, 1}};
    const Color seat = seats[seed % 3];
    p.box(seed % 3 == 0 ? "Seats Red" : seed % 3 == 1 ? "Seats Blue" : "Seats Yellow", seat, at + back * 6.5f + Vec3(0, 4.2f, 0),
          Vec3(17, 0.3f, 7.5f), yaw);
    for (float side : {-7.8f, 7.8f}) {
        const Vec3 across(std::cos(yaw), 0, -std::sin(yaw));
        p.box("Poles", {0.3f, 0.3f, 0.32f, 1}, at + back * 6.0f + across * side, Vec3(0.3f, 4.3f, 0.3f), yaw);
    }
}

void lamp(Painter& p, Vec3 at, Vec3 towardsRoad) {
    p.box("Poles", {0.3f, 0.3f, 0.32f, 1}, at, Vec3(0.25f, 8, 0.25f), 0);
    p.box("Poles", {0.3f, 0.3f, 0.32f, 1}, at + towardsRoad * 1.2f + Vec3(0, 7.8f, 0), Vec3(0.2f, 0.2f, 0.2f) + glm::abs(towardsRoad) * 2.4f, 0);
    p.box("Lamps", {1.0f, 0.95f, 0.7f, 1}, at + towardsRoad * 2.3f + Vec3(0, 7.5f, 0), Vec3(0.6f, 0.3f, 0.6f), 0);
}

// A block with its front `at`, standing back along `away`.
void building(Painter& p, Vec3 at, Vec3 away, float yaw, uint32_t seed) {
    const float w = 10.0f + 12.0f * jitter(seed), h = 6.0f + 22.0f * jitter(seed + 1), dep = 10.0f + 8.0f * jitter(seed + 2);
    at += away * (dep * 0.5f);
    const Color walls[] = {{0.86f, 0.74f, 0.5f, 1}, {0.45f, 0.5f, 0.6f, 1}, {0.66f, 0.32f, 0.24f, 1}};
    p.box(seed % 3 == 0 ? "Buildings Sand" : seed % 3 == 1 ? "Buildings Grey" : "Buildings Brick", walls[seed % 3], at, Vec3(w, h, dep), yaw);
    p.box("Roofs", {0.25f, 0.25f, 0.27f, 1}, at + Vec3(0, h, 0), Vec3(w + 0.4f, 0.5f, dep + 0.4f), yaw);
}

}  // namespace

void TrackObjects::scenery(RaceTrack& t) {
    const TrackData& d = t.data();
    const CentreLine& line = t.line();
    Painter painter;
    const int n = int(line.samples.size());
    // Nothing may stand on the track: keep clear of the walls of every part of it (the part
    // the thing stands beside is cleared by its offset; its footprint only counts elsewhere).
    auto clearOfTrack = [&](Vec3 at, float alongAt, float radius) {
        for (int i = 0; i < n; i += 2) {
            const LineSample& s = line.samples[size_t(i)];
            float apart = std::abs(s.distance - alongAt);
            if (line.closed) apart = std::min(apart, line.length - apart);
            const float gap = glm::length(glm::vec2(at.x - s.position.x, at.z - s.position.z));
            const float reach = apart < 40.0f ? 1.0f : radius;
            if (gap < wallOffset(d, s) + reach) return false;
        }
        return true;
    };
    // Nor in the intro camera's way: each shot's camera drifts back from where it stands.
    struct Path {
        Vec3 from, to;
    };
    std::vector<Path> intro;
    for (const auto& shot : introShots(t))
        intro.push_back({shot.from, shot.from - glm::normalize(shot.at - shot.from) * kIntroDriftDistance});
    auto inIntroPath = [&](const SceneryBounds& b) {
        const Vec3 margin(kIntroCameraClearance);
        for (const auto& path : intro)
            for (float f = 0; f <= 1.0f; f += 0.02f) {
                const Vec3 at = glm::mix(path.from, path.to, f);
                if (glm::all(glm::greaterThan(at, b.low - margin)) && glm::all(glm::lessThan(at, b.high + margin))) return true;
            }
        return false;
    };
    uint32_t seed = 1;
    for (const auto& run : d.scenery) {
        const float to = run.to > run.from ? run.to : line.length;
        for (float at = run.from; at < to; at += run.every) {
            for (float side : {-1.0f, 1.0f}) {
                if ((run.side == "left" && side > 0) || (run.side == "right" && side < 0)) continue;
                ++seed;
                const LineSample& s = line.at(at + run.every * 0.3f * (jitter(seed * 7) - 0.5f));
                const float lateral = wallOffset(d, s) + run.offset + (run.kind == "cones" ? 0.0f : 4.0f * jitter(seed * 13));
                Vec3 pos = s.position + s.right * (side * lateral);
                pos.y = groundBeside(d, s, lateral);
                const float yaw = glm::radians(s.heading) + (side > 0 ? 3.14159265f : 0.0f);
                const float footprint = run.kind == "stands" ? 9.0f : run.kind == "buildings" ? 20.0f : 2.5f;
                if (!clearOfTrack(pos, s.distance, footprint)) continue;
                Painter piece;
                if (run.kind == "trees" || run.kind == "pines")
                    tree(piece, pos, 0.8f + 0.6f * jitter(seed), run.kind == "pines");
                else if (run.kind == "stands")
                    stand(piece, pos, glm::radians(s.heading) + (side > 0 ? 1.5707963f : -1.5707963f), seed);
                else if (run.kind == "cones")
                    piece.cone("Cones", {1.0f, 0.45f, 0.05f, 1}, pos, 0.3f, 0.75f);
                else if (run.kind == "lamps")
                    lamp(piece, pos, -s.right * side);
                else if (run.kind == "buildings")
                    building(piece, pos, s.right * side, yaw, seed);
                else if (run.kind == "rocks")
                    piece.box("Rocks", {0.5f, 0.48f, 0.45f, 1}, pos - Vec3(0, 0.3f, 0),
                                Vec3(1.5f + 3 * jitter(seed), 1.0f + 2.5f * jitter(seed + 3), 1.5f + 3 * jitter(seed + 5)), yaw + jitter(seed));
                if (inIntroPath(piece.bounds)) continue;
                painter.merge(piece);
            }
        }
    }
    // The start gantry over the start line: two pillars beyond the walls and a beam.
    const LineSample& s = line.at(t.startDistance());
    const float w = wallOffset(d, s) + 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        Painter pillar;
        pillar.box("Gantry", {0.2f, 0.2f, 0.22f, 1}, s.across(side * w), Vec3(0.8f, 8.0f, 0.8f), glm::radians(s.heading));
        painter.merge(pillar);
    }
    Painter banner;
    banner.box("Gantry Banner", {0.9f, 0.1f, 0.1f, 1}, s.across(0) + Vec3(0, 6.5f, 0), Vec3(2 * w + 0.8f, 1.5f, 0.6f), glm::radians(s.heading));
    painter.merge(banner);
    t.sceneryBounds_ = painter.pieces;

    auto& sceneryGroup = childNamed(t.scene(), t.transform(), "Scenery");
    sceneryGroup.transform().setLocalPosition(Vec3(0));
    for (auto& [name, entry] : painter.byColour) {
        auto& go = childNamed(t.scene(), sceneryGroup.transform(), name);
        go.transform().setLocalPosition(Vec3(0));
        auto& model = go.addComponent<platform::MeshRenderer>();
        model.setGeometry(std::move(entry.second));
        model.material().color = entry.first;
    }
}

}  // namespace track
