#pragma once
// Where the computer drivers must slow down: before every bend whose grip-limited speed is
// below the track's `brakeBelow`, from the braking point into the bend, towards its tightest
// point. A zone is one straight box (a car leaving one of two touching boxes would be told it
// left the zone), so it reaches into the bend only as far as the road stays within the box.
#include <vector>

#include "track/centre_line.h"
#include "track/track_data.h"

namespace track {

struct BrakeZonePlan {
    float from = 0.0f, apex = 0.0f;  // metres along the line (on a circuit they may run past its length)
    float to = 0.0f;                 // where the box ends: at the apex, or sooner in a long bend
    float last = 0.0f;               // where the bend ends
    float radius = 0.0f;             // m, the bend's tightest radius (of the centre line)
    float targetSpeed = 0.0f;        // km/h
};

std::vector<BrakeZonePlan> planBrakeZones(const TrackData& data, const CentreLine& line);

}  // namespace track
