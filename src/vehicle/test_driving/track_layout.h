#pragma once
// A closed driving line made of straights and arcs, laid out on flat ground from a start
// pose: the centre line as points a fixed spacing apart, each with its heading and the
// curvature of the line there. Turns to the right (towards +X when facing +Z) have positive
// angles.
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform { class FieldVisitor; }

namespace vehicle {

struct TrackSegment {
    std::string kind = "straight";  // "straight" or "arc"
    float length = 0.0f;            // m, straights
    float radius = 0.0f;            // m, arcs
    float angle = 0.0f;             // degrees, arcs: positive turns right
    void fields(platform::FieldVisitor& v);
};

struct TrackPoint {
    platform::Vec3 position{0.0f};
    float heading = 0.0f;           // degrees about +Y, 0 along +Z
    float curvature = 0.0f;         // 1/m, 0 on straights
    float distance = 0.0f;          // m along the line from the start
};

struct TrackLine {
    std::vector<TrackPoint> points;
    float length = 0.0f;
    float closingGap = 0.0f;        // m between the end and the start
};

// The centre line, points about `spacing` apart. Unknown segment kinds are skipped with a log line.
TrackLine layOutTrack(const std::vector<TrackSegment>& segments, platform::Vec3 start, float startHeading, float spacing,
                      const std::string& where);

platform::Vec3 headingDirection(float degrees);

}  // namespace vehicle
