// The settings whose effect is a picture, judged by the pixels of screenshots: the race
// camera's view and the interface's text size, each as stored by the settings panels.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

using testing_support::Picture;

int count(const Picture& p, double x0, double y0, double x1, double y1, bool (*test)(const unsigned char*)) {
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x)
            if (test(&p.rgb[(size_t(y) * p.width + x) * 3])) ++n;
    return n;
}

bool paintRed(const unsigned char* p) { return p[0] > 140 && p[1] < 70 && p[2] < 70; }
bool textWhite(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The player's car in red, alone on level "1", 2 s after GO: the closer the view, the more of
// the screen the car fills.
TEST(SettingsLook, TheCameraViewSetsHowCloseTheChaseCameraFollows) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    std::array<int, 3> car{};  // by "Camera Mode": Normal, Far, Close
    for (int mode = 0; mode < 3; ++mode) {
        auto dir = testing_support::makeTempDir("gridline-camera-view");
        auto shot = testing_support::windowShotAfterScript(
            dir, "set-pref Demo 1\nset-pref Level 0\nset-pref \"Key Help Shown\" 1\nset-pref \"Car Color#0\" \"0.85/0.1/0.1/1\"\n"
                 "set-pref \"Camera Mode\" " + std::to_string(mode) +
                     "\nload-scene Gameplay\nwait-scene Gameplay 5\npress \"Tap To Start Button\"\nwait 20.5\n");
        ASSERT_TRUE(shot.has_value()) << "mode " << mode;
        // Around the car, under the start gantry and above the HUD's red brake button.
        car[size_t(mode)] = count(*shot, 0.3, 0.35, 0.7, 0.74, paintRed);
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(car[0], car[1] * 5 / 4) << "Normal " << car[0] << " red pixels, Far " << car[1];
    EXPECT_GT(car[2], car[0] * 5 / 4) << "Close " << car[2] << " red pixels, Normal " << car[0];
}

// The settings dialog's captions with the stored text size Normal and Larger: larger letters
// cover more of their boxes.
TEST(SettingsLook, TheTextSizeEnlargesTheSettingsCaptions) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    std::array<int, 2> ink{};
    const std::array<int, 2> sizes{0, 2};
    for (size_t i = 0; i < sizes.size(); ++i) {
        auto dir = testing_support::makeTempDir("gridline-text-size");
        auto shot = testing_support::windowShotAfterScript(
            dir, "set-pref Demo 1\nset-pref \"Set Splash\" 1\nset-pref \"Player Name Set\" 1\nset-pref \"Text Size\" " +
                     std::to_string(sizes[i]) + "\nload-scene \"Main Menu\"\nwait-scene \"Main Menu\" 5\nwait 1\npress \"Settings Button\"\n");
        ASSERT_TRUE(shot.has_value()) << "text size " << sizes[i];
        // The captions' column: Master volume, Sound, Music, 3D resolution.
        ink[i] = count(*shot, 0.19, 0.18, 0.41, 0.51, textWhite);
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(ink[1], ink[0] * 6 / 5) << "Normal " << ink[0] << " white pixels, Larger " << ink[1];
}

}  // namespace
