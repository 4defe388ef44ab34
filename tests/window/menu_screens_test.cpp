// The menu's garage view in a real window under a virtual display, reached by a script as a
// returning player sees it: what must be visible is checked by its pixels.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "headless_game.h"

namespace {

struct Shot {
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

class MenuWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
        dir = testing_support::makeTempDir("gridline-menu-window");
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    // Runs the script in a 1280x720 window and loads what it left on the screen.
    std::optional<Shot> screenshotAfter(const std::string& script) {
        std::string file = dir + "/screen.txt", png = dir + "/shot.png";
        std::ofstream(file) << script;
        std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(GRIDLINE_BIN) + " --data-dir " +
                              dir + " --script " + file + " --screenshot " + png + " > " + dir + "/out.txt 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Shot shot;
        int channels = 0;
        unsigned char* data = stbi_load(png.c_str(), &shot.width, &shot.height, &channels, 3);
        if (!data) return std::nullopt;
        shot.rgb.assign(data, data + size_t(shot.width) * shot.height * 3);
        stbi_image_free(data);
        return shot;
    }
    std::string dir;
};

TEST_F(MenuWindow, TheGarageShowsTheTopBarAndTheRaceButtonInItsCorner) {
    auto shot = screenshotAfter(
        "set-pref Demo 1\n"
        "set-pref \"Player Name Set\" 1\n"
        "wait-scene \"Main Menu\" 5\n"
        "frames 1\n"
        "press \"Splash Tap\"\n"
        "wait 2\n"
        "expect-active \"Next\" true\n");
    ASSERT_TRUE(shot.has_value()) << "no screenshot was written";
    ASSERT_EQ(shot->width, 1280);
    ASSERT_EQ(shot->height, 720);
    auto dark = [](int r, int g, int b) { return r < 60 && g < 60 && b < 80; };
    auto orange = [](int r, int g, int b) { return r > 150 && g > 40 && g < 110 && b < 60; };
    // The top bar: a dark band 80 pixels high (seen in the gap between the diamond box and
    // the buttons), closed by an orange edge across the whole width.
    EXPECT_GT(shot->share(0.427, 0.0, 0.447, 0.1, dark), 0.95) << "the top bar's band";
    EXPECT_GT(shot->share(0.0, 0.1075, 1.0, 0.1105, orange), 0.9) << "the top bar's edge";
    EXPECT_LT(shot->share(0.0, 0.12, 1.0, 0.14, orange), 0.05) << "the edge is a line, not a block";
    // The race button fills the bottom-right corner in orange around its white caption.
    double race = shot->share(0.81, 0.85, 0.97, 0.95, orange);
    EXPECT_GT(race, 0.6) << "the race button";
    EXPECT_LT(race, 0.99) << "its caption";
    EXPECT_LT(shot->share(0.81, 0.97, 0.97, 1.0, orange), 0.05) << "a margin below the race button";
}

}  // namespace
