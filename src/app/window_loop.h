#pragma once
// Plays the game in a window: real input, the interface drawn every frame.
#include <optional>
#include <string>

#include "platform/engine.h"

namespace app {

struct WindowOptions {
    std::optional<double> seconds;           // stop after this much game time
    std::optional<std::string> screenshot;   // save the last frame here, then stop
    std::optional<std::string> screenshotDir;  // F12 saves "screenshot-N.png" here
    std::optional<std::string> dataDir;        // the player's: a gamecontrollerdb.txt there is used
    std::optional<std::string> frameLog;       // a line per frame shown (frame_log.h)
};

// The exit status; nothing when no window could be opened (the caller runs headless).
std::optional<int> runWindowed(platform::Engine& engine, const WindowOptions& options);

}  // namespace app
