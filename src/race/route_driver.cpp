/*
 * Steers a car round a closed route and sets its gas and brake. plan() copies the waypoints and
 * gives each a speed in m/s, first from the bend there, then lowered so that the next one can be
 * met by braking. Each inputStep moves next_ past waypoints already dealt with, steers at a point
 * further along, and compares the car's speed in km/h with the plan. points_, planned_ and next_
 * carry over between steps.
 */
#include "race/route_driver.h"

#include <algorithm>
#include <cmath>

#include "vehicle/ai_route.h"
#include "vehicle/trelk_car_controller.h"

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The radius of the circle through three points on the ground; very large when straight.
float radiusThrough(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c) {
    // Height is dropped, so a climb does not count as a bend. cross is twice the triangle's area,
    // which turns abc / (4 * area) into the form below: (0,0), (10,0), (10,10) give 10 * 10 *
    // 14.14 / 200, about 7.07 m. Points in line or coinciding would divide by zero and count as
    // straight.
    const platform::Vec2 p(a.x, a.z), q(b.x, b.z), r(c.x, c.z);
    const float ab = glm::length(q - p), bc = glm::length(r - q), ca = glm::length(p - r);
    const float cross = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    if (cross < 1e-4f) return 1e6f;
    return ab * bc * ca / (2.0f * cross);
}

}  // namespace

void RouteDriver::plan() {
    points_.clear();
    for (int i = 0; i < route->count(); ++i) points_.push_back(route->position(i));
    const int n = int(points_.size());
    planned_.assign(size_t(n), speedLimit / 3.6f);
    // A bend needs three points; a shorter route keeps the plain speed limit everywhere.
    if (n < 3) return;
    for (int i = 0; i < n; ++i) {
        const float radius = radiusThrough(points_[size_t((i + n - 1) % n)], points_[size_t(i)], points_[size_t((i + 1) % n)]);
        // From v * v / radius = grip: a 40 m bend at 6.5 m/s^2 allows about 16.1 m/s, or 58 km/h.
        planned_[size_t(i)] = std::min({planned_[size_t(i)], std::sqrt(lateralGrip * radius), yawRateLimit * radius});
    }
    // Carried backwards round the route twice, so every bend sees the braking it needs.
    for (int k = 2 * n - 2; k >= 0; --k) {
        // One pass would miss the seam, where a slow waypoint 0 must still slow the last waypoints
        // before it.
        const size_t i = size_t(k % n), next = size_t((k + 1) % n);
        const float gap = glm::length(points_[next] - points_[i]);
        // The speed from which braking over the gap ends at the next one's speed: 10 m/s after 20
        // m at 5 m/s^2 allows sqrt(300), about 17.3 m/s.
        planned_[i] = std::min(planned_[i], std::sqrt(planned_[next] * planned_[next] + 2.0f * braking * gap));
    }
}

void RouteDriver::inputStep(vehicle::Trelk_CarControllerV3& c) {
    if (!route) return;
    // points_ starts empty, so the first step with a non-empty route plans it.
    if (int(points_.size()) != route->count()) plan();
    const int n = int(points_.size());
    if (n < 2) return;
    const platform::Vec3 position = c.transform().position();
    const platform::Vec3 forward = c.transform().forward();
    // The next waypoint: the first not yet reached or passed.
    for (int guard = 0; guard < n; ++guard) {
        const platform::Vec3 to = points_[size_t(next_)] - position;
        const bool reached = glm::length(platform::Vec2(to.x, to.z)) < 10.0f;
        // A waypoint missed by more than 10 m is still let go once it lies behind the car; the 25
        // m limit keeps far ones on the other side of the loop from being skipped. The guard ends
        // the search after one lap.
        const bool passed = glm::dot(to, forward) < 0.0f && glm::length(to) < 25.0f;
        if (!reached && !passed) break;
        next_ = (next_ + 1) % n;
    }
    // Pure pursuit of a point one look-ahead distance along the route.
    const float v = c.speed / 3.6f;
    const float lookAhead = std::clamp(v * 0.9f, 9.0f, 35.0f);
    platform::Vec3 aim = points_[size_t(next_)];
    // What remains of the look-ahead after reaching the next waypoint. With 18 m to look and the
    // waypoint 12 m off, 6 m remain, so on a 20 m segment the aim lies 0.3 of the way along. If
    // the waypoint is farther than the look-ahead, the aim stays on it.
    float left = lookAhead - glm::length(aim - position);
    for (int k = 0; left > 0 && k < n; ++k) {
        const platform::Vec3 from = points_[size_t((next_ + k) % n)], to = points_[size_t((next_ + k + 1) % n)];
        const float gap = glm::length(to - from);
        if (gap >= left) {
            aim = from + (to - from) * (left / std::max(gap, 1e-3f));
            break;
        }
        aim = to;
        left -= gap;
    }
    const platform::Vec3 local = c.transform().inverseTransformDirection(aim - position);
    const float distance = std::max(glm::length(platform::Vec2(local.x, local.z)), 1.0f);
    const float alpha = std::atan2(local.x, local.z);
    // The wheel angle whose arc passes through the aim: 30 degrees off at 18 m gives atan(0.15),
    // about 8.5 degrees. It is then scaled by the car's steerAngle into -1 to 1.
    const float wheelAngle = glm::degrees(std::atan(2.0f * wheelbase * std::sin(alpha) / distance));
    c.steerInput = c.steerAngle > 0.0f ? std::clamp(wheelAngle / c.steerAngle, -1.0f, 1.0f) : 0.0f;

    target_ = std::min(planned_[size_t(next_)], planned_[size_t((next_ + 1) % n)]) * 3.6f;
    const float over = c.speed - target_;
    if (over > 3.0f) {
        // Braking grows with the excess: 6 km/h over gives 0.4, and 12 or more gives 0.8.
        c.gasInput = 0.0f;
        c.brakeInput = std::clamp(over / 15.0f, 0.1f, 0.8f);
    } else {
        c.brakeInput = 0.0f;
        // Half gas at the target, full from 2.5 km/h below it, none from 2.5 above. The second
        // term eases off when the aim is more than 0.2 rad to the side and cuts the gas at 1.2
        // rad.
        c.gasInput = std::min(clamp01(0.5f - over / 5.0f), clamp01(1.2f - std::abs(alpha)));
    }
    c.handbrakeInput = 0.0f;
}
