// Whole journeys of a player, as scripts run through the game's executable on a fresh
// store, as a player's device would run them; the store is read afterwards with the
// executable's own prefs command.
#include <gtest/gtest.h>

#include <string>

#include "gridline_process.h"
#include "headless_game.h"

namespace {

class Journey : public ::testing::Test {
protected:
    testing_support::GridlineRun script(const std::string& name) { return journey.script(name); }
    std::string pref(const std::string& key) { return journey.pref(key); }

    testing_support::ExecutableJourney journey{"gridline-journey"};
    const std::string& dir = journey.dir();
};

TEST_F(Journey, ANewPlayerBuysUpgradesAndPaintsACarThenRaces) {
    auto run = script("journey_new_player.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("script passed"), std::string::npos);
    // The store as the game left it, read by the prefs command.
    EXPECT_EQ(pref("Player Name"), "Rook Vale\n");
    EXPECT_EQ(pref("Selected Car"), "1\n");
    EXPECT_EQ(pref("Car Count"), "2\n");
    EXPECT_EQ(pref("Vip Level"), "1\n");
    EXPECT_EQ(pref("Level"), "0\n");
    EXPECT_EQ(pref("Inflict Demage#"), "9\n");
    EXPECT_EQ(pref("Set Splash"), "1\n");
}

TEST_F(Journey, ANewPlayerWithOnlyAKeyboardGoesFromTheTitleToARace) {
    auto run = script("garage_keys.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(pref("Player Name"), "Vale\n");
    EXPECT_EQ(pref("Diamonds"), "49\n");
    EXPECT_EQ(pref("Level"), "0\n");
}

TEST_F(Journey, AReturningPlayerFindsANewWeekAndTheRepairDone) {
    auto first = script("journey_returning_first_visit.txt");
    ASSERT_EQ(first.status, 0) << first.output;
    auto later = script("journey_returning_after_a_week.txt");
    ASSERT_EQ(later.status, 0) << later.output;
    EXPECT_EQ(pref("Car Demage#0"), "0\n");
    EXPECT_EQ(pref("Repairing#0"), "(absent)");
    EXPECT_EQ(pref("Reward Day#2"), "1\n");
    EXPECT_EQ(pref("Reward Day#1"), "(absent)");
}

}  // namespace
