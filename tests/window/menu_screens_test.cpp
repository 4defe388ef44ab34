// The menu's garage view in a real window under a virtual display, reached by a script as a
// returning player sees it: what must be visible is checked by its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
        dir = testing_support::makeTempDir("gridline-menu-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::optional<testing_support::Picture> screenshotAfter(const std::string& script) {
        return testing_support::windowShotAfterScript(dir, script);
    }
    std::string dir;
};

// A returning player in the garage view.
const char* kToTheGarage =
    "set-pref Demo 1\n"
    "set-pref \"Player Name Set\" 1\n"
    "wait-scene \"Main Menu\" 5\n"
    "frames 1\n"
    "press \"Splash Tap\"\n"
    "wait 2\n";

TEST_F(MenuWindow, TheGarageShowsTheTopBarAndTheRaceButtonInItsCorner) {
    auto shot = screenshotAfter(std::string(kToTheGarage) + "expect-active \"Next\" true\n");
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    ASSERT_EQ(shot->width, 1280);
    ASSERT_EQ(shot->height, 720);
    auto dark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 80; };
    auto orange = [](int r, int g, int b) { return r > 150 && g > 40 && g < 110 && b < 60; };
    // The top bar: a dark band 80 pixels high (seen in the gap between the diamond box and
    // the buttons), closed by an orange edge across the whole width.
    EXPECT_GT(shot->share(0.427, 0.0, 0.447, 0.1, dark), 0.95) << "the top bar's band";
    EXPECT_GT(shot->share(0.0, 0.1075, 1.0, 0.1105, orange), 0.9) << "the top bar's edge";
    EXPECT_LT(shot->share(0.0, 0.12, 1.0, 0.14, orange), 0.05) << "the edge is a line, not a block";
    // The race button fills the bottom-right corner in orange around its white caption.
    double race = shot->share(0.81, 0.85, 0.97, 0.95, orange);
    EXPECT_GT(race, 0.6) << "the race button";
    EXPECT_LT(race, 0.99) << "its caption";
    EXPECT_LT(shot->share(0.81, 0.97, 0.97, 1.0, orange), 0.05) << "a margin below the race button";
}

TEST_F(MenuWindow, TheShowroomCarWearsThePaintBeingPreviewed) {
    // The first car's own colour is a light grey; the first paint is a racing red.
    // Shaded faces run from dark to bright, so the tests look at hue, not brightness; the
    // showroom's floor and turntable are a bluish grey.
    auto grey = [](int r, int g, int b) { return r > 70 && std::abs(r - g) < 12 && b <= r + 4; };
    auto red = [](int r, int g, int b) { return r > 60 && r > 3 * g && r > 3 * b; };
    auto plain = screenshotAfter(kToTheGarage);
    ASSERT_TRUE(plain.has_value());
    EXPECT_GT(plain->share(0.42, 0.44, 0.62, 0.52, grey), 0.6) << "the car stands in the middle of the garage";
    EXPECT_EQ(plain->share(0.42, 0.44, 0.62, 0.52, red), 0);
    auto painted = screenshotAfter(std::string(kToTheGarage) + "press \"Paint Car Button\"\nwait 0.5\npress \"Paint 0\"\n");
    ASSERT_TRUE(painted.has_value());
    EXPECT_GT(painted->share(0.42, 0.44, 0.62, 0.52, red), 0.6) << "the preview paints the body";
}

TEST_F(MenuWindow, TheWidgetSelectedWithTheKeyboardIsOutlined) {
    // Tab, Down, Down, Tab: the garage's Paint button (210..376 x 620..690 from the top left).
    auto yellow = [](int r, int g, int b) { return r > 220 && g > 180 && b < 90; };
    auto shot = screenshotAfter(std::string(kToTheGarage) + "key Tab\nkey Down\nkey Down\nkey Tab\nexpect-selected \"Paint Car Button\"\n");
    ASSERT_TRUE(shot.has_value());
    EXPECT_GT(shot->share(0.17, 0.8575, 0.29, 0.8605, yellow), 0.8) << "the outline's top edge";
    EXPECT_GT(shot->share(0.2942, 0.87, 0.2958, 0.95, yellow), 0.8) << "its right edge";
    EXPECT_LT(shot->share(0.17, 0.87, 0.29, 0.95, yellow), 0.02) << "the button itself keeps its colour";
    auto clicked = screenshotAfter(std::string(kToTheGarage) + "press \"Paint Car Button\"\npress \"Paint Back Button\"\n");
    ASSERT_TRUE(clicked.has_value());
    EXPECT_LT(clicked->share(0.0, 0.12, 1.0, 1.0, yellow), 0.001) << "a pointer selection draws no outline";
}

}  // namespace
