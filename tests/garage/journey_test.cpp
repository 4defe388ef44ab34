// The garage journey script on the shipped "Main Menu" scene, from a fresh store.
#include <gtest/gtest.h>

#include "headless_game.h"

namespace {

TEST(GarageJourney, BuyUpgradePaintRepairAndTheStoreItLeaves) {
    testing_support::HeadlessGame game;
    auto failure = game.script().runFile(std::string(GRIDLINE_TEST_SCRIPTS) + "/garage_journey.txt");
    ASSERT_FALSE(failure.has_value()) << "line " << failure->line << ": " << failure->message;
    auto& prefs = game.prefs();
    EXPECT_EQ(prefs.kindOf("Car Count"), platform::PrefKind::Int);
    EXPECT_EQ(prefs.kindOf("Car SpeedI#1"), platform::PrefKind::Float);
    EXPECT_EQ(prefs.kindOf("Car Color#1"), platform::PrefKind::Text);
    EXPECT_EQ(prefs.getString("Car Color#0", ""), "0.85/0.85/0.8/1") << "the first car keeps its model's colour";
    EXPECT_FALSE(prefs.hasKey("Repairing#1R"));
}

}  // namespace

namespace {

// A player starts a long repair, closes the game and comes back eight days later: the
// repair is done and a new calendar week has begun.
TEST(GarageJourney, ReturningAfterEightDaysFindsTheRepairFinished) {
    testing_support::HeadlessGame game;
    game.run(R"(set-pref Demo 1
wait-scene "Main Menu" 4
press "Splash Tap"
wait 2
set-value "Name Input" "Ace"
press "Save Name Button"
press "Calendar Button"
press "Collect Reward Button"
expect-pref "Reward Day#1" 1
press "Reward Close Button"
set-pref "Car Demage#0" 50
set-pref Gold 1000
press "Next Car Button"
press "Previous Car Button"
press "Repair Car Button"
press "Start Repair Button"
expect-pref Gold 250
wait 1
expect-text "Repair Timer" "Repairing 04:59")");
    game.clock().advance(8 * 86400);
    game.restart();
    game.run(R"(wait-scene "Main Menu" 4
wait 1
expect-pref "Car Demage#0" 0
expect-no-pref "Repairing#0"
expect-no-pref "Repairing#0R"
expect-no-pref "Reward Day#1"
expect-pref "Deleted Day#1" 1)");
}

}  // namespace
