/*
 * Settles a route at load, from the objects named in data or else the container's children, then
 * serves waypoints by an index that wraps at both ends.
 */
#include "vehicle/ai_route.h"

#include <cmath>

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"

namespace vehicle {

void Trelk_AIWaypointsContainer::fields(platform::FieldVisitor& v) {
    v.refs("waypoints", waypoints);
}

void Trelk_AIWaypointsContainer::load() {
    // Names in data that found no object are dropped, with a line, so the route stays drivable.
    size_t missing = 0;
    // Only a null entry reaches `++missing`, which is then nonzero, so the entry is both counted
    // and erased.
    std::erase_if(waypoints, [&](platform::GameObject* w) { return w == nullptr && ++missing; });
    if (missing > 0)
        platform::log::error("Trelk_AIWaypointsContainer on '" + name() + "': " + std::to_string(missing) +
                             " waypoint(s) name no object and are left out");
    // Tested after the erase, so a list whose names all failed also falls back to the children.
    if (waypoints.empty()) collectChildren();
}

void Trelk_AIWaypointsContainer::collectChildren() {
    waypoints.clear();
    for (auto* child : transform().children()) waypoints.push_back(&child->gameObject());
}

platform::GameObject* Trelk_AIWaypointsContainer::waypoint(int index) const {
    const int n = count();
    if (n == 0) return nullptr;
    // `%` keeps the sign, hence the second wrap: with n = 5, -1 gives 4 and 7 gives 2.
    return waypoints[size_t(((index % n) + n) % n)];
}

platform::Vec3 Trelk_AIWaypointsContainer::position(int index) const {
    auto* w = waypoint(index);
    return w ? w->transform().position() : transform().position();
}

void Trelk_AIBrakeZone::fields(platform::FieldVisitor& v) {
    v.field("targetSpeed", targetSpeed);
    v.field("radius", radius);
}

float cornerSpeedKmh(float radius, float grip, float margin) {
    constexpr float gravity = 9.81f;
    if (radius <= 0.0f || grip <= 0.0f) return 0.0f;
    // `margin` scales the speed, not the grip: 0.9 uses 81% of the grip.
    return std::sqrt(grip * gravity * radius) * 3.6f * margin;
}

}  // namespace vehicle
