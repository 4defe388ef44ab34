// A new player in a real window, with the keyboard and the mouse as xdotool drives them:
// the typed name shows in the field, Return saves it, and the garage comes up.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "gridline_process.h"
#include "headless_game.h"
#include "window_shot.h"

namespace {

class NamingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::canDriveWindows()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
        dir = testing_support::makeTempDir("gridline-naming-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_F(NamingWindow, ANameTypedWithTheKeyboardIsShownSavedAndLeadsToTheGarage) {
    if (auto failed = testing_support::playWindow("type_a_name.sh", dir)) FAIL() << "the window run failed:\n" << *failed;

    EXPECT_EQ(testing_support::runGridline("--data-dir " + dir + " prefs get \"Player Name\"").output, "Ace Racer\n");

    auto white = [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; };
    auto typed = testing_support::loadPicture(dir + "/screenshot-1.png");
    ASSERT_TRUE(typed.has_value());
    // The field (520 x 64 around the middle, 10 px up): white letters and caret, where
    // the placeholder would be a dim grey.
    EXPECT_GT(typed->share(0.30, 0.445, 0.70, 0.525, white), 0.008) << "the typed name shows in the field";

    auto garage = testing_support::loadPicture(dir + "/screenshot-2.png");
    ASSERT_TRUE(garage.has_value());
    auto orange = [](int r, int g, int b) { return r > 150 && g > 40 && g < 110 && b < 60; };
    EXPECT_LT(typed->share(0.81, 0.85, 0.97, 0.95, orange), 0.2) << "the name window dims the garage";
    EXPECT_GT(garage->share(0.81, 0.85, 0.97, 0.95, orange), 0.6) << "the garage's race button, no longer dimmed";
    EXPECT_LT(garage->share(0.30, 0.445, 0.70, 0.525, white), 0.01) << "the name window has gone";
}

}  // namespace
