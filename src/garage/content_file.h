#pragma once
// The garage's content (the car catalogue, the paint list) lives in data files under
// assets/garage/, apart from the scene. A component names its file in the scene and reads
// it at load into its records. Object references in the file (a car's place, a paint's
// lock marker) are names of objects of the loaded scene, looked up once, here.
#include <functional>
#include <string>

namespace platform {
class Engine;
class FieldVisitor;
}

namespace garage {

// Reads `file` (relative to the assets folder) with `visit`. False, with a log line naming
// the file, when it is missing or malformed; a field of the wrong type or a name that
// matches no object is logged and keeps its default.
bool readContentFile(platform::Engine& engine, const std::string& file,
                     const std::function<void(platform::FieldVisitor&)>& visit);

}  // namespace garage
