/*
 * Gives a test loop what computer drivers use, as children of the track object: waypoints, trigger
 * boxes that set a speed for the bends, and a strip mesh for navigation. All of it is derived from
 * the sampled points of track.line(), and a line of fewer than three points gets nothing.
 */
#include "app/ai_race_levels.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/scene.h"
#include "vehicle/ai_route.h"
#include "vehicle/test_driving/test_track.h"

namespace app {

namespace {

// Grip and margin of the loop's corner speeds; the deceleration a braking car manages.
constexpr float kGrip = 1.0f;
constexpr float kMargin = 0.85f;
constexpr float kBraking = 6.0f;      // m/s^2
constexpr float kFastest = 61.0f;     // m/s, 220 km/h

// One brake zone per bend: a box along the road from where a car at top speed must start
// braking to a little way into the bend.
void addBrakeZones(vehicle::TestTrack& track) {
    const auto& points = track.line().points;
    platform::Scene& scene = track.scene();
    int zones = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        // A bend starts where the curvature leaves zero; 1e-5 means that a radius above 100 km
        // counts as straight. A bend that follows another with no straight point between them gets
        // no zone of its own.
        const bool bendStarts = std::abs(points[i].curvature) > 1e-5f && std::abs(points[i - 1].curvature) <= 1e-5f;
        if (!bendStarts) continue;
        const float radius = 1.0f / std::abs(points[i].curvature);
        const float target = vehicle::cornerSpeedKmh(radius, kGrip, kMargin);
        const float v = target / 3.6f;
        // Braking distance, (v0^2 - v^2) / 2a: down to 25 m/s it is (3721 - 625) / 12 = 258 m. The
        // cap keeps the zone from reaching back beyond the start of the line.
        const float approach = std::min((kFastest * kFastest - v * v) / (2.0f * kBraking), points[i].distance);
        const float into = std::min(radius, 30.0f);
        const vehicle::TrackPoint& entry = points[i - 1];   // the last point of the straight before
        const platform::Vec3 along = vehicle::headingDirection(entry.heading);
        auto& zone = scene.createObject("Brake Zone " + std::to_string(zones++), &track.transform());
        // The box runs from approach metres before the entry to into metres after it, so its
        // centre is half the difference along the road: 258 and 30 put it 114 m before the bend.
        zone.transform().setPosition(entry.position + along * ((into - approach) * 0.5f) + platform::Vec3(0, 2, 0));
        zone.transform().setRotation(glm::angleAxis(glm::radians(entry.heading), platform::Vec3(0, 1, 0)));
        auto box = std::make_unique<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = platform::Vec3(track.width + 4.0f, 6.0f, approach + into);
        zone.attach(std::move(box));
        zone.addComponent<vehicle::Trelk_AIBrakeZone>().targetSpeed = target;
    }
}

}  // namespace

void addTestLoopRoute(vehicle::TestTrack& track) {
    const auto& points = track.line().points;
    if (points.size() < 3) return;
    platform::Scene& scene = track.scene();
    auto& route = scene.createObject("Route", &track.transform());
    float next = 0.0f;
    int index = 0;
    for (const auto& p : points) {
        // The tolerance lets a point that rounding left just short of the mark still count. The
        // mark moves on by 20 from its own value, not from the point's, so the error does not add
        // up: with points 3 m apart, 21 and then 42 are taken.
        if (p.distance + 1e-3f < next) continue;
        auto& waypoint = scene.createObject("Waypoint " + std::to_string(index++), &route.transform());
        waypoint.transform().setPosition(p.position);
        next += 20.0f;
    }
    route.addComponent<vehicle::Trelk_AIWaypointsContainer>().collectChildren();
    addBrakeZones(track);

    std::vector<platform::Vec3> strip;
    std::vector<uint32_t> triangles;
    const float half = track.width * 0.5f + 1.0f;
    // Round to the first point again, closing the loop.
    const size_t count = track.line().closingGap < 2.0f * track.spacing ? points.size() + 1 : points.size();
    for (size_t i = 0; i < count; ++i) {
        const auto& p = points[i % points.size()];
        const platform::Vec3 side = vehicle::headingDirection(p.heading + 90.0f) * half;
        strip.push_back(p.position - side);
        strip.push_back(p.position + side);
        if (i == 0) continue;
        // Two vertices per point, so i = 1 joins 0 and 1 to 2 and 3 with triangles 0, 2, 1 and 1,
        // 2, 3. Both wind the same way, which a change to the order must keep.
        const uint32_t a = uint32_t(2 * i - 2), b = a + 1, c = a + 2, d = a + 3;
        triangles.insert(triangles.end(), {a, c, b, b, c, d});
    }
    auto& road = scene.createObject("Road Surface", &track.transform());
    // The vertices are the line's own positions moved sideways, so the object sits unturned at the
    // origin and adds no offset.
    road.transform().setPosition(platform::Vec3(0.0f));
    road.transform().setRotation(platform::identityRotation());
    auto& surface = road.addComponent<platform::NavMeshSurface>();
    surface.setMesh(std::move(strip), std::move(triangles));
}

}  // namespace app
