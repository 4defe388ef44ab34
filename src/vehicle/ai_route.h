#pragma once
// The computer drivers' route and brake zones.
//
// `Trelk_AIWaypointsContainer`: one per level. Its waypoints are objects in driving order
// along the racing line. They are either listed by name in data ("waypoints") or, when the
// list is empty, taken from the container's own children in their order (what the track
// builder makes). A computer driver heads for waypoint `currentWaypoint` and, past the last,
// wraps to 0.
//
// `Trelk_AIBrakeZone`: on a trigger volume before a corner; `targetSpeed` (km/h) is the speed
// a car should have slowed to inside it. `radius` (m, 0 when not known) is the bend's tightest
// radius and `bend` the bend itself from where the zone ends to where the bend does (points in
// the zone's own frame, each with the bend's radius there), so that each driver can work out
// its own car's speed through it.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace vehicle {

class Trelk_AIWaypointsContainer : public platform::Component {
public:
    std::vector<platform::GameObject*> waypoints;

    void fields(platform::FieldVisitor& v) override;
    void load() override;

    int count() const { return int(waypoints.size()); }
    // The waypoint at `index` wrapped into the route (so -1 is the last); null on an empty
    // route.
    platform::GameObject* waypoint(int index) const;
    // Its world position; the container's own position when there is no such waypoint.
    platform::Vec3 position(int index) const;
    // Takes the container's children, in order, as the route.
    void collectChildren();
};

class Trelk_AIBrakeZone : public platform::Component {
public:
    float targetSpeed = 0.0f;  // km/h
    float radius = 0.0f;       // m

    struct BendPoint {
        platform::Vec3 position{0.0f};  // in the zone's frame
        float radius = 0.0f;            // m
    };
    std::vector<BendPoint> bend;

    void fields(platform::FieldVisitor& v) override;
};

// The fastest speed, km/h, at which a car holds a corner of `radius` metres with tyre grip
// `grip` (the friction coefficient): v = sqrt(grip * g * radius), times `margin` (below 1 to
// keep something in hand). A radius or grip of zero or less gives 0.
float cornerSpeedKmh(float radius, float grip, float margin);

}  // namespace vehicle
