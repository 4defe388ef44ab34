// The spend question and the advert overlay as a player sees them in a real window under a
// virtual display: drawn over the garage, with their buttons where the pointer finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

class FeedbackWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
        dir = testing_support::makeTempDir("gridline-feedback-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

const char* kToTheGarage =
    "set-pref Demo 1\n"
    "set-pref \"Player Name Set\" 1\n"
    "set-pref Diamonds 500\n"
    "wait-scene \"Main Menu\" 5\n"
    "frames 1\n"
    "press \"Splash Tap\"\n"
    "wait 2\n";

auto green = [](int r, int g, int b) { return g > 110 && g > r + 40 && g > b + 30; };
auto red = [](int r, int g, int b) { return r > 90 && r > g + 50 && r > b + 50; };
auto blue = [](int r, int g, int b) { return b > 120 && b > r + 60; };

TEST_F(FeedbackWindow, TheSpendQuestionStandsOverTheGarageWithConfirmAndCancel) {
    auto shot = testing_support::windowShotAfterScript(
        dir, std::string(kToTheGarage) + "press \"Paint Car Button\"\npress \"Paint 0\"\npress \"Apply Paint Button\"\n"
                                         "expect-active \"Spend Dialog\" true\n");
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    // Confirm (380..620 x 440..510) in green, Cancel (660..900) in red, around their captions.
    EXPECT_GT(shot->share(0.305, 0.62, 0.48, 0.70, green), 0.6) << "the confirm button";
    EXPECT_GT(shot->share(0.52, 0.62, 0.70, 0.70, red), 0.6) << "the cancel button";
    // The garage's top-bar buttons are dimmed behind the question.
    EXPECT_LT(shot->share(0.45, 0.02, 0.60, 0.09, blue), 0.05) << "the garage is dimmed";
}

TEST_F(FeedbackWindow, TheAdvertCoversTheScreenWithItsCloseButton) {
    auto shot = testing_support::windowShotAfterScript(
        dir, std::string(kToTheGarage) + "press \"Shop Button\"\npress \"Video Diamonds Offer\"\n"
                                         "press \"Video Diamond Popup Yes\"\nwait 1\n"
                                         "expect-text \"Advert Overlay Countdown\" \"Reward in 29 s\"\n");
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    EXPECT_GT(shot->share(0.86, 0.05, 0.97, 0.12, red), 0.6) << "the close button in the top right";
    EXPECT_LT(shot->share(0.45, 0.02, 0.60, 0.09, blue), 0.02) << "nothing of the menu shows through";
    auto bright = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    EXPECT_GT(shot->share(0.40, 0.86, 0.60, 0.92, bright), 0.02) << "the countdown's text";
}

}  // namespace
