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
