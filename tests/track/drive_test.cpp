// A race car can drive the tracks: from the grid, along the racing line, on the road.
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/rigidbody.h"
#include "track/test_drive/track_drive.h"
#include "track/test_drive/track_driver.h"
#include "track_fixture.h"
#include "vehicle/trelk_car_controller.h"

namespace {

using namespace track_test;

// The parameter is a level's resource path, so each level is driven and reported as its own test.
class Drive : public ::testing::TestWithParam<std::string> {};

TEST_P(Drive, ACarDrivesAwayAlongTheRoadWithoutSnagging) {
    // No first scene is booted, because TrackDrive starts the level on this engine itself.
    testing_support::HeadlessGame game({.boot = false});
    auto session = track::TrackDrive::start(game.engine(), GetParam(), "Gameplay Cars\\Camaro");
    ASSERT_NE(session, nullptr);
    auto& physics = game.engine().service<platform::PhysicsService>();
    float worstOffLine = 0.0f, lastProgress = 0.0f;
    int offRoadSeconds = 0;
    for (int second = 1; second <= 40; ++second) {
        game.advance(1.0);
        worstOffLine = std::max(worstOffLine, session->driver().offLine());
        // The ray starts 1 m above the car's position and is 4 m long, so it finds ground down to
        // 3 m below it.
        auto below = physics.raycast(session->car().transform().position() + platform::Vec3(0, 1, 0), platform::Vec3(0, -1, 0), 4.0f,
                                     platform::physics::kAllLayers,
                                     session->car().getComponent<platform::Rigidbody>());
        // This is sampled once per game second: a short excursion between two samples is not
        // counted.
        if (!below || below->object->tag() != "Road") ++offRoadSeconds;
        // The first five seconds are left out for getting under way. From the sixth on, each
        // second must beat the one before, so a car that stops or slips back fails at that second.
        if (second > 5) EXPECT_GT(session->driver().progress(), lastProgress) << "still moving on at " << second << " s";
        lastProgress = session->driver().progress();
    }
    EXPECT_GT(lastProgress, 500.0f) << "40 s from the grid covers good ground";
    EXPECT_LT(worstOffLine, 4.0f) << "the car follows the line: no snag threw it off";
    EXPECT_EQ(offRoadSeconds, 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, Drive, ::testing::ValuesIn(levelPaths()), [](const auto& info) {
    std::string name = info.param;
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique. "Test Levels\Small" becomes "TestLevelsSmall"; two paths that differ only in the
    // removed characters would clash.
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
               name.end());
    return name;
});

}  // namespace
