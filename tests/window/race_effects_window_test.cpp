// The race's effects as the player sees them, judged by the pixels of screenshots: the NOS
// overlay's tint at each boost level, and the player's green dot moving on the minimap and
// gone with the HUD while the game is paused.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

using testing_support::Picture;

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean meanOf(const Picture& p, double x0, double y0, double x1, double y1) {
    Mean m;
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x, ++n) {
            const unsigned char* px = &p.rgb[(size_t(y) * p.width + x) * 3];
            m.r += px[0], m.g += px[1], m.b += px[2];
        }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
}

// The time-attack race on level "1" (alone on the track, so every run is the same): the
// player taps to start and, after the intro, holds the throttle down the first straight
// (the button controls' throttle is full unless braking); `seconds` after the tap the
// script's `more` lines run, then `shown` seconds in the window before the shot.
std::optional<Picture> raceShot(const std::string& dir, double seconds, const std::string& more, double shown) {
    std::ofstream(dir + "/script.txt") << "set-pref Demo 1\nset-pref Level 0\nload-scene Gameplay\nwait-scene Gameplay 5\n"
                                          "press \"Tap To Start Button\"\nwait "
                                       << seconds << "\n"
                                       << more;
    return testing_support::windowShot(dir, "--script " + dir + "/script.txt --seconds " + std::to_string(shown));
}

TEST(RaceEffectsWindow, TheNosOverlayTintsTheScreenBlueAtLevelOneAndPurpleAtLevelTwo) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* presses;
        const char* what;
    };
    const std::array<Case, 3> cases{{{"", "no boost"}, {"drive nos 0.2\n", "level 1"}, {"drive nos 0.2\ndrive nos 0.2\n", "level 2"}}};
    std::array<Mean, 3> seen;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto dir = testing_support::makeTempDir("gridline-nos-tint");
        auto shot = raceShot(dir, 20.5, cases[i].presses, 1.0);
        ASSERT_TRUE(shot.has_value()) << cases[i].what;
        // The upper 3D view: sky and road, no HUD control.
        seen[i] = meanOf(*shot, 0.3, 0.0, 0.75, 0.25);
        std::filesystem::remove_all(dir);
    }
    const Mean &none = seen[0], &one = seen[1], &two = seen[2];
    auto says = [](const char* what, const Mean& m) {
        return std::string(what) + " " + std::to_string(int(m.r)) + "," + std::to_string(int(m.g)) + "," + std::to_string(int(m.b));
    };
    const std::string all = says("none", none) + " " + says("level 1", one) + " " + says("level 2", two);
    // Level 1's colour is a light blue: more blue and less red than without boost.
    EXPECT_GT(one.b - none.b, 25) << all;
    EXPECT_LT(one.r - none.r, -15) << all;
    // Level 2's is a violet: as blue, but far redder and less green than level 1's.
    EXPECT_GT(two.b - none.b, 25) << all;
    EXPECT_GT(two.r - one.r, 20) << all;
    EXPECT_LT(two.g, one.g) << all;
}

// The centre of the minimap's green pixels (the player's marker), in pixels; nothing if
// there are too few to be the marker.
std::optional<std::pair<double, double>> greenDot(const Picture& p) {
    // The map's square: 20 px from the left, 212 px from the top, 190 px across (at 720 lines).
    const int x0 = 20, y0 = 212, side = 190;
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = y0; y < y0 + side && y < p.height; ++y)
        for (int x = x0; x < x0 + side && x < p.width; ++x) {
            const unsigned char* px = &p.rgb[(size_t(y) * p.width + x) * 3];
            if (px[1] > 120 && px[1] > px[0] + 80 && px[1] > px[2] + 80) sx += x, sy += y, ++n;
        }
    if (n < 12) return std::nullopt;
    return std::make_pair(sx / n, sy / n);
}

TEST(RaceEffectsWindow, ThePlayersGreenMarkerShowsOnTheMinimapAndMovesWithTheCar) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    std::array<std::pair<double, double>, 2> dots;
    const std::array<double, 2> times{20, 23};
    for (size_t i = 0; i < times.size(); ++i) {
        auto dir = testing_support::makeTempDir("gridline-minimap");
        auto shot = raceShot(dir, times[i], "", 0.2);
        ASSERT_TRUE(shot.has_value());
        auto dot = greenDot(*shot);
        ASSERT_TRUE(dot.has_value()) << "no green marker on the minimap " << times[i] << " s in";
        dots[i] = *dot;
        std::filesystem::remove_all(dir);
    }
    const double moved = std::hypot(dots[1].first - dots[0].first, dots[1].second - dots[0].second);
    EXPECT_GT(moved, 4) << "the marker stayed at " << dots[0].first << "," << dots[0].second;
}

// Paused, the minimap goes with the HUD (it is drawn apart from the HUD's canvas); resumed,
// it is back.
TEST(RaceEffectsWindow, TheMinimapHidesWhilePausedAndReturnsOnResume) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* more;
        bool mapShown;
    };
    const std::array<Case, 2> cases{{{"ad unready\npress \"Pause Button\"\n", false},
                                     {"ad unready\npress \"Pause Button\"\npress \"Resume Button\"\n", true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.more);
        auto dir = testing_support::makeTempDir("gridline-minimap-pause");
        auto shot = raceShot(dir, 21, c.more, 0.3);
        ASSERT_TRUE(shot.has_value());
        EXPECT_EQ(greenDot(*shot).has_value(), c.mapShown);
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
