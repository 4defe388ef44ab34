// The controller database: the player's file first, then the game's; none means SDL's own.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "headless_game.h"
#include "platform/window/game_controllers.h"

namespace {

namespace fs = std::filesystem;

// Checks how a controller database file is picked and whether its mappings arrive in SDL.
// Candidates are tried in the order given and the first regular file wins, so the player's file
// goes ahead of the game's. Each test works in a temporary folder that it removes at the end.
TEST(ControllerDatabase, TheFirstFileThatExistsIsUsed) {
    const fs::path dir = testing_support::makeTempDir("controllers");
    const std::string mine = (dir / "mine.txt").string(), game = (dir / "game.txt").string();
    std::ofstream(game) << "\n";
    EXPECT_EQ(platform::findControllerDatabase({mine, game}), game) << "the player has none";
    std::ofstream(mine) << "\n";
    EXPECT_EQ(platform::findControllerDatabase({mine, game}), mine);
    // The second candidate exists but is a directory, so existence alone must not be enough.
    EXPECT_EQ(platform::findControllerDatabase({(dir / "none").string(), dir.string()}), std::nullopt)
        << "a folder is not a database";
    fs::remove_all(dir);
}

TEST(ControllerDatabase, ItsMappingsReachSdl) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const fs::path dir = testing_support::makeTempDir("controllers");
    const std::string file = (dir / "gamecontrollerdb.txt").string();
    const char* guid = "03000000deadbeef0000000000000000";
    std::ofstream(file) << "# a home-made pad\n"
                        << guid << ",Home Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n"
                        << "this line is not a mapping\n";
    // The result counts mappings taken, not lines: the comment and the malformed line add nothing.
    // SDL passes over mappings meant for another platform, so the count of 1 belongs to Linux.
    EXPECT_EQ(platform::loadControllerDatabase({file}), 1);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Home Pad"), std::string::npos);
    // SDL allocates the mapping string for the caller, who has to free it with SDL_free.
    SDL_free(mapping);
    EXPECT_EQ(platform::loadControllerDatabase({(dir / "missing.txt").string()}), 0);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    fs::remove_all(dir);
}

}  // namespace
