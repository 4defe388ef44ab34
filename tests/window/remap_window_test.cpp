// Choosing a driving key in a real window, with the keyboard and the mouse as xdotool drives
// them: the key the player presses becomes the brake's and is kept in the store; Escape
// cancels a question without binding it; in the race's pause a key chosen drives on resume.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gridline_process.h"
#include "headless_game.h"
#include "window_shot.h"

namespace {

class RemapWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing_support::canDriveWindows()) GTEST_SKIP() << "xvfb-run or xdotool is not installed";
        dir = testing_support::makeTempDir("gridline-remap-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_F(RemapWindow, AKeyPressedInTheQuestionBecomesTheBrakesAndEscapeCancels) {
    if (auto failed = testing_support::playWindow("remap_a_key.sh", dir)) FAIL() << "the window run failed:\n" << *failed;
    EXPECT_EQ(testing_support::runGridline("--data-dir " + dir + " prefs get \"Keys Brake\"").output, "Gamepad LB|j\n");
    EXPECT_NE(testing_support::runGridline("--data-dir " + dir + " prefs get \"Keys NOS\"").status, 0)
        << "the cancelled question stored nothing";

    auto page = testing_support::loadPicture(dir + "/screenshot-1.png");
    ASSERT_TRUE(page.has_value());
    // Beside the question's panel the controls page shows in its own colour; the question's
    // backdrop would dim it nearly black.
    auto panel = [](int r, int g, int b) { return r < 40 && g < 45 && b > 30 && b < 70; };
    EXPECT_GT(page->share(0.16, 0.72, 0.22, 0.85, panel), 0.9) << "the controls page is up and the question gone";
}

// The race's pause reaches the controls page: the key chosen there is stored, Escape goes
// back through the pause dialog to the race, and the race drives on the new key (it says so
// when it reads the keys again at the resume).
TEST_F(RemapWindow, AKeyChosenInTheRacesPauseIsStoredAndDrivesAfterResume) {
    if (auto failed = testing_support::playWindow("remap_in_the_pause.sh", dir)) FAIL() << "the window run failed:\n" << *failed;
    EXPECT_EQ(testing_support::runGridline("--data-dir " + dir + " prefs get \"Keys Steer Right\"").output, "Gamepad Stick Right|k\n");
}

}  // namespace
