// The race HUD as a player sees it in a real window under a virtual display: the driving
// controls over the race once it has started, and the demo race's question of how to steer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

class RaceHudWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
        dir = testing_support::makeTempDir("gridline-race-hud-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

auto red = [](int r, int g, int b) { return r > 100 && r > g + 40 && r > b + 40; };
auto orange = [](int r, int g, int b) { return r > 120 && g > 70 && r > g + 20 && g > b + 20; };
auto blue = [](int r, int g, int b) { return b > 150 && b > r + 60; };
auto bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };

TEST_F(RaceHudWindow, TheControlsAndReadoutsStandOverTheRace) {
    auto shot = testing_support::windowShotAfterScript(dir,
                                                       "set-pref Demo 1\n"
                                                       "set-pref Level 0\n"
                                                       "load-scene Gameplay\n"
                                                       "wait 1\n"
                                                       "key Return\n"
                                                       "wait 24\n");
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    // Brake (765..915 x 535..685), drift (935..1085) and NOS (1095..1245 x 425..575) buttons.
    EXPECT_GT(shot->share(0.61, 0.76, 0.70, 0.94, red), 0.6) << "the brake button";
    EXPECT_GT(shot->share(0.74, 0.76, 0.84, 0.94, orange), 0.6) << "the drift button";
    EXPECT_GT(shot->share(0.86, 0.60, 0.96, 0.79, blue), 0.5) << "the NOS button";
    // The speed readout's digits (520..740 x 610..690) and the clock (35..200 x 110..140).
    EXPECT_GT(shot->share(0.41, 0.85, 0.58, 0.96, bright), 0.02) << "the speed";
    EXPECT_GT(shot->share(0.03, 0.15, 0.16, 0.20, bright), 0.05) << "the race clock";
}

TEST_F(RaceHudWindow, TheDemoRaceAsksHowToSteerWithTwoChoices) {
    auto shot = testing_support::windowShotAfterScript(dir,
                                                       "wait-scene Gameplay 5\n"
                                                       "wait 1\n"
                                                       "key Return\n"
                                                       "wait 26\n"
                                                       "expect-active \"Control Select Panel\" true\n");
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    // Buttons (370..610 x 345..455) in orange, Tilt (670..910) in blue, both round their captions.
    EXPECT_GT(shot->share(0.30, 0.49, 0.47, 0.62, orange), 0.6) << "the buttons choice";
    EXPECT_GT(shot->share(0.53, 0.49, 0.70, 0.62, blue), 0.5) << "the tilt choice";
    EXPECT_GT(shot->share(0.35, 0.33, 0.65, 0.39, bright), 0.05) << "the question";
}

}  // namespace
