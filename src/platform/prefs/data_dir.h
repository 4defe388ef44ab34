#pragma once
// Where the game keeps the player's data: the preference store and the log file.
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kPrefsFileName = "prefs.sqlite";

// The data directory: the --data-dir value if given, else $GRIDLINE_DATA_DIR, else
// $XDG_DATA_HOME/gridline, else $HOME/.local/share/gridline. Creates it with its parents;
// if that fails the path is still returned (the store then falls back to memory) and logged.
std::string resolveDataDir(std::optional<std::string> commandLineDir);

// The preference store file inside a data directory.
std::string prefsPath(const std::string& dataDir);

}  // namespace platform
