// The 3D view: a camera sees a red box on a grey floor under the sky.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "asset_folder.h"
#include "headless_game.h"
#include "window_shot.h"

namespace {

// The scene is made so that each object proves one thing: the red box that it is drawn in front of
// the camera, the inactive green one that it is left out, and the grey floor fills the view below
// without matching a colour test. The camera stands 6 units back at height 1.5 and tilts down 10
// degrees, so its axis passes z = 0 at about 1.5 - 6 * tan(10°) = 0.44, close to the box's centre
// at 0.5.
TEST(SceneRender, ACameraSeesTheBoxInFrontOfIt) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::AssetFolder assets;
    assets.write("build.json", R"({"scenes": ["View"]})");
    assets.write("scenes/View.json", R"({"objects": [
        {"name": "Camera", "position": [0, 1.5, -6], "rotation": [10, 0, 0], "components": [{"type": "Camera"}]},
        {"name": "Floor", "components": [{"type": "MeshRenderer", "mesh": "Primitive/Plane", "color": [0.4, 0.4, 0.4]}]},
        {"name": "Box", "position": [0, 0.5, 0], "components": [{"type": "MeshRenderer", "mesh": "Primitive/Box", "color": [0.9, 0.1, 0.1]}]},
        {"name": "Hidden", "position": [2, 0.5, 0], "active": false, "components": [{"type": "MeshRenderer", "mesh": "Primitive/Box", "color": [0.1, 0.9, 0.1]}]}
    ]})");
    auto dir = testing_support::makeTempDir("gridline-view");
    auto shot = testing_support::windowShot(dir, "--assets " + assets.path() + " --seconds 0.1");
    ASSERT_TRUE(shot.has_value());
    // The floor's 0.4 grey is about 102 in each channel before lighting, so it fails all three
    // tests: red and green want more than 120, sky wants blue above red.
    auto red = [](int r, int g, int b) { return r > 120 && g < 60 && b < 60; };
    auto sky = [](int r, int g, int b) { return b > r && b > 150; };
    auto green = [](int r, int g, int b) { return g > 120 && r < 80; };
    EXPECT_GT(shot->share(0.48, 0.5, 0.52, 0.6, red), 0.6) << "the box is in the middle";
    EXPECT_EQ(shot->share(0.0, 0.5, 0.2, 0.6, red), 0) << "and nowhere else";
    EXPECT_GT(shot->share(0.3, 0.0, 0.7, 0.1, sky), 0.9) << "the sky is above";
    // The hidden box stands at x = 2, right of the axis, so the right half is searched; a single
    // green pixel fails the check.
    EXPECT_EQ(shot->share(0.5, 0.4, 1.0, 0.7, green), 0) << "an inactive object is not drawn";
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// This run takes the game's own assets and judges the picture by regions, with limits loose enough
// for shading.
TEST(SceneRender, TheDriveIsSeenFromTheChaseCamera) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = testing_support::makeTempDir("gridline-drive-view");
    auto shot = testing_support::windowShot(dir, "--drive 0 --seconds 3");
    ASSERT_TRUE(shot.has_value());
    auto sky = [](int r, int g, int b) { return b > r && b > 150; };
    auto grass = [](int r, int g, int b) { return g > r + 15 && g > b + 15; };
    // Asphalt is dark and nearly neutral: (80, 80, 80) passes, while (80, 100, 80) fails here and
    // counts as grass.
    auto asphalt = [](int r, int g, int b) { return r < 90 && std::abs(r - b) < 15 && std::abs(r - g) < 15; };
    EXPECT_GT(shot->share(0.0, 0.0, 1.0, 0.2, sky), 0.9) << "the sky";
    EXPECT_GT(shot->share(0.0, 0.45, 0.1, 0.55, grass), 0.9) << "grass beside the road";
    EXPECT_GT(shot->share(0.35, 0.85, 0.65, 1.0, asphalt), 0.9) << "the road under the camera";
    // The car fills the middle, in front of the camera: neither road nor sky there.
    EXPECT_LT(shot->share(0.46, 0.5, 0.54, 0.6, asphalt), 0.2) << "the car ahead of the camera";
    std::filesystem::remove_all(dir);
}

}  // namespace
