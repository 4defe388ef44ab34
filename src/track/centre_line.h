#pragma once
// The track's centre line sampled at an even spacing: a centripetal Catmull-Rom curve
// through the control points (so it never loops or cusps between them), with width,
// elevation and banking blended smoothly between points.
#include <vector>

#include "platform/math.h"
#include "track/track_data.h"

namespace track {

struct LineSample {
    platform::Vec3 position{0.0f};  // on the road's centre, at its surface
    platform::Vec3 forward{0, 0, 1};  // along the road (follows the grade)
    platform::Vec3 right{1, 0, 0};    // across the road to the right, level
    platform::Vec3 up{0, 1, 0};       // the road surface's normal (tilts with banking)
    float distance = 0.0f;            // m along the line from its first sample
    float width = 12.0f;
    float banking = 0.0f;             // degrees, positive lifts the left edge
    float curvature = 0.0f;           // 1/m, positive bending right, smoothed over ~20 m
    float heading = 0.0f;             // degrees about +Y, 0 along +Z

    // A point `lateral` metres to the right of the centre (negative: left) on the road's plane.
    platform::Vec3 across(float lateral) const;
};

struct CentreLine {
    std::vector<LineSample> samples;  // for a circuit the last sample comes back to the first
    float length = 0.0f;
    bool closed = true;

    // The sample at `distance` metres along (wrapped on a circuit, clamped point to point).
    const LineSample& at(float distance) const;
    int indexAt(float distance) const;
};

CentreLine sampleCentreLine(const TrackData& data);

}  // namespace track
