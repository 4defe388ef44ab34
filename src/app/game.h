#pragma once
// Boots the whole game on an engine: the player's store, the log file, every component type.
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace app {

struct GameOptions {
    std::optional<std::string> dataDir;     // --data-dir; else the usual places
    std::string assetsDir = GRIDLINE_ASSETS_DIR;
    uint64_t seed = 1;
    std::unique_ptr<platform::Clock> clock;  // the device clock when empty
};

struct Game {
    std::string dataDir;
    std::unique_ptr<platform::Engine> engine;
};

// Opens the store in the data directory and creates the engine with every game type registered.
// The first scene is not loaded: call engine->boot().
Game createGame(GameOptions options);

// Every component type the scene data may name.
void registerGameTypes(platform::ComponentTypes& types);

}  // namespace app
