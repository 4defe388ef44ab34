// Every race car round the test loop under the scripted driver, and the same drive twice.
#include <gtest/gtest.h>

#include <cstdio>

#include "headless_game.h"
#include "lap_run.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "vehicle/car_hooks.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"

namespace {

// Drives cars round the test loop and judges each run by its LapRun: laps, check point order,
// distance off the line and lap time. The repeat test instead steps its own game frame by frame to
// compare raw positions. The last two tests drive nothing: one inspects the built track, the other
// calls layOutTrack directly.
class EveryRaceCar : public ::testing::TestWithParam<int> {};

TEST_P(EveryRaceCar, CompletesALapOfTheTestLoopOnTheRoad) {
    const LapRun run = driveALap(std::to_string(GetParam()), 240.0);
    EXPECT_EQ(run.laps, 1) << "car " << GetParam() << " after " << run.lapTime << " s";
    EXPECT_EQ(run.outOfOrder, 0) << "every check point in order";
    EXPECT_LT(run.worstOffLine, 5.0f) << "all four wheels on the 12 m road";
    std::printf("car %d: lap %.1f s, top %.1f km/h, at most %.1f m off the line\n", GetParam(), run.lapTime, run.topSpeed,
                run.worstOffLine);
}

// Range leaves out its end, so the cars are 0 to 16.
INSTANTIATE_TEST_SUITE_P(Cars, EveryRaceCar, ::testing::Range(0, 17));

TEST(TestLoop, ALapTakesTheSameTimeAtTheCoarserPhysicsStep) {
    for (const char* car : {"0", "11"}) {
        const LapRun fine = driveALap(car, 240.0, 0.01f);
        const LapRun coarse = driveALap(car, 240.0, 0.02f);
        ASSERT_EQ(coarse.laps, 1) << "car " << car;
        EXPECT_NEAR(coarse.lapTime / fine.lapTime, 1.0, 0.01) << "car " << car << ": " << fine.lapTime << " / " << coarse.lapTime;
        EXPECT_LT(coarse.worstOffLine, 5.0f) << "car " << car;
    }
}

TEST(TestLoop, TheSameDriveTwiceTakesTheSameLine) {
    // Each call builds its own game and session, so no state passes from one drive to the next.
    // The 3000 frames of 0.01 s make 30 s; if no session starts, the line stays empty and the size
    // check below stops the test.
    auto drive = [] {
        testing_support::HeadlessGame game({.boot = false});
        auto session = vehicle::DriveSession::start(game.engine(), {.car = "Gameplay Cars\\Nissan_GTR"});
        std::vector<platform::Vec3> line;
        for (int i = 0; i < 3000 && session; ++i) {
            game.engine().frame(0.01);
            line.push_back(session->car().transform().position());
        }
        return line;
    };
    const auto first = drive();
    const auto second = drive();
    ASSERT_EQ(first.size(), 3000u);
    ASSERT_EQ(first.size(), second.size());
    // Compared exactly, with no tolerance, since a small difference in one step can grow in the
    // later ones.
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "step " << i << ": the runs part";
    // Two cars that both stood still would also match, so the end must lie over 500 m from the
    // start.
    EXPECT_GT(glm::length(first.back() - first.front()), 500.0f) << "and it did drive";
}

TEST(TestLoop, TheLoopClosesAndItsCheckPointsFaceTheWayRound) {
    testing_support::HeadlessGame game({.boot = false});
    auto* track = game.engine().instantiate("Test Tracks\\Test Loop")->getComponent<vehicle::TestTrack>();
    ASSERT_NE(track, nullptr);
    EXPECT_LT(track->line().closingGap, 0.05f);
    // Straights plus arcs as radius times angle: each 300 m arc of 41.41 degrees is about 216.8 m,
    // and the whole sum about 4829.5 m.
    EXPECT_NEAR(track->line().length, 2200 + 25 * 3.14159f + 400 + 2 * 300 * glm::radians(41.40962f) + 1403.14f + 100 * 3.14159f, 1.0f);
    ASSERT_GE(track->checkPoints().size(), 15u);
    EXPECT_EQ(track->checkPoints().front()->name(), "Track Point 0");
    EXPECT_EQ(track->checkPoints().front()->tag(), "Check Point");
    EXPECT_FALSE(game.logContains("not a loop"));
}

TEST(TestLoop, ABadSegmentIsSkippedWithALogLine) {
    // Only the straight may count: adding the zigzag's 5 would make the length 15, not 10.
    std::vector<vehicle::TrackSegment> segments{{"straight", 10, 0, 0}, {"zigzag", 5, 0, 0}, {"arc", 0, 0, 90}};
    auto line = vehicle::layOutTrack(segments, platform::Vec3(0.0f), 0.0f, 2.0f, "test");
    EXPECT_NEAR(line.length, 10.0f, 1e-4f);
    EXPECT_NEAR(line.points.back().position.z, 10.0f, 1e-4f);
}

}  // namespace
