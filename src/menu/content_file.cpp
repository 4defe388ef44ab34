/*
 * Loads a JSON file through the engine's resources and hands the caller's visitor a reader over
 * it, so the same field descriptions that read a scene can read content.
 */
#include "menu/content_file.h"

#include "platform/engine.h"
#include "platform/json_fields.h"
#include "platform/log.h"

namespace menu {

bool readContentFile(platform::Engine& engine, const std::string& file,
                     const std::function<void(platform::FieldVisitor&)>& visit) {
    const nlohmann::json* data = engine.resources().loadFile(file);
    if (!data) return false;  // the loader logged why
    if (!data->is_object()) {
        platform::log::error("assets/" + file + ": content should be a record { ... }");
        return false;
    }
    std::vector<platform::PendingRef> refs;
    platform::JsonFieldReader reader(*data, "assets/" + file, refs);
    visit(reader);
    // Runs after the visit, once the reader knows which fields were asked for.
    reader.reportUnknown();
    // The visit has already run here, so a false return can still leave values changed.
    if (!refs.empty()) {
        platform::log::error("assets/" + file + ": '" + refs.front().path +
                             "' is an object reference; content files hold values, the scene holds the widgets");
        return false;
    }
    return true;
}

}  // namespace menu
