// The game in a real window under a virtual display: what it draws must be visible.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "headless_game.h"

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // Share of pixels in the rectangle (fractions of the picture, top-left origin) that pass.
    template <class Test>
    double share(double x0, double y0, double x1, double y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++all) {
                const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
                if (test(p[0], p[1], p[2])) ++hits;
            }
        return all ? double(hits) / all : 0;
    }
};

std::optional<Picture> load(const std::string& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return std::nullopt;
    p.rgb.assign(data, data + size_t(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir = testing_support::makeTempDir("gridline-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::optional<Picture> screenshot(double seconds) {
        std::string png = dir + "/shot.png";
        std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(GRIDLINE_BIN) +
                              " --data-dir " + dir + " --seconds " + std::to_string(seconds) + " --screenshot " + png +
                              " > " + dir + "/out.txt 2>&1";
        int status = std::system(command.c_str());
        EXPECT_EQ(status, 0) << command;
        return load(png);
    }
    std::string dir;
};

TEST_F(Window, TheSplashShowsItsTitleOnADarkScreen) {
    auto shot = screenshot(2.0);  // the splash scene, before the race loads
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    EXPECT_EQ(shot->width, 1280);
    EXPECT_EQ(shot->height, 720);
    auto dark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 80; };
    auto yellow = [](int r, int g, int b) { return r > 200 && g > 150 && b < 100; };
    EXPECT_GT(shot->share(0, 0, 0.2, 0.2, dark), 0.95) << "the corners are backdrop";
    // The title's letters cover part of the middle band of the screen.
    double title = shot->share(0.33, 0.41, 0.67, 0.51, yellow);
    EXPECT_GT(title, 0.15);
    EXPECT_LT(title, 0.8);
    EXPECT_EQ(shot->share(0.33, 0.7, 0.67, 0.8, yellow), 0) << "no title colour below the tagline";
}

}  // namespace
