#pragma once
// A small hand-made level for navigation: a flat square of ground 60 m across, optionally
// with a block across its middle that a path has to go round.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/navigation/navigation_service.h"

namespace navigation_test {

// Ground: 60 m square at height 0.
inline std::string ground(const std::string& cacheName = "", const std::string& cacheKey = "") {
    return R"({"name": "Ground", "components": [{"type": "MeshCollider",
        "vertices": [-30, 0, -30,  30, 0, -30,  30, 0, 30,  -30, 0, 30], "triangles": [0, 2, 1,  0, 3, 2]},
        {"type": "NavMeshSurface", "cacheName": ")" + cacheName + R"(", "cacheKey": ")" + cacheKey + R"("}]})";
}

// A block 2 m high from x = -halfWidth to +halfWidth, z = -2 to 2: only its sides and top,
// which is what blocks a path across the ground.
inline std::string block(float halfWidth) {
    const std::string w = std::to_string(halfWidth);
    return R"({"name": "Block", "components": [{"type": "MeshCollider",
        "vertices": [-)" + w + ", 0, -2, " + w + ", 0, -2, " + w + ", 0, 2, -" + w + ", 0, 2, -" + w + ", 2, -2, " + w +
           ", 2, -2, " + w + ", 2, 2, -" + w + R"(, 2, 2],
        "triangles": [0, 1, 5,  0, 5, 4,  1, 2, 6,  1, 6, 5,  2, 3, 7,  2, 7, 6,  3, 0, 4,  3, 4, 7,  4, 5, 6,  4, 6, 7]},
        {"type": "NavMeshSurface", "walkable": false}]})";
}

class NavScene : public ::testing::Test {
protected:
    // Boots a scene of the given object records (comma separated), on `dataDir` when given.
    void boot(const std::string& objects, const std::string& dataDir = "") {
        assets.write("build.json", R"({"scenes": ["Test"], "fixedStep": 0.01})");
        assets.write("scenes/Test.json", "{\"objects\": [" + objects + "]}");
        game.reset();
        game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.boot = false, .dataDir = dataDir, .assetsDir = assets.path()});
        ASSERT_TRUE(game->engine().boot());
    }
    platform::NavigationService& navigation() { return game->engine().service<platform::NavigationService>(); }

    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
};

}  // namespace navigation_test
