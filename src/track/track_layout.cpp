#include "track/track_layout.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <utility>

namespace track {

namespace {

// Lateral offsets of the racing line: towards the inside of bends, by how sharp they are
// over the next and last ~40 m, never closer than 2 m to the road's edge.
std::vector<float> racingLineOf(const CentreLine& line) {
    const int n = int(line.samples.size());
    std::vector<float> out(size_t(n), 0.0f);
    if (n < 2) return out;
    const float step = line.length / float(n - 1);
    const int reach = std::max(1, int(40.0f / step));
    const int m = line.closed ? n - 1 : n;
    for (int i = 0; i < n; ++i) {
        float sum = 0.0f;
        int count = 0;
        for (int k = -reach; k <= reach; ++k) {
            int j = i + k;
            if (line.closed) j = ((j % m) + m) % m;
            else if (j < 0 || j >= n) continue;
            sum += line.samples[size_t(j)].curvature;
            ++count;
        }
        const float bend = std::clamp(sum / float(std::max(count, 1)) * 30.0f, -1.0f, 1.0f);
        const float room = std::max(0.0f, line.samples[size_t(i)].width * 0.5f - 2.0f);
        out[size_t(i)] = bend * room;
    }
    return out;
}

// Where the line runs into another part of itself (a crossing or two parts whose walls meet),
// metres along; negative when it never does. The track still builds, but its walls would cut
// the road there.
float firstClash(const TrackData& data, const CentreLine& line) {
    const auto& s = line.samples;
    const int n = int(s.size());
    for (int i = 0; i < n; i += 2)
        for (int j = i + 2; j < n; j += 2) {
            float apart = s[size_t(j)].distance - s[size_t(i)].distance;
            if (line.closed) apart = std::min(apart, line.length - apart);
            const float reach = wallOffset(data, s[size_t(i)]) + wallOffset(data, s[size_t(j)]);
            if (apart < 2.0f * reach + 20.0f) continue;  // neighbours along the line, bends included
            const platform::Vec3 d = s[size_t(i)].position - s[size_t(j)].position;
            if (d.x * d.x + d.z * d.z < reach * reach) return s[size_t(i)].distance;
        }
    return -1.0f;
}

}  // namespace

TrackLayout layoutOf(const TrackData& data) {
    TrackLayout out;
    out.line = sampleCentreLine(data);
    out.firstClash = firstClash(data, out.line);
    if (out.line.closed) {
        out.startDistance = 0.0f;
        out.finishDistance = out.line.length;
    } else {
        // Room for the grid before the start, and to stop after the finish.
        out.startDistance = std::min(50.0f, out.line.length * 0.2f);
        out.finishDistance = std::max(out.startDistance + 10.0f, out.line.length - 60.0f);
    }
    out.racingLine = racingLineOf(out.line);
    out.surfaces = buildSurfaces(data, out.line, out.startDistance);
    return out;
}

namespace {

// A run races a handful of tracks; the oldest kept layout goes when it races more.
constexpr std::size_t kKeptLayouts = 16;

struct Kept {
    std::mutex lock;
    std::deque<std::pair<uint64_t, std::shared_ptr<const TrackLayout>>> layouts;  // oldest first
};

}  // namespace

std::shared_ptr<const TrackLayout> keptLayout(uint64_t hash, const TrackData& data) {
    static Kept kept;
    {
        std::lock_guard guard(kept.lock);
        for (const auto& [keptHash, layout] : kept.layouts)
            if (keptHash == hash) return layout;
    }
    auto layout = std::make_shared<const TrackLayout>(layoutOf(data));
    std::lock_guard guard(kept.lock);
    if (kept.layouts.size() >= kKeptLayouts) kept.layouts.pop_front();
    kept.layouts.emplace_back(hash, layout);
    return layout;
}

}  // namespace track
