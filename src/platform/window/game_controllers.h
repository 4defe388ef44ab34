#pragma once
// Game controllers: which pads SDL knows how to read. SDL's own list of controller layouts
// is used unless a "gamecontrollerdb.txt" (SDL's mapping format, one controller a line) is
// found: the player's data directory first, then the game's assets.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The first of `candidates` that is a readable file, if any.
std::optional<std::string> findControllerDatabase(const std::vector<std::string>& candidates);

// Adds the mappings of the first database found to SDL's (the game-controller subsystem must
// be on) and logs what was used; the number of mappings added (0 with SDL's built-in list or
// a file SDL could not read, which is logged).
int loadControllerDatabase(const std::vector<std::string>& candidates);

}  // namespace platform
