// The player's graphics quality and motion blur, judged by screenshots of a race on autoplay:
// low quality draws a plain sky and leaves out distant small pieces, at fewer draw calls; motion blur softens the
// picture only while the camera moves at high quality.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "headless_game.h"
#include "window_shot.h"

namespace {

struct Shot {
    testing_support::Picture picture;
    int drawCalls = -1, vertices = -1;  // of the frame shown, from the run's log
};

// Level index 0 (the Harbour Loop) on autoplay, `seconds` after the scene loads, the last
// half second of it shown in the window (the blur needs frames before the one taken).
std::optional<Shot> raceShot(int quality, int blur, double seconds) {
    auto dir = testing_support::makeTempDir("gridline-quality");
    std::ofstream(dir + "/script.txt") << "set-pref Demo 1\nset-pref Level 0\nset-pref \"Graphics Quality\" " << quality
                                       << "\nset-pref Blur " << blur
                                       << "\nload-scene Gameplay\nwait-scene Gameplay 5\nautoplay on\nwait " << seconds
                                       << "\n";
    auto picture = testing_support::windowShot(dir, "--script " + dir + "/script.txt --seconds 0.5");
    if (!picture) return std::nullopt;
    Shot shot{*picture};
    std::stringstream log;
    log << std::ifstream(dir + "/out.txt").rdbuf();
    std::smatch m;
    const std::string text = log.str();
    if (std::regex_search(text, m, std::regex(R"(renderer: (\d+) draw calls and (\d+) vertices)")))
        shot.drawCalls = std::stoi(m[1]), shot.vertices = std::stoi(m[2]);
    std::filesystem::remove_all(dir);
    return shot;
}

struct Rect {
    double x0, y0, x1, y1;  // fractions of the picture, top-left origin
};

template <class F>
void forEachPixel(const testing_support::Picture& p, Rect r, F f) {
    for (int y = int(r.y0 * p.height); y < int(r.y1 * p.height); ++y)
        for (int x = int(r.x0 * p.width); x < int(r.x1 * p.width); ++x) f(x, y, &p.rgb[(size_t(y) * p.width + x) * 3]);
}

// How much the red channel varies: clouds on the sky, or a smooth gradient.
double redSpread(const testing_support::Picture& p, Rect r) {
    double sum = 0, squares = 0;
    int n = 0;
    forEachPixel(p, r, [&](int, int, const unsigned char* px) { sum += px[0], squares += double(px[0]) * px[0], ++n; });
    const double mean = sum / n;
    return std::sqrt(std::max(0.0, squares / n - mean * mean));
}

// Mean difference between neighbouring pixels: a sharp picture has more of it than a blurred one.
double sharpness(const testing_support::Picture& p, Rect r) {
    double sum = 0;
    int n = 0;
    forEachPixel(p, r, [&](int x, int, const unsigned char* px) {
        if (x + 1 >= int(r.x1 * p.width)) return;
        for (int c = 0; c < 3; ++c) sum += std::abs(int(px[c]) - int(px[3 + c]));
        ++n;
    });
    return sum / (3.0 * n);
}

double meanDifference(const testing_support::Picture& a, const testing_support::Picture& b) {
    if (a.rgb.size() != b.rgb.size()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    return sum / double(a.rgb.size());
}

constexpr double kMoving = 30;       // s after the load: the player's car is at about 115 km/h
constexpr Rect kSky{0.3, 0.0, 0.75, 0.12};
constexpr Rect kVerge{0.0, 0.55, 0.4, 0.68};  // the verge streaming past on the left

TEST(RenderQuality, LowDrawsAPlainSkyAndLeavesOutTinyDistantPiecesAtFewerDrawCalls) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    auto high = raceShot(1, 0, kMoving), low = raceShot(0, 0, kMoving);
    ASSERT_TRUE(high && low);
    ASSERT_GT(high->drawCalls, 0) << "the run logs its last frame's draw calls";
    EXPECT_GT(redSpread(high->picture, kSky), 5.0) << "clouds on the sky at high quality";
    EXPECT_LT(redSpread(low->picture, kSky), redSpread(high->picture, kSky) / 2) << "a plain sky at low quality";
    EXPECT_LT(low->drawCalls, high->drawCalls);
    EXPECT_LT(low->vertices, high->vertices);
    // Still the race: the road under the car is drawn alike.
    auto asphalt = [](int r, int g, int b) { return r < 110 && std::abs(r - b) < 20 && std::abs(r - g) < 20; };
    EXPECT_GT(low->picture.share(0.3, 0.58, 0.4, 0.66, asphalt), 0.8);
    EXPECT_GT(high->picture.share(0.3, 0.58, 0.4, 0.66, asphalt), 0.8);
}

TEST(MotionBlur, SoftensThePictureOnlyWhileMovingAtHighQuality) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Case {
        const char* what;
        int quality;
        double seconds;
        bool blurs;
    };
    const std::array<Case, 3> cases{{
        {"moving at high quality", 1, kMoving, true},
        {"moving at low quality", 0, kMoving, false},
        {"standing on the grid", 1, 1, false},
    }};
    for (const auto& c : cases) {
        auto sharp = raceShot(c.quality, 0, c.seconds), blurred = raceShot(c.quality, 1, c.seconds);
        ASSERT_TRUE(sharp && blurred) << c.what;
        if (c.blurs) {
            EXPECT_LT(sharpness(blurred->picture, kVerge), sharpness(sharp->picture, kVerge) * 0.9) << c.what;
            EXPECT_EQ(blurred->drawCalls, sharp->drawCalls + 1) << c.what << ": one blend pass";
        } else {
            EXPECT_LT(meanDifference(blurred->picture, sharp->picture), 0.01) << c.what << ": the same picture";
            EXPECT_EQ(blurred->drawCalls, sharp->drawCalls) << c.what;
        }
    }
}

}  // namespace
