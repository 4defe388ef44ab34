// The game in a real window under a virtual display: what it draws must be visible.
#include <gtest/gtest.h>

#include <filesystem>

#include "headless_game.h"
#include "window_shot.h"

namespace {

TEST(Window, TheSplashShowsItsTitleOnADarkScreen) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = testing_support::makeTempDir("gridline-window");
    auto shot = testing_support::windowShot(dir, "--seconds 2.0");  // the splash scene, before the race loads
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    EXPECT_EQ(shot->width, 1280);
    EXPECT_EQ(shot->height, 720);
    auto dark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 80; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; };
    EXPECT_GT(shot->share(0, 0, 0.2, 0.2, dark), 0.95) << "the corners are backdrop";
    // The title's letters cover part of the middle band of the screen.
    double title = shot->share(0.33, 0.41, 0.67, 0.51, yellow);
    EXPECT_GT(title, 0.15);
    EXPECT_LT(title, 0.8);
    EXPECT_EQ(shot->share(0.33, 0.7, 0.67, 0.8, yellow), 0) << "no title colour below the tagline";
    std::filesystem::remove_all(dir);
}

}  // namespace
