#include "vehicle/test_driving/scripted_driver.h"

#include <algorithm>
#include <cmath>

#include "vehicle/car_math.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

// The fastest speed at each point of the line that still lets the car brake down for every
// bend after it: each bend's own limit, carried backwards round the loop at the planned
// braking (twice round, so the bends near the start see those at the end).
void ScriptedDriver::planSpeeds() {
    const auto& points = track->line().points;
    const int n = int(points.size());
    plannedSpeed_.assign(size_t(n), speedLimit / 3.6f);
    for (int i = 0; i < n; ++i) {
        const float curvature = std::abs(points[size_t(i)].curvature);
        if (curvature < 1e-5f) continue;
        const float radius = 1.0f / curvature;
        plannedSpeed_[size_t(i)] = std::min(plannedSpeed_[size_t(i)], std::min(std::sqrt(lateralGrip * radius), yawRateLimit * radius));
    }
    const float spacing = track->line().length / float(n);
    for (int k = 2 * n - 2; k >= 0; --k) {
        const size_t i = size_t(k % n), next = size_t((k + 1) % n);
        const float reachable = std::sqrt(plannedSpeed_[next] * plannedSpeed_[next] + 2.0f * braking * spacing);
        plannedSpeed_[i] = std::min(plannedSpeed_[i], reachable);
    }
}

void ScriptedDriver::inputStep(Trelk_CarControllerV3& c) {
    if (!track || track->line().points.size() < 3) return;
    const auto& points = track->line().points;
    const int n = int(points.size());
    if (int(plannedSpeed_.size()) != n) planSpeeds();
    const platform::Vec3 position = c.transform().position();
    const int previous = point_;
    point_ = track->nearestPoint(position, point_, 16);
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
    const int at = track->nearestPoint(front, point_, 16);
    const TrackPoint& line = points[size_t(at)];
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float headingError = glm::radians(std::remainder(line.heading - heading, 360.0f));
    const float crossTrack = glm::dot(front - line.position, headingDirection(line.heading + 90.0f));
    const float bend = std::atan(wheelbase * line.curvature);
    const float pull = -std::atan(lineGain * crossTrack / (v + 2.0f));
    const float wheelAngle = glm::degrees(bend + headingError + pull);
    c.steerInput = c.steerAngle > 0.0f ? std::clamp(wheelAngle / c.steerAngle, -1.0f, 1.0f) : 0.0f;

    // Aim a few metres ahead of the plan so the brakes come on in time.
    target_ = plannedSpeed_[size_t((point_ + 3) % n)] * 3.6f;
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
