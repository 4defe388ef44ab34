#include "vehicle/ai_corner_plan.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/transform.h"
#include "vehicle/ai_route.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

namespace {

constexpr float kGravity = 9.81f;
// A waypoint turning less than this (m of radius) is taken as straight.
constexpr float kStraight = 5000.0f;
// How much further than its stopping distance the driver looks.
constexpr float kLookBeyond = 60.0f;

// The radius of the circle through three points, on the level; kStraight when they line up.
float circleRadius(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c) {
    const glm::vec2 p(a.x, a.z), q(b.x, b.z), r(c.x, c.z);
    const float ab = glm::length(q - p), bc = glm::length(r - q), ca = glm::length(p - r);
    const glm::vec2 u = q - p, v = r - p;
    const float twiceArea = std::abs(u.x * v.y - u.y * v.x);
    if (twiceArea < 1e-3f) return kStraight;
    return std::min(kStraight, ab * bc * ca / (2.0f * twiceArea));
}

float distanceToSegment(platform::Vec3 p, platform::Vec3 a, platform::Vec3 b) {
    const platform::Vec3 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

// Where a zone's bend is tightest: the far end of its box (the builder ends a zone at the apex,
// or sooner in a long bend), or the zone's own position without a box.
platform::Vec3 zoneCorner(const Trelk_AIBrakeZone& zone) {
    const platform::Transform& t = zone.transform();
    if (const auto* box = zone.gameObject().getComponent<platform::BoxCollider>())
        return t.transformPoint(box->center + platform::Vec3(0.0f, 0.0f, box->size.z * 0.5f));
    return t.position();
}

}  // namespace

CarHandling handlingOf(const Trelk_CarControllerV3& car) {
    CarHandling h;
    // The tyre's own sideways grip: the wheel's curve carries the traction assist's and the
    // handbrake's factors of the last step (the handbrake holds the car on the grid).
    auto sidewaysPeak = [](const Trelk_WheelCollider* w) {
        if (!w || !w->wheelCollider()) return 1.0f;
        const float factor = w->tractionHelpedSidewaysStiffness * (w->_isHandBrake ? w->handbrakeSidewaysGrip : 1.0f);
        const float peak = w->wheelCollider()->sidewaysCurve().peak();
        return factor > 1e-3f ? peak / factor : peak;
    };
    auto forwardPeak = [](const Trelk_WheelCollider* w) {
        return w && w->wheelCollider() ? w->wheelCollider()->forwardCurve().peak() : 1.0f;
    };
    const float front = 0.5f * (sidewaysPeak(car.FrontLeftWheelCollider) + sidewaysPeak(car.FrontRightWheelCollider));
    const float rear = 0.5f * (sidewaysPeak(car.RearLeftWheelCollider) + sidewaysPeak(car.RearRightWheelCollider));
    h.lateralGrip = std::min(front, rear);

    // The brake gives its full torque on each front wheel and half of it on each rear wheel.
    auto brakeForce = [&](const Trelk_WheelCollider* w, float share) {
        const float r = w ? w->radius() : 0.0f;
        return r > 0.0f ? car.brake * share / r : 0.0f;
    };
    const float force = brakeForce(car.FrontLeftWheelCollider, 1.0f) + brakeForce(car.FrontRightWheelCollider, 1.0f) +
                        brakeForce(car.RearLeftWheelCollider, 0.5f) + brakeForce(car.RearRightWheelCollider, 0.5f);
    const float tyres = 0.25f * kGravity *
                        (forwardPeak(car.FrontLeftWheelCollider) + forwardPeak(car.FrontRightWheelCollider) +
                         forwardPeak(car.RearLeftWheelCollider) + forwardPeak(car.RearRightWheelCollider));
    const float mass = car.rigid ? car.rigid->mass : 0.0f;
    h.brakeDeceleration = mass > 0.0f && force > 0.0f ? std::min(force / mass, tyres) : tyres;
    return h;
}

float CornerPlan::cornerSpeedKmh(float radius, const CarHandling& car, const DriverMargins& margins) {
    if (radius <= 0.0f) return 0.0f;
    return std::sqrt(std::max(0.0f, car.lateralGrip * margins.cornerGrip) * kGravity * radius) * 3.6f;
}

float CornerPlan::zoneSpeedKmh(const Trelk_AIBrakeZone& zone, const CarHandling& car, const DriverMargins& margins) const {
    return zone.radius > 0.0f ? cornerSpeedKmh(zone.radius, car, margins) : zone.targetSpeed;
}

void CornerPlan::build(const Trelk_AIWaypointsContainer& route, const std::vector<Trelk_AIBrakeZone*>& zones) {
    const int n = route.count();
    legs_.assign(size_t(n), {});
    legLength_.assign(size_t(n), 0.0f);
    waypoints_.clear();
    for (int i = 0; i < n; ++i) waypoints_.push_back(route.position(i));
    built_ = true;
    if (n < 2) return;
    for (int i = 0; i < n; ++i) legLength_[size_t(i)] = glm::length(waypoints_[size_t(i)] - waypoints_[size_t((i + n - 1) % n)]);
    // A route from a start to a finish: its way back from the last waypoint to the first is no
    // road, far longer than any leg of the route.
    float longest = 0.0f;
    for (int i = 1; i < n; ++i) longest = std::max(longest, legLength_[size_t(i)]);
    const bool open = legLength_[0] > 2.5f * longest;
    // Quick bends between zones: the circle through each waypoint and its neighbours.
    if (n >= 3)
        for (int i = open ? 1 : 0; i < (open ? n - 1 : n); ++i) {
            const float r = circleRadius(waypoints_[size_t((i + n - 1) % n)], waypoints_[size_t(i)], waypoints_[size_t((i + 1) % n)]);
            if (r < kStraight) legs_[size_t(i)].push_back({waypoints_[size_t(i)], r, 0.0f});
        }
    // Each zone's bend, from where its box ends to where the bend does, on the legs it lies on.
    auto onLeg = [&](platform::Vec3 at) {
        int best = 0;
        float bestDistance = kNoLimit;
        for (int i = open ? 1 : 0; i < n; ++i) {
            const float d = distanceToSegment(at, waypoints_[size_t((i + n - 1) % n)], waypoints_[size_t(i)]);
            if (d < bestDistance) bestDistance = d, best = i;
        }
        return best;
    };
    for (const Trelk_AIBrakeZone* zone : zones) {
        if (!zone) continue;
        const platform::Vec3 end = zoneCorner(*zone);
        legs_[size_t(onLeg(end))].push_back({end, zone->radius, zone->targetSpeed});
        for (const auto& point : zone->bend) {
            const platform::Vec3 at = zone->transform().transformPoint(point.position);
            legs_[size_t(onLeg(at))].push_back({at, point.radius, zone->targetSpeed});
        }
    }
}

float CornerPlan::speedLimit(platform::Vec3 position, platform::Vec3 forward, int currentWaypoint, float speedKmh,
                             const CarHandling& car, const DriverMargins& margins) const {
    const int n = int(legs_.size());
    if (n == 0) return kNoLimit;
    const float v = std::max(0.0f, speedKmh) / 3.6f;
    const float deceleration = std::max(0.5f, car.brakeDeceleration * margins.braking);
    const float reaction = v * margins.reactionSeconds;
    const float reach = v * v / (2.0f * deceleration) + reaction + kLookBeyond;
    float limit = kNoLimit;
    float ahead = 0.0f;  // m along the route to the end of the leg looked at
    for (int k = -1; k < n; ++k) {
        const int leg = ((currentWaypoint + k) % n + n) % n;
        for (const Corner& c : legs_[size_t(leg)]) {
            const platform::Vec3 to = c.position - position;
            if (k <= 0 && glm::dot(to, forward) < 0.0f) continue;  // already passed
            const float corner = (c.radius > 0.0f ? cornerSpeedKmh(c.radius, car, margins) : c.speedKmh) / 3.6f;
            const float room = std::max(0.0f, glm::length(to) - reaction);
            limit = std::min(limit, std::sqrt(corner * corner + 2.0f * deceleration * room) * 3.6f);
        }
        if (k < 0) continue;
        ahead += k == 0 ? glm::length(waypoints_[size_t(leg)] - position) : legLength_[size_t(leg)];
        if (ahead > reach) break;
    }
    return limit;
}

}  // namespace vehicle
