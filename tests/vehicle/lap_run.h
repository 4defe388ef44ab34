/*
 * Runs one lap in a fresh headless game and returns its figures by value. The step and the
 * caller's preparation are applied first, then a drive session is started with a lap counter on
 * the car. Frames of 0.01 s follow until the counter reports a lap or the time is up. If the car
 * or session cannot be had, the test is marked failed and an empty result returns.
 */
#pragma once
// A car driven round the test loop by the scripted driver until it completes a lap.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "vehicle/car_hooks.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"

namespace {

// Counts laps by the check points the car reports, as the race's waypoint tracking will.
class LapCounter : public platform::Component, public vehicle::CarTrackHooks {
public:
    // A point counts when it is the one expected next. With four points, 0, 1, 2, 3, 0 makes one
    // lap, as the first 0 merely opens it; after 0, 1 a 3 is noted as out of order and 2 stays
    // expected. The name must end in a number, or stoi throws.
    void OnWaypointTrigger(platform::GameObject& point) override {
        const int index = std::stoi(point.name().substr(std::string("Track Point ").size()));
        if (index == next) {
            if (index == 0 && passed > 0) ++laps;
            ++passed;
            next = (index + 1) % total;
        } else {
            ++outOfOrder;
        }
    }
    void respwan() override { ++respawns; }
    int total = 0, next = 0, passed = 0, laps = 0, outOfOrder = 0, respawns = 0;
};

struct LapRun {
    int laps = 0;
    double lapTime = 0;
    float worstOffLine = 0;
    float topSpeed = 0;
    int outOfOrder = 0;
};

// prepare runs before the car is made (store values the car reads at start, say).
inline LapRun driveALap(const std::string& car, double maxSeconds, float physicsStep = 0.01f,
                        const std::function<void(platform::Engine&)>& prepare = {}) {
    testing_support::HeadlessGame game({.boot = false});
    // Set before the car is made, because a car applies the step as it loads.
    vehicle::Trelk_Settings::Instance(game.engine()).fixedTimeStep = physicsStep;
    if (prepare) prepare(game.engine());
    auto path = vehicle::resolveCarTemplate(game.engine(), car);
    EXPECT_TRUE(path) << car;
    if (!path) return {};
    LapCounter* counter = nullptr;
    auto session = vehicle::DriveSession::start(
        game.engine(), {.car = *path, .beforeLoad = [&](platform::GameObject& o) { counter = &o.addComponent<LapCounter>(); }});
    EXPECT_TRUE(session);
    if (!session) return {};
    // Must be known before the first point is reported, since the counter takes the next index
    // modulo it.
    counter->total = int(session->track().checkPoints().size());
    LapRun run;
    const double start = game.engine().time().time;
    while (counter->laps < 1 && game.engine().time().time - start < maxSeconds) {
        game.engine().frame(0.01);
        const auto& c = session->controller();
        run.topSpeed = std::max(run.topSpeed, c.speed);
        run.worstOffLine = std::max(run.worstOffLine, session->track().offLine(c.transform().position(), session->driver().currentPoint()));
    }
    run.laps = counter->laps;
    // Simulated time since the start, including the stretch to the first point. After a timeout it
    // is about maxSeconds, so laps has to be looked at first.
    run.lapTime = game.engine().time().time - start;
    run.outOfOrder = counter->outOfOrder;
    return run;
}

}  // namespace
