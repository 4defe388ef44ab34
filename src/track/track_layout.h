#pragma once
// Everything the builder works out from a track file before it makes any object: the centre
// line, where the start and finish lie, the racing line and the surfaces' vertices. The same
// file always gives the same layout, and working it out is most of a level's build (the
// ground's heights alone take tens of millions of instructions), so a layout is kept for the
// process under the track's hash: a level loaded again, in a run that races it many times,
// takes the kept one.
#include <cstdint>
#include <memory>
#include <vector>

#include "track/centre_line.h"
#include "track/track_data.h"
#include "track/track_surfaces.h"

namespace track {

struct TrackLayout {
    CentreLine line;
    float startDistance = 0.0f, finishDistance = 0.0f;  // metres along; the same on a circuit
    std::vector<float> racingLine;                     // lateral offset at each sample (positive: right)
    float firstClash = -1.0f;  // metres along where the line runs into another part of itself; negative: never
    TrackSurfaces surfaces;
};

TrackLayout layoutOf(const TrackData& data);

// The layout of the track whose file and builder hash to `hash` (LoadedTrack::hash), worked
// out from `data` the first time. Safe from several threads.
std::shared_ptr<const TrackLayout> keptLayout(uint64_t hash, const TrackData& data);

}  // namespace track
