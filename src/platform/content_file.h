#pragma once
// Content that lives in data files apart from the scene (the car catalogue, the paint
// list, levels, rewards, VIP levels): a component names its file in the scene and reads it
// at load into its records. Object references in the file are names of objects of the
// loaded scene, looked up once, here.
#include <functional>
#include <string>

namespace platform {

class Engine;
class FieldVisitor;

// Reads `file` (relative to the assets folder) with `visit`. False, with a log line naming
// the file, when it is missing or malformed; a field of the wrong type, an unknown field or
// a name that matches no object is logged and keeps its default.
bool readContentFile(Engine& engine, const std::string& file, const std::function<void(FieldVisitor&)>& visit);

}  // namespace platform
