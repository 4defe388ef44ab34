/*
 * Checks the way from launch to the first playable scene, once inside the test process through
 * HeadlessGame and once from outside by running the executable and reading its status and output.
 * Launch gives way to Splash at about 1.5 s, and at about 2.5 s the stored "Demo" value picks
 * Gameplay or Main Menu. Separate runs of the executable share nothing but the data folder, so a
 * value set by one run steers the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "gridline_process.h"
#include "headless_game.h"

namespace {

using testing_support::HeadlessGame;

struct SceneChange {
    std::string name;
    double at;
};

// Lists only scenes loaded after the call, stamped with engine time, so the Launch scene of a game
// that has already booted is not included.
std::vector<SceneChange> recordScenes(HeadlessGame& game, double seconds) {
    std::vector<SceneChange> changes;
    game.engine().scenes().loaded.add([&](const std::string& name) { changes.push_back({name, game.engine().time().time}); });
    game.advance(seconds);
    return changes;
}

TEST(StartUp, FreshStoreGoesThroughTheSplashIntoTheDemoRace) {
    HeadlessGame game({.boot = true});
    EXPECT_EQ(game.sceneName(), "Launch");
    auto changes = recordScenes(game, 5);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].name, "Splash");
    EXPECT_NEAR(changes[0].at, 1.5, 0.05);
    EXPECT_EQ(changes[1].name, "Gameplay");
    EXPECT_NEAR(changes[1].at, 2.5, 0.1);
    EXPECT_EQ(game.prefs().kindOf("Set Splash"), platform::PrefKind::Int);
    // The fallback of 1 differs from the expected 0, so a missing key cannot pass.
    EXPECT_EQ(game.prefs().getInt("Set Splash", 1), 0);
    EXPECT_EQ(game.engine().sleepTimeout(), -1) << "the screen never sleeps";
}

TEST(StartUp, OnlyAFinishedDemoOpensTheMenu) {
    struct Case { int demo; const char* scene; };
    // The value 2 shows that the menu needs exactly 1, not just something other than zero.
    for (auto c : std::array<Case, 3>{{{0, "Gameplay"}, {1, "Main Menu"}, {2, "Gameplay"}}}) {
        HeadlessGame game({.boot = false});
        game.prefs().setInt("Demo", c.demo);
        // Starts at 1 so that the 0 read at the end must have been written on the way. Both values
        // go in before boot() because the startup reads them.
        game.prefs().setInt("Set Splash", 1);
        ASSERT_TRUE(game.engine().boot());
        auto changes = recordScenes(game, 3);
        ASSERT_EQ(changes.size(), 2u) << "Demo " << c.demo;
        EXPECT_EQ(changes[1].name, c.scene) << "Demo " << c.demo;
        EXPECT_NEAR(changes[1].at, 2.5, 0.1);
        EXPECT_EQ(game.prefs().getInt("Set Splash", 1), 0) << "every pass through the splash arms the menu's splash window";
    }
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override { dir = testing_support::makeTempDir("gridline-cli"); }
    // Runs even when an ASSERT ends the test early, so no folder is left behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string scriptsDir() { return GRIDLINE_TEST_SCRIPTS; }
    std::string dir;
};

TEST_F(Executable, HeadlessRunPrintsEachSceneWithItsTime) {
    auto run = testing_support::runGridline("--headless --data-dir " + dir + " --seconds 5");
    EXPECT_EQ(run.status, 0) << run.output;
    auto launch = run.output.find("scene \"Launch\" at 0.000 s");
    // The time is cut to one decimal, so a change a few frames late still matches.
    auto splash = run.output.find("scene \"Splash\" at 1.5");
    auto race = run.output.find("scene \"Gameplay\" at 2.5");
    EXPECT_NE(launch, std::string::npos) << run.output;
    EXPECT_NE(splash, std::string::npos) << run.output;
    EXPECT_NE(race, std::string::npos) << run.output;
    // The offsets in the output give the order in which the scenes were printed.
    EXPECT_LT(launch, splash);
    EXPECT_LT(splash, race);

    // A separate process reads the value, which shows that the headless run saved its store to the
    // folder.
    auto pref = testing_support::runGridline("--data-dir " + dir + " prefs get \"Set Splash\"");
    EXPECT_EQ(pref.status, 0);
    EXPECT_EQ(pref.output, "0\n");
    EXPECT_EQ(testing_support::runGridline("--data-dir " + dir + " prefs set Demo 1").status, 0);
    auto second = testing_support::runGridline("--headless --data-dir " + dir + " --seconds 5");
    EXPECT_NE(second.output.find("scene \"Main Menu\" at 2.5"), std::string::npos) << second.output;
}

TEST_F(Executable, ScriptsPassOrStopAtTheFailedLine) {
    auto pass = testing_support::runGridline("--headless --data-dir " + dir + " --script \"" + scriptsDir() + "/startup_flow.txt\"");
    EXPECT_EQ(pass.status, 0) << pass.output;
    EXPECT_NE(pass.output.find("script passed"), std::string::npos);

    std::string wrong = dir + "/wrong.txt";
    std::ofstream(wrong) << "# a deliberately wrong expectation\nwait 3\nexpect-scene \"Main Menu\"\nwait 1\n";
    // A subfolder of its own gives this run an empty store, so it ends up in Gameplay whatever the
    // first script saved.
    auto fail = testing_support::runGridline("--headless --data-dir " + dir + "/fresh --script " + wrong);
    EXPECT_EQ(fail.status, 1);
    EXPECT_NE(fail.output.find("wrong.txt:3: expected scene 'Main Menu', the scene is 'Gameplay'"), std::string::npos)
        << fail.output;
}

TEST_F(Executable, BadArgumentsAreRefusedWithUsage) {
    // The option is known but its value is missing; the second call below uses an option that does
    // not exist.
    auto run = testing_support::runGridline("--seconds");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find("usage:"), std::string::npos);
    EXPECT_EQ(testing_support::runGridline("--frobnicate").status, 2);
}

}  // namespace
