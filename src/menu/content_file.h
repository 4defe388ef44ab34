#pragma once
// Menu content (level list, calendar, VIP levels, achievements) lives in data files under
// assets/menu/, apart from the scene that holds the widgets showing it. A component names
// its file in the scene and reads it at load into the same records the scene fills with
// widget references: the scene gives the widgets, the file the values.
#include <functional>
#include <string>

namespace platform {
class Engine;
class FieldVisitor;
}

namespace menu {

// Reads `file` (relative to the assets folder) with `visit`. False, with a log line naming
// the file, when it is missing, malformed or holds object references (which belong in the
// scene); fields it gets wrong are logged and keep their defaults.
bool readContentFile(platform::Engine& engine, const std::string& file,
                     const std::function<void(platform::FieldVisitor&)>& visit);

}  // namespace menu
