#pragma once
// How fast the computer driver may go where it is, for the car it drives.
//
// `CarHandling` is what the driver knows of its car: the lateral acceleration its tyres hold
// in a bend and the deceleration its brakes and tyres give, both read from the car's data
// (the tyres' friction curves, the brake torque, the wheels and the mass). A car with more
// grip is driven through a bend faster, one with better brakes brakes later.
//
// `CornerPlan` holds the route's corners: every brake zone (its bend's radius, where the bend
// is tightest) and every waypoint that turns (the circle through it and its neighbours, for
// the quick bends that have no zone). `speedLimit` is the fastest the car may go now and
// still slow down to each corner ahead on the route: sqrt(v_corner^2 + 2 a d), the lowest of
// them, looking as far ahead as the car needs to stop from its speed.
#include <limits>
#include <vector>

#include "platform/math.h"

namespace vehicle {

class Trelk_AIBrakeZone;
class Trelk_AIWaypointsContainer;
class Trelk_CarControllerV3;

struct CarHandling {
    float lateralGrip = 1.0f;        // g: the weaker axle's sideways tyre peak
    float brakeDeceleration = 8.0f;  // m/s^2: the brakes' or the tyres' limit, the lower
};

// Read from the car's wheels, brake and body as they are now.
CarHandling handlingOf(const Trelk_CarControllerV3& car);

// The share of its car the driver uses: of the tyres' lateral grip in a bend, of the
// deceleration when it brakes for one, and the time it allows before the brake bites.
struct DriverMargins {
    float cornerGrip = 0.65f;
    float braking = 0.75f;
    float reactionSeconds = 0.15f;
};

class CornerPlan {
public:
    static constexpr float kNoLimit = std::numeric_limits<float>::infinity();

    // Reads the route's waypoints and the scene's brake zones, as they are now.
    void build(const Trelk_AIWaypointsContainer& route, const std::vector<Trelk_AIBrakeZone*>& zones);
    bool built() const { return built_; }

    // km/h through a bend of `radius` m for this car; a zone without a radius keeps its own
    // target speed.
    static float cornerSpeedKmh(float radius, const CarHandling& car, const DriverMargins& margins);
    float zoneSpeedKmh(const Trelk_AIBrakeZone& zone, const CarHandling& car, const DriverMargins& margins) const;

    // km/h the car at `position`, heading `forward` at `speedKmh` towards waypoint
    // `currentWaypoint`, may go now; kNoLimit with no corner in reach.
    float speedLimit(platform::Vec3 position, platform::Vec3 forward, int currentWaypoint, float speedKmh, const CarHandling& car,
                     const DriverMargins& margins) const;

private:
    struct Corner {
        platform::Vec3 position{0.0f};  // where the bend is tightest (a zone's far end)
        float radius = 0.0f;            // m; 0: `speedKmh` as it stands
        float speedKmh = 0.0f;
    };
    bool built_ = false;
    std::vector<platform::Vec3> waypoints_;
    std::vector<std::vector<Corner>> legs_;  // per waypoint: the corners on the leg that ends there
    std::vector<float> legLength_;           // m from the waypoint before
};

}  // namespace vehicle
