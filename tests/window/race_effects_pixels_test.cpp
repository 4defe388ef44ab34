// Tyre smoke, sparks and lamps as the player sees them, judged by pixels. Each picture is
// taken twice at the same moment of the same race (the race is the same in every run; the
// effects have their own random numbers), once with the effects on and once with them off
// (the script's "effects off"), so what differs between the two is what the effects drew.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

using testing_support::Picture;
using Pixel = const unsigned char*;

// A race of level record `level`: tapped, then `seconds` later the script's `more` lines
// run, and the window shows `shown` seconds more (what the lines hold stays held).
std::optional<Picture> raceShot(const std::string& tag, int level, double seconds, const std::string& more, double shown) {
    const std::string dir = testing_support::makeTempDir(tag);
    std::ofstream(dir + "/script.txt") << "set-pref Demo 1\nset-pref Level " << level
                                       << "\nload-scene Gameplay\nwait-scene Gameplay 5\n"
                                          "press \"Tap To Start Button\"\nwait "
                                       << seconds << "\n"
                                       << more;
    std::ostringstream shownText;
    shownText << shown;
    auto shot = testing_support::windowShot(dir, "--script " + dir + "/script.txt --seconds " + shownText.str());
    std::filesystem::remove_all(dir);
    return shot;
}

struct Pair {
    Picture on, off;
};

// The same moment with the effects on and off (one after the other: virtual displays
// started side by side can take the same display number).
std::optional<Pair> onAndOff(const std::string& tag, int level, double seconds, const std::string& more, double shown) {
    auto on = raceShot(tag + "-on", level, seconds, more, shown);
    auto off = raceShot(tag + "-off", level, seconds, "effects off\n" + more, shown);
    if (!on || !off) return std::nullopt;
    return Pair{std::move(*on), std::move(*off)};
}

Pixel at(const Picture& p, int x, int y) { return &p.rgb[(size_t(y) * p.width + x) * 3]; }

// Pixels of the rectangle (fractions of the picture) where `differs(on, off)` holds.
int changed(const Pair& pair, double x0, double y0, double x1, double y1, const std::function<bool(Pixel, Pixel)>& differs) {
    const Picture& p = pair.on;
    int n = 0;
    for (int y = int(y0 * p.height); y < int(y1 * p.height); ++y)
        for (int x = int(x0 * p.width); x < int(x1 * p.width); ++x)
            if (differs(at(pair.on, x, y), at(pair.off, x, y))) ++n;
    return n;
}

int lift(Pixel on, Pixel off, int channel) { return int(on[channel]) - int(off[channel]); }

// Lighter in every channel and nearly grey: smoke over the road.
bool smokier(Pixel on, Pixel off) {
    const int least = std::min({lift(on, off, 0), lift(on, off, 1), lift(on, off, 2)});
    return least > 15 && std::abs(int(on[0]) - on[1]) < 30 && std::abs(int(on[1]) - on[2]) < 30;
}
// Much more red and green: a spark's hot streak.
bool sparkier(Pixel on, Pixel off) { return lift(on, off, 0) > 40 && lift(on, off, 1) > 30; }
// Red well above green and blue: a lamp or its glow.
bool reddish(Pixel p) { return p[0] > 180 && p[0] > p[1] + 50 && p[0] > p[2] + 50; }
// Lighter in every channel and not red: the road under a headlight.
bool litNotRed(Pixel on, Pixel off) {
    return std::min({lift(on, off, 0), lift(on, off, 1), lift(on, off, 2)}) > 12 && !(on[0] > on[1] + 50);
}

// Level record 0 (the time attack on level "1", alone): 24.5 s after the tap the player
// steers right with the handbrake on, on the asphalt at about 70 km/h; a second later the
// rear slides and the tyres smoke around the car.
TEST(RaceEffectsPixels, TyreSmokeRisesWhileTheCarDrifts) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    auto pair = onAndOff("gridline-smoke", 0, 24.5, "hold right\nhold handbrake\n", 1.0);
    ASSERT_TRUE(pair.has_value());
    // Around the car, below the horizon and above the HUD's controls.
    const int smoke = changed(*pair, 0.35, 0.45, 0.8, 0.8, smokier);
    EXPECT_GT(smoke, 2500) << "light grey pixels the smoke added: " << smoke;
}

// 28 s after the tap the car runs along the left wall at about 90 km/h; the player steers
// into it, and the hit throws sparks up beside the car's left front. The car bounces along
// the wall, and between two touches the sparks of the last can be gone: so two moments of the
// scrape are looked at, and the sparks must show in at least one.
TEST(RaceEffectsPixels, SparksFlyWhereTheCarHitsAWall) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    int sparks = 0;
    for (const double shown : {0.5, 0.9}) {
        auto pair = onAndOff("gridline-sparks", 0, 28, "hold left\n", shown);
        ASSERT_TRUE(pair.has_value());
        sparks = std::max(sparks, changed(*pair, 0.36, 0.3, 0.52, 0.56, sparkier));
    }
    EXPECT_GT(sparks, 80) << "hot pixels the sparks added: " << sparks;
}

// The rear lamps glow dim as tail lights and bright while the car brakes (the handbrake
// lights them too): the red the lamps add to the car's back, braking and rolling.
TEST(RaceEffectsPixels, TheRearLampsGlowBrightWhileTheCarBrakes) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    auto braking = onAndOff("gridline-lamps", 0, 28, "hold handbrake\n", 0.8);
    auto rolling = onAndOff("gridline-lamps-rolling", 0, 28, "", 0.8);
    ASSERT_TRUE(braking.has_value() && rolling.has_value());
    // The car's back, in the middle of the lower half, above the HUD's red brake button (its
    // top edge is at 0.743 of the height, and over a light verge it counts as red).
    auto lampRed = [](const Pair& p) {
        return changed(p, 0.35, 0.5, 0.65, 0.74, [](Pixel on, Pixel off) { return reddish(on) && !reddish(off); });
    };
    const int lit = lampRed(*braking), tail = lampRed(*rolling);
    EXPECT_GT(tail, 300) << "tail lights while rolling";
    EXPECT_GT(lit, 2 * tail) << "braking " << lit << " red pixels, rolling " << tail;
}

// Level record 7 (level "7", the night sky): 14 s after the tap the intro's last shot looks
// down at the grid from behind, and the player's headlights light the road ahead of the car.
TEST(RaceEffectsPixels, TheHeadlightsLightTheRoadAheadAtNight) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    auto pair = onAndOff("gridline-headlights", 7, 14, "", 0.3);
    ASSERT_TRUE(pair.has_value());
    const int lit = changed(*pair, 0.45, 0.55, 0.65, 0.75, litNotRed);
    EXPECT_GT(lit, 800) << "road pixels the headlights lit: " << lit;
}

}  // namespace
