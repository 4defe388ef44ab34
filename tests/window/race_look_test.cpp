// The race as the player sees it: the sky of the level, the car in the player's paint and
// its damage, judged by the pixels of a screenshot.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

struct Mean {
    double r = 0, g = 0, b = 0;
    double brightness() const { return (r + g + b) / 3; }
    double distance(const Mean& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// The mean colour of a rectangle (fractions of the picture, top-left origin).
Mean meanOf(const testing_support::Picture& p, double x0, double y0, double x1, double y1) {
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

// A level race (Level = index, 0 is level "1") on autoplay, `seconds` after the scene loads.
std::optional<testing_support::Picture> raceShot(const std::string& dir, int level, const std::string& prefs,
                                                 double seconds) {
    return testing_support::windowShotAfterScript(
        dir, "set-pref Demo 1\nset-pref Level " + std::to_string(level) + "\n" + prefs +
                 "load-scene Gameplay\nwait-scene Gameplay 5\nautoplay on\nwait " + std::to_string(seconds) + "\n");
}

TEST(RaceLook, EachSkyFamilyHasItsOwnColourAboveTheTrack) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    // The records at indexes 0, 3 and 6 race levels "1" (a blue day), "2" (an orange evening)
    // and "8" (a night); seen during the intro.
    struct Case {
        int level;
        bool (*looks)(const Mean&);
        const char* what;
    };
    const std::array<Case, 3> cases{{
        {0, [](const Mean& m) { return m.b > m.r + 40 && m.brightness() > 120; }, "a bright blue day"},
        {3, [](const Mean& m) { return m.r > m.b + 40; }, "a warm evening"},
        {6, [](const Mean& m) { return m.brightness() < 90 && m.b > m.r; }, "a dark blue night"},
    }};
    std::array<Mean, 3> skies;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto dir = testing_support::makeTempDir("gridline-sky");
        auto shot = raceShot(dir, cases[i].level, "", 6);
        ASSERT_TRUE(shot.has_value()) << "level index " << cases[i].level;
        skies[i] = meanOf(*shot, 0.3, 0.0, 0.7, 0.08);
        EXPECT_TRUE(cases[i].looks(skies[i])) << "level index " << cases[i].level << " should be " << cases[i].what
                                              << ": mean " << skies[i].r << " " << skies[i].g << " " << skies[i].b;
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(skies[0].distance(skies[1]), 60);
    EXPECT_GT(skies[0].distance(skies[2]), 60);
}

TEST(RaceLook, TheRaceCarWearsThePlayersPaintAndItsDamage) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    // The chase camera looks at the car's tail in the middle of the lower half.
    auto body = [](const testing_support::Picture& p) { return meanOf(p, 0.45, 0.64, 0.55, 0.72); };
    struct Case {
        const char* color;
        int damage;
    };
    const std::array<Case, 3> cases{{{"0.1/0.35/0.95/1", 0}, {"0.95/0.15/0.1/1", 0}, {"0.1/0.35/0.95/1", 100}}};
    std::array<Mean, 3> seen;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto dir = testing_support::makeTempDir("gridline-paint");
        auto shot = raceShot(dir, 0,
                             std::string("set-pref \"Car Color#0\" \"") + cases[i].color + "\"\nset-pref \"Car Demage#0\" " +
                                 std::to_string(cases[i].damage) + "\n",
                             20);
        ASSERT_TRUE(shot.has_value());
        seen[i] = body(*shot);
        std::filesystem::remove_all(dir);
    }
    EXPECT_GT(seen[0].b, seen[0].r + 80) << "blue paint";
    EXPECT_GT(seen[1].r, seen[1].b + 80) << "red paint";
    // A wrecked car is the same blue, dulled and darkened.
    EXPECT_LT(seen[2].b, seen[0].b - 50) << "damage dulls the paint";
    EXPECT_GE(seen[2].b, seen[2].r) << "but it is still the player's blue";
}

}  // namespace
