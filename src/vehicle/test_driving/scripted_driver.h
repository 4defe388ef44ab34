#pragma once
// A simple driver for test runs: it follows a test track's centre line, steering by the
// line's bend, its heading error and its distance off the line, and keeping to the speed the
// line's curvature allows (and what it can brake down to for the bends ahead). It is the car's driving inputs, so the controller
// calls it from its own input step.
#include <vector>

#include "platform/component.h"
#include "vehicle/car_hooks.h"

namespace vehicle {

class TestTrack;

class ScriptedDriver : public platform::Component, public CarInputSource {
public:
    TestTrack* track = nullptr;
    float lateralGrip = 6.5f;           // m/s^2 it dares in a bend
    float braking = 5.5f;               // m/s^2 it plans to brake with
    float yawRateLimit = 100.0f;        // rad/s the car may turn at (the player's car is held to 0.5)
    float lineGain = 1.5f;              // how hard it steers back onto the line
    float wheelbase = 2.7f;             // m
    float speedLimit = 1000.0f;         // km/h, an extra cap

    void inputStep(Trelk_CarControllerV3& controller) override;

    // Progress: the centre-line point nearest to the car, and completed laps.
    int currentPoint() const { return point_; }
    int laps() const { return laps_; }
    float targetSpeed() const { return target_; }  // km/h

private:
    void planSpeeds();
    std::vector<float> plannedSpeed_;   // m/s at each centre-line point
    int point_ = -1;
    int laps_ = 0;
    bool halfway_ = false;
    float target_ = 0.0f;
};

}  // namespace vehicle
