#include "track/race_track.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "track/track_objects.h"

namespace track {

void RaceTrack::fields(platform::FieldVisitor& v) { v.field("track", track); }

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

void RaceTrack::build() {
    if (built_) return;
    built_ = true;
    const std::string where = "RaceTrack on '" + name() + "'";
    if (track.empty()) {
        platform::log::error(where + ": no track file is named; nothing is built");
        return;
    }
    loaded_ = loadTrack(engine(), track);
    if (!loaded_.ok) {
        platform::log::error(where + ": track '" + track + "' could not be used; the level has no track");
        return;
    }
    line_ = sampleCentreLine(loaded_.data);
    if (const float at = firstClash(loaded_.data, line_); at >= 0.0f) {
        ++loaded_.dataErrors;
        platform::log::error("track '" + track + "': the line runs into another part of itself about " + std::to_string(int(at)) +
                             " m along; walls will cross the road there");
    }
    if (line_.closed) {
        startDistance_ = 0.0f;
        finishDistance_ = line_.length;
    } else {
        // Room for the grid before the start, and to stop after the finish.
        startDistance_ = std::min(50.0f, line_.length * 0.2f);
        finishDistance_ = std::max(startDistance_ + 10.0f, line_.length - 60.0f);
    }
    racingLine_ = racingLineOf(line_);
    surfaces_ = buildSurfaces(loaded_.data, line_, startDistance_);
    TrackObjects::surfaces(*this);
    TrackObjects::trackPoints(*this);
    TrackObjects::route(*this);
    TrackObjects::brakeZones(*this);
    TrackObjects::grid(*this);
    TrackObjects::cameras(*this);
    TrackObjects::nos(*this);
    TrackObjects::fences(*this);
    TrackObjects::demoAlerts(*this);
    TrackObjects::scenery(*this);
}

}  // namespace track
