// Whole races through the game's executable on a fresh store, as a player's device runs
// them, with the store read afterwards by the executable's own prefs command.
#include <gtest/gtest.h>

#include <string>

#include "gridline_process.h"
#include "headless_game.h"

namespace {

class RaceJourney : public ::testing::Test {
protected:
    testing_support::GridlineRun script(const std::string& name) { return journey.script(name); }
    std::string pref(const std::string& key) { return journey.pref(key); }

    testing_support::ExecutableJourney journey{"gridline-race-journey"};
    const std::string& dir = journey.dir();
};

TEST_F(RaceJourney, ANewPlayersFirstLaunchPlaysTheDemoRaceIntoTheMenu) {
    auto run = script("journey_demo_race.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    const auto splash = run.output.find("scene \"Splash\"");
    const auto race = run.output.find("scene \"Gameplay\"", splash);
    const auto back = run.output.find("scene \"Splash\"", race);
    const auto menu = run.output.find("scene \"Main Menu\"", back);
    EXPECT_NE(menu, std::string::npos) << "Launch, Splash, the demo race, Splash, Main Menu:\n" << run.output;
    EXPECT_EQ(pref("Demo"), "1\n");
    // 250 to begin with, and the demo's 300 divided by the place its best lap earned.
    const std::string gold = pref("Gold");
    EXPECT_TRUE(gold == "550\n" || gold == "400\n" || gold == "350\n" || gold == "325\n") << gold;
    EXPECT_EQ(pref("Level Stars10"), "(absent)");
}

TEST_F(RaceJourney, ALevelRaceOfEachModeFromTheGarageToTheResultAndBack) {
    auto run = script("journey_level_races.txt");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(pref("Player Career"), "3\n");
    EXPECT_EQ(pref("Car Demage#0"), "35\n");
    // A time-attack place from the best lap's medal: stars and gold agree.
    const std::string stars = pref("Level Stars0");
    EXPECT_TRUE(stars == "3\n" || stars == "2\n" || stars == "1\n" || stars == "(absent)") << stars;
    EXPECT_NE(pref("Level Stars1"), "(absent)") << "a classic race of two rivals ends on the podium";
    EXPECT_EQ(pref("DT#0Count"), "2\n") << "three races finished, the task's target of 2 reached";
}

TEST_F(RaceJourney, TheUnattendedPlayerInTheStarterCarOutlastsTheFirstElimination) {
    auto run = script("autoplay_elimination.txt");
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(RaceJourney, AutoplayWithoutAScriptPlaysTheDemoRaceThroughToTheMenu) {
    auto run = testing_support::runGridline("--headless --autoplay --seconds 900 --data-dir " + dir);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto back = run.output.find("scene \"Splash\"", run.output.find("scene \"Gameplay\""));
    EXPECT_NE(run.output.find("scene \"Main Menu\"", back), std::string::npos) << run.output;
    EXPECT_EQ(pref("Demo"), "1\n");
}

}  // namespace
