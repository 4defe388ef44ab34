// The computer driver: its rays, brake zones, speed limit, route, start gating, stuck
// recovery and what it does without a route or a navigation surface.
#include <cmath>
#include <string>

#include "ai_driver_fixture.h"
#include "platform/engine.h"
#include "platform/navigation/navigation_service.h"
#include "vehicle/race_start_signal.h"

namespace vehicle_test {
namespace {

using platform::Vec3;

// Obstacles on the rays, and what the driver makes of them.
TEST_F(AiDriverTest, RaysSteerAwayFromWallsAndOverruleTheRouteWhenStrong) {
    struct Wall {
        float degrees;
        float distance;
    };
    struct Case {
        const char* what;
        std::vector<Wall> walls;
        float rayInput;
        bool ignoreRoute;
    };
    const Case cases[] = {
        {"nothing near", {}, 0.0f, false},
        // (a few centimetres further than the round figure, so the car's own settling on
        // its springs cannot tip |rayInput| over 0.5)
        {"wall 10 m ahead on the tight right ray", {{7.0f, 10.05f}}, -0.5f, false},
        {"obstacle 1.5 m off the right side", {{90.0f, 1.52f}}, -0.5f, false},
        {"tight and wide right at half length", {{7.0f, 10.0f}, {25.0f, 10.0f}}, -0.75f, true},
        {"the same on the left", {{-7.0f, 10.0f}, {-25.0f, 10.0f}}, 0.75f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_.reset();
        addSurface();
        // The route lies ahead to the right: followed, it would steer right.
        addRoute({Vec3(60, 0, 60), Vec3(120, 0, 120)});
        for (const Wall& w : c.walls) addWallOnRay(w.degrees, w.distance);
        auto& d = placeDriven();
        settle(1.0);
        d.navigation();  // gives the navigator its destination
        step(3);         // the navigator plans its way there
        d.rays();
        EXPECT_NEAR(d.rayInput, c.rayInput, 0.02f);
        EXPECT_EQ(d.raycasting, !c.walls.empty());
        EXPECT_EQ(d.ignoreWaypointNow, c.ignoreRoute);
        d.navigation();
        if (c.ignoreRoute) EXPECT_FLOAT_EQ(d.steerInput, d.rayInput);
        else EXPECT_GT(d.steerInput, d.rayInput + 0.3f) << "the route adds its right turn";
    }
}

// The driver looks along its rays every glanceSeconds of game time, whatever the physics
// step, and steers by its last look in between: a wall taken away is still avoided until the
// next glance.
TEST_F(AiDriverTest, TheRaysAreCastEveryGlanceWhateverThePhysicsStep) {
    for (const double physicsStep : {0.01, 0.02}) {
        SCOPED_TRACE("step " + std::to_string(physicsStep));
        game_.reset();
        settings().fixedTimeStep = float(physicsStep);
        addSurface();
        addRoute({Vec3(0, 0, 60), Vec3(0, 0, 120)});
        platform::GameObject& wall = addWallOnRay(7.0f, 10.05f);
        auto& d = placeDriven();
        settle(1.0);
        d.startRace();
        step();  // the first driving step looks
        ASSERT_NEAR(d.rayInput, -0.5f, 0.02f);
        wall.setActive(false);
        const int glance = int(std::lround(d.glanceSeconds / physicsStep));
        for (int i = 1; i < glance; ++i) {
            step();
            EXPECT_NEAR(d.rayInput, -0.5f, 0.02f) << "looked again after " << i << " step(s)";
        }
        step();
        EXPECT_EQ(d.rayInput, 0.0f) << "no look after " << glance << " step(s)";
    }
}

TEST_F(AiDriverTest, ThrottleAndBrakeFollowSpeedZoneAndLimit) {
    addSurface();
    addRoute({Vec3(0, 0, 200), Vec3(0, 0, 400)});
    auto& d = placeDriven();
    settle(1.0);
    auto& car = *controller;

    // In a 20 km/h brake zone at 30 km/h: half brake, no throttle.
    d.inBrakeZone = true;
    d.maximumSpeedInBrakeZone = 20.0f;
    car.speed = 30.0f;
    d.navigation();
    d.torqueCommands();
    EXPECT_FLOAT_EQ(car.brakeInput, 0.5f);
    EXPECT_FLOAT_EQ(car.gasInput, 0.0f);
    // Outside it, below 25 km/h and going straight: no brake, full throttle below 10 km/h.
    d.inBrakeZone = false;
    car.speed = 8.0f;
    d.navigation();
    d.torqueCommands();
    EXPECT_FLOAT_EQ(car.brakeInput, 0.0f);
    EXPECT_FLOAT_EQ(car.gasInput, 1.0f);

    // Keeping to 60 km/h: the throttle's factor at each speed.
    struct Limit {
        float maximum, speed, factor;
    };
    for (const Limit& l : {Limit{60, 54, 1.0f}, Limit{60, 57, 0.5f}, Limit{60, 60, 0.0f}, Limit{60, 70, 0.0f}, Limit{0, 0, 0.0f}}) {
        SCOPED_TRACE(std::to_string(l.speed) + " km/h under " + std::to_string(l.maximum));
        d.limitSpeed = true;
        d.maximumSpeed = l.maximum;
        d.gasInput = 1.0f;
        car.speed = l.speed;
        d.torqueCommands();
        EXPECT_NEAR(car.gasInput, l.factor, 1e-4f);
    }
}

TEST_F(AiDriverTest, BrakeZoneVolumesSetTheZoneSpeed) {
    addSurface();
    addRoute({Vec3(0, 0, 200)});
    auto& zone = game().engine().scene().createObject("Zone");
    zone.transform().setPosition(kCarAt + Vec3(0, 1, 0));
    auto box = std::make_unique<platform::BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(10, 4, 10);
    zone.attach(std::move(box));
    zone.addComponent<vehicle::Trelk_AIBrakeZone>().targetSpeed = 35.0f;
    auto& d = placeDriven();
    step(5);
    EXPECT_TRUE(d.inBrakeZone);
    EXPECT_FLOAT_EQ(d.maximumSpeedInBrakeZone, 35.0f);
    car->transform().setPosition(kCarAt + Vec3(0, 0.05f, 40));
    step(5);
    EXPECT_FALSE(d.inBrakeZone);
    EXPECT_FLOAT_EQ(d.maximumSpeedInBrakeZone, 0.0f);
}

TEST_F(AiDriverTest, PassingTheLastWaypointWrapsToTheFirstAndCountsALap) {
    addSurface();
    std::vector<Vec3> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(Vec3(0, 0, 100.0f + 50.0f * float(i)));
    ten.back() = Vec3(0, 0, 30);  // the tenth, within reach
    addRoute(ten);
    auto& d = placeDriven();
    settle(0.5);
    d.currentWaypoint = 9;
    d.navigation();
    EXPECT_EQ(d.currentWaypoint, 0);
    EXPECT_EQ(d.lap, 1);
    EXPECT_EQ(d.totalWaypointPassed, 1);
    d.navigation();  // waypoint 0 is 100 m away: not reached
    EXPECT_EQ(d.currentWaypoint, 0);
    EXPECT_EQ(d.lap, 1);
}

TEST_F(AiDriverTest, HeldOnTheGridUntilTheStartSignalThenReleasedTogether) {
    addSurface();
    addRoute({Vec3(0, 0, 200), Vec3(0, 0, 400)});
    auto& first = placeDriven();
    auto* firstCar = controller;
    place({.car = "Gameplay Cars\\Camaro", .position = kCarAt + Vec3(6, 0, 0),
           .beforeLoad = [](platform::GameObject& c) { c.addComponent<vehicle::Trelk_AICarController>(); }});
    auto& second = *car->getComponent<vehicle::Trelk_AICarController>();
    auto* secondCar = controller;
    EXPECT_TRUE(firstCar->AIController);

    // Whatever the throttle says, the handbrake holds them.
    for (int i = 0; i < 200; ++i) {
        firstCar->gasInput = secondCar->gasInput = 1.0f;
        step();
    }
    EXPECT_LT(firstCar->speed, 1.0f);
    EXPECT_LT(secondCar->speed, 1.0f);
    EXPECT_FLOAT_EQ(firstCar->handbrakeInput, 1.0f);
    EXPECT_FALSE(first._startRace);

    vehicle::RaceStartSignal::raise();
    EXPECT_TRUE(first._startRace && second._startRace);
    EXPECT_FLOAT_EQ(firstCar->handbrakeInput, 0.0f);
    EXPECT_FLOAT_EQ(secondCar->handbrakeInput, 0.0f);
    step(200);
    EXPECT_GT(firstCar->speed, 20.0f);
    EXPECT_GT(secondCar->speed, 20.0f);
}

TEST_F(AiDriverTest, OnThePlayersCarItDrivesAtOnce) {
    addSurface();
    addRoute({Vec3(0, 0, 200), Vec3(0, 0, 400)});
    auto& d = placeDriven("Player");
    EXPECT_TRUE(d._startRace);
    EXPECT_FLOAT_EQ(controller->handbrakeInput, 0.0f);
    step(200);
    EXPECT_GT(controller->speed, 20.0f);
}

TEST_F(AiDriverTest, GoneDriverLeavesTheStartSignal) {
    addSurface();
    addRoute({Vec3(0, 0, 200)});
    const size_t before = vehicle::RaceStartSignal::event().size();
    placeDriven();
    EXPECT_EQ(vehicle::RaceStartSignal::event().size(), before + 1);
    game_.reset();
    EXPECT_EQ(vehicle::RaceStartSignal::event().size(), before);
}

// A car nosed against a wall: it backs up once it has been stuck for 4 s, and drives on at
// 25 km/h in reverse or when it has been stuck 6 s in all; then the timer starts again.
TEST_F(AiDriverTest, StuckAgainstAWallItBacksUpAndDrivesOnAgain) {
    addSurface();
    addRoute({Vec3(0, 0, 200), Vec3(0, 0, 400)});
    addBlock(Vec3(0, 1, 4.0f), Vec3(12, 2, 1));  // just in front of the bumper
    auto& d = placeDriven("Player");
    float stuckWhenReversing = -1.0f, stuckWhenForward = -1.0f, reverseTop = 0.0f;
    double reversedAt = -1.0, forwardAt = -1.0;
    for (int i = 0; i < 2000 && forwardAt < 0; ++i) {
        const float stuckBefore = d.resetTime;
        const int before = controller->direction;
        step();
        const double t = game().engine().time().fixedTime;
        if (before == 1 && controller->direction == -1) {
            reversedAt = t;
            stuckWhenReversing = d.resetTime;
        }
        if (controller->direction == -1) reverseTop = std::max(reverseTop, controller->speed);
        if (before == -1 && controller->direction == 1) {
            forwardAt = t;
            stuckWhenForward = stuckBefore + float(stepSeconds());
        }
    }
    ASSERT_GE(reversedAt, 0.0) << "never backed up";
    ASSERT_GE(forwardAt, 0.0) << "never drove on";
    // The timer counts whole physics steps: each mark lies within one step past its time.
    const float oneStep = float(stepSeconds()) + 0.001f;
    EXPECT_NEAR(stuckWhenReversing, 4.0f, oneStep);
    if (reverseTop < 25.0f) EXPECT_NEAR(stuckWhenForward, 6.0f, oneStep);
    else EXPECT_LT(stuckWhenForward, 6.0f);
    EXPECT_LE(forwardAt - reversedAt, 2.0 + oneStep);
    EXPECT_FLOAT_EQ(d.resetTime, 0.0f);
    EXPECT_GT(car->transform().position().z, kCarAt.z - 30.0f);
}

// Boxed in all round: backing up cannot free it, so each attempt turns the other way.
TEST_F(AiDriverTest, StillStuckAfterBackingUpItTriesTheOtherWay) {
    addSurface();
    addRoute({Vec3(0, 0, 200), Vec3(0, 0, 400)});
    addBlock(Vec3(0, 1, 4.0f), Vec3(12, 2, 1));
    addBlock(Vec3(0, 1, -4.5f), Vec3(12, 2, 1));
    addBlock(Vec3(-3.0f, 1, 0), Vec3(1, 2, 9));
    addBlock(Vec3(3.0f, 1, 0), Vec3(1, 2, 9));
    auto& d = placeDriven("Player");
    std::vector<float> turns;
    for (int i = 0; i < 3000 && turns.size() < 3; ++i) {
        const int before = controller->direction;
        step();
        if (before == -1 && controller->direction == 1) turns.push_back(d.recoverySteer());
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_NE(turns[0], 0.0f);
    EXPECT_EQ(turns[1], -turns[0]);
    EXPECT_EQ(turns[2], turns[0]);
}

TEST_F(AiDriverTest, WithoutARouteOrSurfaceTheCarIsHeldWithOneLogLine) {
    struct Case {
        const char* what;
        bool surface;
        bool route;
        bool emptyRoute;
        const char* line;
    };
    const Case cases[] = {
        {"no route", true, false, false, "Waypoints Container Couldn't Found!"},
        {"a route without waypoints", true, false, true, "Waypoints Container Doesn't Have Any Waypoints!"},
        {"no navigation surface", false, true, false, "No navigation mesh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game_.reset();
        logged = 0;
        if (c.surface) addSurface();
        if (c.route) addRoute({Vec3(0, 0, 200)});
        if (c.emptyRoute) addRoute({});
        countLog(c.line);
        auto& d = placeDriven("Player");
        for (int i = 0; i < 300; ++i) {
            controller->gasInput = 1.0f;
            step();
        }
        EXPECT_EQ(logged, 1);
        EXPECT_FLOAT_EQ(controller->handbrakeInput, 1.0f);
        EXPECT_LT(controller->speed, 1.0f);
        (void)d;
    }
}

}  // namespace
}  // namespace vehicle_test
