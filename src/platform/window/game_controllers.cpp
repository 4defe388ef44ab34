#include "platform/window/game_controllers.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/log.h"

namespace platform {

std::optional<std::string> findControllerDatabase(const std::vector<std::string>& candidates) {
    for (const auto& path : candidates) {
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
        if (std::ifstream(path).good()) return path;
    }
    return std::nullopt;
}

int loadControllerDatabase(const std::vector<std::string>& candidates) {
    const auto file = findControllerDatabase(candidates);
    if (!file) {
        log::info("window: no gamecontrollerdb.txt; SDL's built-in controller mappings are used");
        return 0;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(file->c_str());
    if (added < 0) {
        log::warning("window: the controller database " + *file + " could not be read (" + SDL_GetError() +
                     "); SDL's built-in controller mappings are used");
        return 0;
    }
    log::info("window: " + std::to_string(added) + " controller mappings from " + *file);
    return added;
}

}  // namespace platform
