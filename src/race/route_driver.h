#pragma once
// A computer driver for the race's levels: it follows the level's route (the waypoints of
// its `Trelk_AIWaypointsContainer`) by pure pursuit, at speeds planned once from the route's
// bends and what it can brake down to before each. It is the car's driving inputs, so the
// controller calls it from its own input step.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "vehicle/car_hooks.h"

namespace vehicle {
class Trelk_AIWaypointsContainer;
}

class RouteDriver : public platform::Component, public vehicle::CarInputSource {
public:
    vehicle::Trelk_AIWaypointsContainer* route = nullptr;
    float lateralGrip = 6.5f;      // m/s^2 it dares in a bend
    float braking = 5.0f;          // m/s^2 it plans to brake with
    float yawRateLimit = 100.0f;   // rad/s it lets the car turn at
    float wheelbase = 2.7f;        // m
    float speedLimit = 1000.0f;    // km/h, an extra cap

    void inputStep(vehicle::Trelk_CarControllerV3& controller) override;

    int nextWaypoint() const { return next_; }
    float targetSpeed() const { return target_; }  // km/h

private:
    void plan();
    std::vector<platform::Vec3> points_;
    std::vector<float> planned_;   // m/s at each waypoint
    int next_ = 0;
    float target_ = 0;
};
