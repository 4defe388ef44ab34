// Lap counting, lap times, respawn and the wrong-way warning of the player's car.
#include "platform/physics_scene/rigidbody.h"
#include "race/time_text.h"
#include "race_game.h"

namespace {

using namespace race_test;

// The tests run in a race of three laps whose points are taken in order from index 1 round to 0,
// so a lap ends at points()[0] and not at the last point of the list.
class Laps : public RaceTest {
protected:
    void SetUp() override { openLevel(kClassicTwo); }
};

TEST_F(Laps, APassOfEveryPointInOrderIsALapAndTheLastLapDecidesTheRace) {
    ASSERT_GE(points().size(), 10u);
    EXPECT_EQ(game->text("Lap Count Text"), "0/3");
    startRace();
    for (int lap = 1; lap <= 3; ++lap) {
        driveLap();
        EXPECT_EQ(laps()._lapCount, lap);
        EXPECT_EQ(game->text("Lap Count Text"), std::to_string(lap) + "/3");
        EXPECT_EQ(manager().gameDecision(), lap == 3) << lap;
    }
}

// After point 1 the target is point 2, so a repeat of point 1 must move neither the target nor the
// progress.
TEST_F(Laps, TheSamePointTwiceCountsOnce) {
    pass(1, 1);
    const float covered = laps().progress();
    laps().OnWaypointTrigger(*points()[1]);
    game->frames(1);
    EXPECT_EQ(laps().targetWaypoint(), points()[2]);
    EXPECT_NEAR(laps().progress(), covered, 2.0f) << "no second segment added (the held car settles a little)";
}

// With 10 points, 1 to 9 are passed and the target is 0. Going back to point 8 must not count
// although it is a track point, for only reaching the target completes the lap.
TEST_F(Laps, BackingIntoThePreviousPointIsNoLap) {
    const int n = int(points().size());
    pass(1, n - 1);
    ASSERT_EQ(laps().targetWaypoint(), points()[0]);
    laps().OnWaypointTrigger(*points()[size_t(n - 2)]);
    EXPECT_EQ(laps()._lapCount, 0);
    laps().OnWaypointTrigger(*points()[0]);
    EXPECT_EQ(laps()._lapCount, 1) << "reaching the first point is the lap";
}

TEST_F(Laps, LapTimesComeFromTheRaceClockAndTheBestShows) {
    startRace();
    game->advance(40);
    driveLap();
    ASSERT_EQ(laps()._localTimeRecords.size(), 1u);
    const float first = laps()._localTimeRecords[0];
    EXPECT_NEAR(first, 40.0f, 1.1f) << "the first lap is the clock reading";
    game->advance(30);
    driveLap();
    // The second lap is the clock less the time already used, about 70 - 40 = 30 s, which beats
    // the first and becomes the best.
    EXPECT_NEAR(laps()._bestLapTime, 30.0f, 0.05f);
    EXPECT_EQ(game->text("Best Lap Text"), GPF::getTimeRepresentationClassic(laps()._bestLapTime));
}

TEST_F(Laps, ARespawnPutsTheCarOnTheLastPointAndKeepsItsLaps) {
    driveLap();
    pass(1, 3);
    auto& body = *player().getComponent<platform::Rigidbody>();
    // Between two track points, clear of their volumes.
    const platform::Vec3 between = (points()[6]->transform().position() + points()[7]->transform().position()) * 0.5f;
    // The car is set down beyond points 4 to 6 without passing them, so its place on the road and
    // its last counted point differ, and the respawn must follow the counted one, 3.
    player().transform().setPosition(between + platform::Vec3(0, 0.5f, 0));
    body.setVelocity(platform::Vec3(8, 0, 3));
    game->frames(2);
    laps().respwan();
    game->frames(1);
    const auto& point = points()[3]->transform();
    EXPECT_LT(glm::length(player().transform().position() - point.position()), 0.5f);
    // A dot product above 0.99 lets the car's heading differ from the point's by about 8 degrees.
    EXPECT_GT(glm::dot(player().transform().forward(), point.forward()), 0.99f);
    EXPECT_LT(glm::length(body.velocity()), 0.5f);
    EXPECT_EQ(laps()._lapCount, 1);
    EXPECT_EQ(laps().CurrentWayPoint(), points()[3]);
    EXPECT_EQ(laps().targetWaypoint(), points()[4]);
}

TEST_F(Laps, FacingBackwardsShowsTheWarningUnlessRollingAlongTheTrack) {
    auto& body = *player().getComponent<platform::Rigidbody>();
    const platform::Quat backwards = glm::angleAxis(glm::radians(180.0f), platform::Vec3(0, 1, 0)) *
                                     points()[0]->transform().rotation();
    game->advance(0.1);  // just after a check
    EXPECT_FALSE(object("Wrong Way").activeSelf());
    body.setRotation(backwards);
    // The check comes at intervals, so a full 2 s and one frame more is sure to contain one.
    game->advance(2.0 + engine().frameSeconds());
    EXPECT_TRUE(object("Wrong Way").activeSelf()) << "at a standstill, within 2 s";
    // Rolling backwards along the track: facing back, moving forward.
    body.setVelocity(points()[0]->transform().forward() * 3.0f);
    laps().angleCheck();
    EXPECT_FALSE(object("Wrong Way").activeSelf());
}

// boot is off so that the keys can be stored before the scene first loads.
TEST(SpawnProgress, ACarBehindTheFirstPointStartsBelowTheFirstSegment) {
    // On the grid 10 m behind "Track Point 0": progress = first segment - distance to point 1.
    testing_support::HeadlessGame game({.boot = false});
    game.prefs().setInt("Demo", 1);
    game.prefs().setInt("Level", kTimeAttack);
    ASSERT_TRUE(game.engine().boot("Gameplay"));
    game.frames(1);
    auto& track = *Gamemanager::_trackManager;
    auto& car = *Gamemanager::_player;
    const float segment = glm::length(track._trackPoints[1]->transform().position() - track._trackPoints[0]->transform().position());
    const float toSecond = glm::length(track._trackPoints[1]->transform().position() - car.transform().position());
    // If the segment is 50 m and the car stands 10 m straight behind point 0, the distance to
    // point 1 is 60 m and progress is 50 - 60 = -10 m.
    EXPECT_NEAR(Gamemanager::_playerWaypointManager->progress(), segment - toSecond, 0.2f);
    EXPECT_LT(Gamemanager::_playerWaypointManager->progress(), 0.0f);
}

}  // namespace
