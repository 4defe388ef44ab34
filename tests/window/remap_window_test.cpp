// Choosing a driving key in a real window, with the keyboard and the mouse as xdotool drives
// them: the key the player presses becomes the brake's and is kept in the store; Escape
// cancels a question without binding it; in the race's pause a key chosen drives on resume.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gridline_process.h"
#include "headless_game.h"
#include "window_shot.h"

namespace {

TEST(RemapWindow, AKeyPressedInTheQuestionBecomesTheBrakesAndEscapeCancels) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const std::string dir = testing_support::makeTempDir("gridline-remap-window");
    const std::string driver = std::string(GRIDLINE_TEST_SCRIPTS) + "/../window/remap_a_key.sh";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' bash '" + driver + "' " + GRIDLINE_BIN + " " +
                                dir + " > " + dir + "/driver.txt 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ifstream driverOutput(dir + "/driver.txt");
        std::stringstream text;
        text << driverOutput.rdbuf();
        FAIL() << "the window run failed:\n" << text.str();
    }
    EXPECT_EQ(testing_support::runGridline("--data-dir " + dir + " prefs get \"Keys Brake\"").output, "Gamepad LB|j\n");
    EXPECT_NE(testing_support::runGridline("--data-dir " + dir + " prefs get \"Keys NOS\"").status, 0)
        << "the cancelled question stored nothing";

    auto page = testing_support::loadPicture(dir + "/screenshot-1.png");
    ASSERT_TRUE(page.has_value());
    // Beside the question's panel the controls page shows in its own colour; the question's
    // backdrop would dim it nearly black.
    auto panel = [](int r, int g, int b) { return r < 40 && g < 45 && b > 30 && b < 70; };
    EXPECT_GT(page->share(0.16, 0.72, 0.22, 0.85, panel), 0.9) << "the controls page is up and the question gone";
    std::filesystem::remove_all(dir);
}

// The race's pause reaches the controls page: the key chosen there is stored, Escape goes
// back through the pause dialog to the race, and the race drives on the new key (it says so
// when it reads the keys again at the resume).
TEST(RemapWindow, AKeyChosenInTheRacesPauseIsStoredAndDrivesAfterResume) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is not installed";
    const std::string dir = testing_support::makeTempDir("gridline-remap-pause");
    const std::string driver = std::string(GRIDLINE_TEST_SCRIPTS) + "/../window/remap_in_the_pause.sh";
    const std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' bash '" + driver + "' " + GRIDLINE_BIN + " " +
                                dir + " > " + dir + "/driver.txt 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::ifstream driverOutput(dir + "/driver.txt");
        std::stringstream text;
        text << driverOutput.rdbuf();
        FAIL() << "the window run failed:\n" << text.str();
    }
    EXPECT_EQ(testing_support::runGridline("--data-dir " + dir + " prefs get \"Keys Steer Right\"").output, "Gamepad Stick Right|k\n");
    std::filesystem::remove_all(dir);
}

}  // namespace
