// The decision: the result dialog, stars, career, damage, gold and the daily tasks; the
// ways out of the race.
#include "platform/audio/audio_source.h"
#include "race/computer_driver.h"
#include "race_game.h"

namespace {

using namespace race_test;

// One finishing place and what it must leave behind when the win score is 1000. gold is what the
// race adds, not the balance afterwards: the store already holds 250, so second place ends at 250
// + 500 = 750.
struct RewardCase {
    int position;
    int gold;
    const char* suffix;
    int stars;                 // "Level Stars" of the level afterwards
    const char* starDisplay;   // shown, or nothing
    int won, podium;           // daily tasks 1 and 2 advanced
};

class Rewards : public RaceTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, ByPositionForAWinScoreOf1000) {
    const auto& c = GetParam();
    openLevel(kClassic, [](platform::Prefs& p) {
        // The selected car is number 2, so these 15 must turn up under "Car Demage#2", not under
        // the key of car 0.
        p.setInt("Inflict Demage#", 15);
        p.setInt("Selected Car", 2);
        for (int task = 0; task < 3; ++task) p.setInt("DT#" + std::to_string(task) + "TCount", 5);
    });
    // The gold column holds only for this score: 1000, then 1000 / 2 = 500, 1000 / 3 cut to 333,
    // and 1000 / 4 = 250. A different score would make every row wrong, so the test stops here.
    ASSERT_EQ(manager().handle()._winScore, 1000);
    manager().gameOver(c.position);
    game->frames(1);
    EXPECT_EQ(prefs().getInt("Gold", -1), 250 + c.gold);
    EXPECT_EQ(prefs().getInt("Level Stars" + std::to_string(kClassic), 0), c.stars);
    EXPECT_EQ(prefs().getInt("Total Stars", 0), c.stars);
    EXPECT_EQ(prefs().getInt("Level" + std::to_string(kClassic) + "S", 0), 1) << "completed, whatever the place";
    EXPECT_EQ(prefs().getInt("Player Career", 0), 1);
    EXPECT_EQ(prefs().getInt("Car Demage#2", -1), 15);
    EXPECT_EQ(prefs().getInt("DT#0Count", -1), 1);
    // The fallback is 0 here, so a counter that was never written passes as not advanced. Task 0
    // moves for every place, hence its fallback of -1 above.
    EXPECT_EQ(prefs().getInt("DT#1Count", 0), c.won);
    EXPECT_EQ(prefs().getInt("DT#2Count", 0), c.podium);
    EXPECT_EQ(game->text("Result Position Text"), std::to_string(c.position));
    EXPECT_EQ(game->text("Result Suffix Text"), c.suffix);
    EXPECT_EQ(game->text("Result Gold Text"), std::to_string(c.gold));
    EXPECT_EQ(game->text("Result Best Lap Text"), "00:00:00") << "no lap completed";
    for (const char* display : {"Result Three Stars", "Result Two Stars", "Result One Star"})
        EXPECT_EQ(shown(display), c.starDisplay && std::string(display) == c.starDisplay) << display;
    EXPECT_TRUE(shown("Result Dialog"));
    EXPECT_TRUE(game->scene().findAllWithTag("Enemy").empty()) << "the opponents leave";
    EXPECT_FALSE(manager()._gamplayCanvas->enabled());
}

INSTANTIATE_TEST_SUITE_P(Places, Rewards,
                         ::testing::Values(RewardCase{1, 1000, "st", 3, "Result Three Stars", 1, 1},
                                           RewardCase{2, 500, "nd", 2, "Result Two Stars", 0, 1},
                                           RewardCase{3, 333, "rd", 1, "Result One Star", 0, 1},
                                           RewardCase{4, 250, "th", 0, nullptr, 0, 0}),
                         [](const auto& info) { return "place" + std::to_string(info.param.position); });

TEST_F(RaceTest, ASecondDecisionChangesNothing) {
    openLevel(kClassic);
    manager().gameOver(1);
    // Read after the first decision and not before it, so that only a second payment could change
    // it. Third place would otherwise add 333.
    const int gold = prefs().getInt("Gold", 0);
    manager().gameOver(3);
    EXPECT_EQ(prefs().getInt("Gold", 0), gold);
    EXPECT_EQ(game->text("Result Position Text"), "1");
    EXPECT_EQ(manager().decidedPosition(), 1);
}

// Third place is worth one star, less than the two on record, so neither the level's stars nor the
// total may move. The level is already marked completed, so the career must stay at 1 too.
TEST_F(RaceTest, AWorsePlaceKeepsTheBetterStarsAndCountsTheLevelOnce) {
    openLevel(kClassic, [](platform::Prefs& p) {
        p.setInt("Level Stars" + std::to_string(kClassic), 2);
        p.setInt("Total Stars", 2);
        p.setInt("Level" + std::to_string(kClassic) + "S", 1);
        p.setInt("Player Career", 1);
    });
    manager().gameOver(3);
    EXPECT_EQ(prefs().getInt("Level Stars" + std::to_string(kClassic), 0), 2);
    EXPECT_EQ(prefs().getInt("Total Stars", 0), 2);
    EXPECT_EQ(prefs().getInt("Player Career", 0), 1);
}

TEST_F(RaceTest, TheDemoRacePaysGoldButWritesNoStarsOrDamage) {
    open([](platform::Prefs& p) { p.setInt("Inflict Demage#", 20); });
    manager().gameOver(2);
    EXPECT_EQ(prefs().getInt("Gold", 0), 250 + manager().handle()._winScore / 2);
    // hasKey tells a key that was never written from one written as 0, which getInt with a
    // fallback of 0 could not.
    EXPECT_FALSE(prefs().hasKey("Level Stars0"));
    EXPECT_FALSE(prefs().hasKey("Level Stars10"));
    EXPECT_FALSE(prefs().hasKey("Total Stars"));
    EXPECT_FALSE(prefs().hasKey("Car Demage#0"));
    EXPECT_FALSE(prefs().hasKey("Player Career"));
    for (const char* display : {"Result Three Stars", "Result Two Stars", "Result One Star"}) EXPECT_FALSE(shown(display));
}

TEST_F(RaceTest, NextAfterTheDemoRaceMarksItDoneAndGoesToTheSplash) {
    open();
    manager().gameOver(1);
    manager().OnNext();
    EXPECT_TRUE(shown("Race Loading Screen"));
    // The demo mark is written late: 1.9 s after Next it is still absent, and it must be there
    // once the splash scene has loaded, at most 1 s later.
    game->advance(1.9);
    EXPECT_FALSE(prefs().hasKey("Demo"));
    EXPECT_TRUE(game->waitForScene("Splash", 1.0));
    EXPECT_EQ(prefs().getInt("Demo", 0), 1);
}

TEST_F(RaceTest, NextAfterALevelRaceOpensTheRepairDialogWhichLeadsToTheMenu) {
    openLevel(kClassic);
    manager().gameOver(2);
    game->press("Next Button");
    EXPECT_FALSE(shown("Result Dialog"));
    EXPECT_TRUE(shown("Repair Dialog"));
    game->press("Race Repair Next Button");
    EXPECT_TRUE(game->waitForScene("Main Menu", 2.0));
}

TEST_F(RaceTest, RestartLoadsTheSameRaceAfresh) {
    openLevel(kClassic);
    startRace();
    game->press("Pause Button");
    game->press("Pause Restart Button");
    game->frames(2);
    EXPECT_EQ(game->sceneName(), "Gameplay");
    EXPECT_FALSE(manager().gameplayStarted());
    // A time scale left over from the paused race would slow or freeze the new one, so it must be
    // back at 1.
    EXPECT_EQ(engine().time().timeScale, 1.0);
    EXPECT_EQ(manager().handle()._winScore, 1000);
}

TEST_F(RaceTest, AfterTheDecisionTheCarDrivesOnOrStopsInAnElimination) {
    openLevel(kClassicTwo);
    startRace();
    manager().gameOver(1);
    EXPECT_TRUE(ComputerDriver::drives(player()));
    game->advance(5);
    // The position is taken 5 s after the decision, so the 10 units must be covered well after it
    // and not in the moment around it.
    const platform::Vec3 at = player().transform().position();
    game->advance(3);
    EXPECT_GT(glm::length(player().transform().position() - at), 10.0f) << "classic: it keeps driving";

    openLevel(kElimination);
    ComputerDriver::attachHeld(player(), 0);
    startRace();
    game->advance(6);
    manager().gameOver(1);
    // The car gets 8 s to come to rest. Only the following 2 s are measured, and they allow less
    // than half a unit of drift.
    game->advance(8);
    const platform::Vec3 stopped = player().transform().position();
    game->advance(2);
    EXPECT_LT(glm::length(player().transform().position() - stopped), 0.5f) << "elimination: it stops";
}

}  // namespace
