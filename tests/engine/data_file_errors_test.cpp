// Data files the loader cannot use: each is a logged data error naming the file, and
// the game keeps running on what it could read.
#include <gtest/gtest.h>

#include <string>

#include "asset_folder.h"
#include "headless_game.h"

namespace {

// Boots the engine on small hand-written scene files and checks both what is logged and what still
// stands in the scene. bootOn writes a build list with the single scene A, then the scene's text,
// and boots the engine itself once both are in place. The asset folder stays the caller's, so each
// test declares it before the game and it outlives the game.
std::unique_ptr<testing_support::HeadlessGame> bootOn(testing_support::AssetFolder& assets,
                                                       const std::string& sceneJson) {
    assets.write("build.json", R"({"scenes": ["A"]})");
    assets.write("scenes/A.json", sceneJson);
    testing_support::HeadlessOptions options;
    options.boot = false;
    options.assetsDir = assets.path();
    auto game = std::make_unique<testing_support::HeadlessGame>(options);
    game->engine().boot();
    return game;
}

// Wraps one Bottom in the given number of Level objects, so the deepest object sits at depth + 1:
// nestedChildren(2) gives Level, Level, Bottom.
std::string nestedChildren(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "Level", "children": [)";
    text += R"({"name": "Bottom"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return R"({"objects": [)" + text + "]}";
}

struct BadSceneFile {
    const char* name;
    std::string json;
    const char* logged;
};

// 1e400 is valid JSON but exceeds the largest double, about 1.8e308. In each case the scene never
// becomes current, so its name stays empty, while the frames still run.
TEST(DataFileErrors, UnreadableSceneFilesAreLoggedWithTheFileAndTheGameGoesOn) {
    const BadSceneFile cases[] = {
        {"a number beyond double range", R"({"objects": [{"name": "Far", "position": [1e400, 0, 0]}]})", "1e400"},
        {"cut off", R"({"objects": [ {"name": )", "syntax error"},
        {"not JSON at all", "\x01\x02 binary", "syntax error"},
    };
    for (const auto& bad : cases) {
        SCOPED_TRACE(bad.name);
        testing_support::AssetFolder assets;
        auto game = bootOn(assets, bad.json);
        EXPECT_TRUE(game->logContains("malformed data file " + assets.path() + "/scenes/A.json"));
        EXPECT_TRUE(game->logContains(bad.logged));
        game->frames(3);
        EXPECT_EQ(game->engine().scenes().current(), "");
    }
}

// Far past the limit of 100, the outer levels are kept and the rest, Bottom included, is cut off.
TEST(DataFileErrors, ObjectsNestedBeyondTheLimitAreLeftOutWithOneError) {
    testing_support::AssetFolder assets;
    auto game = bootOn(assets, nestedChildren(26000));
    EXPECT_TRUE(game->logContains("scene 'A': objects nest more than 100 deep"));
    EXPECT_EQ(game->scene().findIncludingInactive("Bottom"), nullptr);
    EXPECT_NE(game->scene().findIncludingInactive("Level"), nullptr) << "the levels within the limit are built";
    game->frames(3);
}

// 99 levels put Bottom exactly 100 deep, the last depth allowed.
TEST(DataFileErrors, ObjectsJustWithinTheLimitAreAllBuilt) {
    testing_support::AssetFolder assets;
    auto game = bootOn(assets, nestedChildren(99));
    EXPECT_NE(game->scene().findIncludingInactive("Bottom"), nullptr);
    EXPECT_FALSE(game->logContains("nest more than"));
}

// 3000000000 is above the 32-bit maximum of 2147483647, and -2147483649 is one below the minimum.
// 1e300 and -1e39 fit a double but not a float, which ends near 3.4e38. Defaults are 0 for layer
// and position and 1 for scale; Fine shows that its neighbours' errors don't spoil a good object.
TEST(DataFileErrors, NumbersBeyondAFieldsRangeKeepTheDefault) {
    testing_support::AssetFolder assets;
    auto game = bootOn(assets, R"({"objects": [
        {"name": "Wide", "layer": 3000000000, "position": [1e300, 2, 3]},
        {"name": "Negative", "layer": -2147483649, "scale": [2, 2, -1e39]},
        {"name": "Fine", "layer": 7, "position": [1, 2, 3]}
    ]})");
    EXPECT_TRUE(game->logContains("object 'Wide': field 'layer' should be a whole number"));
    EXPECT_TRUE(game->logContains("object 'Wide': field 'position' should be [x, y, z]"));
    EXPECT_TRUE(game->logContains("object 'Negative': field 'layer' should be a whole number"));
    EXPECT_TRUE(game->logContains("object 'Negative': field 'scale' should be [x, y, z]"));
    auto* wide = game->scene().findIncludingInactive("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->layer(), 0);
    EXPECT_EQ(wide->transform().localPosition().x, 0.0f);
    EXPECT_EQ(game->scene().findIncludingInactive("Negative")->transform().localScale().z, 1.0f);
    auto* fine = game->scene().findIncludingInactive("Fine");
    EXPECT_EQ(fine->layer(), 7);
    EXPECT_EQ(fine->transform().localPosition().z, 3.0f);
}

}  // namespace
