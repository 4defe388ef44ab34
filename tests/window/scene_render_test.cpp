// The 3D view: a camera sees a red box on a grey floor under the sky.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "asset_folder.h"
#include "headless_game.h"

namespace {

TEST(SceneRender, ACameraSeesTheBoxInFrontOfIt) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::AssetFolder assets;
    assets.write("build.json", R"({"scenes": ["View"]})");
    assets.write("scenes/View.json", R"({"objects": [
        {"name": "Camera", "position": [0, 1.5, -6], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Primitive/Plane", "color": [0.4, 0.4, 0.4]}]},
        {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": "Primitive/Box", "color": [0.9, 0.1, 0.1]}]},
        {"name": "Hidden", "position": [2, 0.5, 0], "active": false, "components": [{"type": "MeshRenderer", "mesh": "Primitive/Box", "color": [0.1, 0.9, 0.1]}]}
    ]})");
    auto dir = testing_support::makeTempDir("gridline-view");
    std::string png = dir + "/view.png";
    std::string command = "xvfb-run -a -s '-screen 0 1280x720x24' " + std::string(GRIDLINE_BIN) + " --assets " +
                          assets.path() + " --data-dir " + dir + " --seconds 0.1 --screenshot " + png + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    auto at = [&](double fx, double fy) {  // fractions of the picture, top-left origin
        const unsigned char* p = pixels + (size_t(fy * h) * w + size_t(fx * w)) * 3;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto centre = at(0.5, 0.55);
    EXPECT_GT(centre[0], 120) << "the box is in the middle";
    EXPECT_LT(centre[1], 60);
    auto sky = at(0.5, 0.05);
    EXPECT_GT(sky[2], sky[0]) << "the sky above is blue";
    bool green = false;
    for (double x = 0.5; x < 1.0; x += 0.01) {
        auto p = at(x, 0.55);
        green = green || (p[1] > 120 && p[0] < 80);
    }
    EXPECT_FALSE(green) << "an inactive object is not drawn";
    stbi_image_free(pixels);
    std::filesystem::remove_all(dir);
}

}  // namespace
