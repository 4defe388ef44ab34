// The level records as data: one per menu level, every level template there, results that
// stay within 1st to 4th, opponents and speeds that pair up, medal times in order.
#include <set>

#include "race_game.h"

namespace {

using namespace race_test;

// The records are checked as plain data within one opened race. Cars and speeds pair up by index,
// so their lists must be equally long, and medal times rise from gold to bronze because a shorter
// time is better.
TEST_F(RaceTest, EveryLevelRecordCanBeRaced) {
    openLevel(0);
    const auto records = manager()._localGameModesHandler;
    ASSERT_GE(records.size(), 11u);
    std::set<std::string> tracks;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& r = records[i];
        SCOPED_TRACE("record " + std::to_string(i));
        const std::string level = i == 10 ? Gamemanager::DEMO_SCENE_PATH : Gamemanager::LEVEL_PATH + r._levelNum;
        EXPECT_TRUE(engine().resources().exists(level)) << level;
        // Record 10 is loaded by the demo path and not by its level number, so it is kept out of
        // the count of eight tracks.
        if (i != 10) tracks.insert(r._levelNum);
        EXPECT_EQ(r._enemyCarsReference.size(), r._enemyCarsSpeed.size());
        for (int car : r._enemyCarsReference) EXPECT_FALSE(manager().getCarsName(car).empty()) << car;
        EXPECT_GT(r._winScore, 0);
        EXPECT_GE(r._totalLaps, 1);
        if (r._currentGameMode == GameModes::TimeAttack) {
            EXPECT_TRUE(r._enemyCarsReference.empty());
            EXPECT_GT(r.GoldTime, 0.0f);
            EXPECT_LT(r.GoldTime, r.SilverTime);
            EXPECT_LT(r.SilverTime, r.BronzeTime);
        } else {
            EXPECT_GE(r._enemyCarsReference.size(), 1u);
            // Three opponents and the player make four places.
            EXPECT_LE(r._enemyCarsReference.size(), 3u) << "the result dialog shows 1st to 4th";
        }
    }
    EXPECT_EQ(tracks.size(), 8u) << "every track has a level";
}

TEST_F(RaceTest, EachRecordsLevelHasRoomForItsOpponents) {
    openLevel(0);
    // Only the count is kept, because each openLevel below starts a new race; the records are then
    // read from the manager of that race.
    const size_t count = manager()._localGameModesHandler.size();
    for (size_t i = 0; i < count; ++i) {
        openLevel(int(i));
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ(game->scene().findAllWithTag("Enemy").size(), manager().handle()._enemyCarsReference.size());
        // The intro plays three shots, so each level needs at least three camera places.
        EXPECT_GE(game->scene().findAllWithTag("CamPos").size(), 3u);
        EXPECT_GE(track()._trackPoints.size(), 2u);
        for (auto& fence : manager().handle()._fencesToActivate) EXPECT_TRUE(object(fence).activeSelf()) << fence;
    }
}

}  // namespace
