#pragma once
// Where the computer drivers must slow down: before every bend whose grip-limited speed is
// below the track's `brakeBelow`, from the braking point to the bend's tightest point.
#include <vector>

#include "track/centre_line.h"
#include "track/track_data.h"

namespace track {

struct BrakeZonePlan {
    float from = 0.0f, apex = 0.0f;  // metres along the line
    float radius = 0.0f;             // m, the bend's tightest radius (of the centre line)
    float targetSpeed = 0.0f;        // km/h
};

std::vector<BrakeZonePlan> planBrakeZones(const TrackData& data, const CentreLine& line);

}  // namespace track
