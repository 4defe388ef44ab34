// Text with an outline colour reads on any background: white letters on a white panel show
// their dark edge; without an outline they vanish into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "asset_folder.h"
#include "headless_game.h"
#include "window_shot.h"

namespace {

// Binary mode keeps the font's bytes unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Both words share text, size and white fill, so the outline alone can make their dark pixels
// differ.
TEST(TextOutline, WhiteTextWithAnOutlineReadsOnWhite) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    testing_support::AssetFolder assets;
    // The run is pointed at this temporary folder, so the font is copied in under the same
    // relative path.
    assets.write("fonts/DejaVuSans.ttf", fileBytes(std::string(GRIDLINE_ASSETS_DIR) + "/fonts/DejaVuSans.ttf"));
    assets.write("build.json", R"({"scenes": ["Letters"]})");
    // Two words on a white panel: the left one outlined, the right one plain.
    assets.write("scenes/Letters.json", R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
            {"name": "Panel", "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "color": [1, 1, 1, 1]}]},
            {"name": "Outlined", "components": [{"type": "Text", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "anchoredPosition": [320, 0],
              "sizeDelta": [560, 200], "text": "NOS", "fontSize": 120, "alignment": "MiddleCenter", "color": [1, 1, 1, 1],
              "outlineColor": [0, 0, 0, 0.85]}]},
            {"name": "Plain", "components": [{"type": "Text", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [-320, 0],
              "sizeDelta": [560, 200], "text": "NOS", "fontSize": 120, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}]}
        ]}
    ]})");
    auto dir = testing_support::makeTempDir("gridline-text-outline");
    auto shot = testing_support::windowShot(dir, "--assets " + assets.path() + " --seconds 0.1");
    ASSERT_TRUE(shot.has_value());
    // An outline of black at 0.85 over white leaves about 255 * 0.15 = 38 per channel in a plain
    // blend, well under 120.
    auto dark = [](int r, int g, int b) { return r < 120 && g < 120 && b < 120; };
    // The left word is centred at 320 of 1280, a quarter across, and its 560-wide box spans about
    // 0.03 to 0.47; the sample stays just inside. The right word mirrors it around 0.75, so
    // neither sample reaches the other word.
    EXPECT_GT(shot->share(0.05, 0.4, 0.45, 0.6, dark), 0.02) << "the outlined word's edge";
    EXPECT_EQ(shot->share(0.55, 0.4, 0.95, 0.6, dark), 0) << "the plain word is white on white";
    std::filesystem::remove_all(dir);
}

}  // namespace
