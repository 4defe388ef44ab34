#include "vehicle/test_driving/scripted_driver.h"

#include <algorithm>
#include <cmath>

#include "vehicle/car_math.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

// The fastest speed (km/h) that lets the car take every bend within its braking reach.
float ScriptedDriver::cornerSpeed(int from, float currentSpeed) const {
    const auto& points = track->line().points;
    const int n = int(points.size());
    const float v = currentSpeed / 3.6f;
    const float reach = v * v / (2.0f * braking) + 30.0f;
    float best = speedLimit / 3.6f;
    const float start = points[size_t(from)].distance;
    for (int k = 0; k < n; ++k) {
        const TrackPoint& p = points[size_t((from + k) % n)];
        float ahead = p.distance - start;
        if (ahead < 0.0f) ahead += track->line().length;
        if (ahead > reach) break;
        const float radius = std::abs(p.curvature) > 1e-5f ? 1.0f / std::abs(p.curvature) : 1e9f;
        const float bend = std::min(std::sqrt(lateralGrip * radius), yawRateLimit * radius);
        best = std::min(best, std::sqrt(bend * bend + 2.0f * braking * std::max(ahead - 5.0f, 0.0f)));
    }
    return best * 3.6f;
}

void ScriptedDriver::inputStep(Trelk_CarControllerV3& c) {
    if (!track || track->line().points.size() < 3) return;
    const auto& points = track->line().points;
    const int n = int(points.size());
    const platform::Vec3 position = c.transform().position();
    const int previous = point_;
    point_ = track->nearestPoint(position, point_);
    // A lap is the line's end passed after its middle: the start, behind the first point, is not one.
    if (std::abs(point_ - n / 2) < n / 8) halfway_ = true;
    if (halfway_ && previous > 3 * n / 4 && point_ < n / 4) {
        ++laps_;
        halfway_ = false;
    }

    // Steering from the front axle: the line's own bend, plus the heading error, plus a pull
    // back onto the line that softens with speed (the Stanley method).
    const float v = c.speed / 3.6f;
    const platform::Vec3 forward = c.transform().forward();
    const platform::Vec3 front = position + forward * (wheelbase * 0.5f);
    const int at = track->nearestPoint(front, point_);
    const TrackPoint& line = points[size_t(at)];
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float headingError = glm::radians(std::remainder(line.heading - heading, 360.0f));
    const float crossTrack = glm::dot(front - line.position, headingDirection(line.heading + 90.0f));
    const float bend = std::atan(wheelbase * line.curvature);
    const float pull = -std::atan(lineGain * crossTrack / (v + 2.0f));
    const float wheelAngle = glm::degrees(bend + headingError + pull);
    c.steerInput = c.steerAngle > 0.0f ? std::clamp(wheelAngle / c.steerAngle, -1.0f, 1.0f) : 0.0f;

    target_ = cornerSpeed(point_, c.speed);
    const float over = c.speed - target_;
    if (over > 2.0f) {
        c.gasInput = 0.0f;
        c.brakeInput = std::clamp(over / 15.0f, 0.1f, 0.8f);  // a full pedal at a standstill would mean reverse
    } else {
        c.brakeInput = 0.0f;
        // In a bend the tyres' grip goes to holding the line: feed the throttle by what is left.
        const float lateral = v * v * std::abs(line.curvature) / lateralGrip;
        c.gasInput = std::min(clamp01(0.4f - over / 5.0f), clamp01(1.3f - 1.2f * lateral));
    }
    c.handbrakeInput = 0.0f;
}

}  // namespace vehicle
