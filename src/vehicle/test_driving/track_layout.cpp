/*
 * Lays straights and arcs end to end as a row of points. A running position, heading and distance
 * pass from one segment to the next, so each begins where the last one ended. Every point added is
 * the end of a step, which keeps the joints from appearing twice.
 */
#include "vehicle/test_driving/track_layout.h"

#include <cmath>

#include "platform/fields.h"
#include "platform/log.h"

namespace vehicle {

void TrackSegment::fields(platform::FieldVisitor& v) {
    v.field("kind", kind);
    v.field("length", length);
    v.field("radius", radius);
    v.field("angle", angle);
}

// Heading 0 is +Z and 90 is +X, so heading + 90 points to the right of travel.
platform::Vec3 headingDirection(float degrees) {
    const float r = glm::radians(degrees);
    return platform::Vec3(std::sin(r), 0.0f, std::cos(r));
}

TrackLine layOutTrack(const std::vector<TrackSegment>& segments, platform::Vec3 start, float startHeading, float spacing,
                      const std::string& where) {
    TrackLine line;
    // Keeps the step counts below finite when the spacing is zero or negative.
    spacing = std::max(spacing, 0.1f);
    platform::Vec3 at = start;
    float heading = startHeading;
    float travelled = 0.0f;
    line.points.push_back({at, heading, 0.0f, 0.0f});
    for (size_t i = 0; i < segments.size(); ++i) {
        const TrackSegment& s = segments[i];
        if (s.kind == "straight" && s.length > 0.0f) {
            // Steps are shortened to fit the segment exactly: 25 m at a spacing of 2 gives 13
            // steps of about 1.92 m.
            const int steps = std::max(1, int(std::ceil(s.length / spacing)));
            const platform::Vec3 step = headingDirection(heading) * (s.length / float(steps));
            for (int k = 0; k < steps; ++k) {
                at += step;
                travelled += s.length / float(steps);
                line.points.push_back({at, heading, 0.0f, travelled});
            }
        } else if (s.kind == "arc" && s.radius > 0.0f && s.angle != 0.0f) {
            const float arcLength = s.radius * glm::radians(std::abs(s.angle));
            const int steps = std::max(1, int(std::ceil(arcLength / spacing)));
            const float turn = s.angle > 0.0f ? 1.0f : -1.0f;
            // The centre lies to the side the arc turns to.
            const platform::Vec3 centre = at + headingDirection(heading + 90.0f * turn) * s.radius;
            const float startHeading0 = heading;
            for (int k = 1; k <= steps; ++k) {
                const float h = startHeading0 + s.angle * float(k) / float(steps);
                // Worked out from the centre each time, so errors do not build up along the arc.
                // From the origin along +Z, a right turn of 90 degrees with radius 50 has its
                // centre at (50, 0, 0) and ends at (50, 0, 50).
                at = centre - headingDirection(h + 90.0f * turn) * s.radius;
                travelled += arcLength / float(steps);
                line.points.push_back({at, h, turn / s.radius, travelled});
            }
            // Not wrapped to 360, so users must compare headings by their remainder.
            heading = startHeading0 + s.angle;
        } else {
            platform::log::error(where + ": track segment " + std::to_string(i) + " ('" + s.kind +
                                 "') is neither a straight with a length nor an arc with a radius and an angle; skipped");
        }
    }
    line.length = travelled;
    line.closingGap = glm::length(at - start);
    // A closed loop: the last point is the first again.
    if (line.points.size() > 1 && line.closingGap < spacing * 0.5f) line.points.pop_back();
    return line;
}

}  // namespace vehicle
