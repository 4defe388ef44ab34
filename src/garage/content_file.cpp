/*
 * Loads one JSON file into the caller's fields through its visit callback, then turns the object
 * names met on the way into scene pointers.
 */
#include "garage/content_file.h"

#include "platform/engine.h"
#include "platform/json_fields.h"
#include "platform/log.h"

namespace garage {

bool readContentFile(platform::Engine& engine, const std::string& file,
                     const std::function<void(platform::FieldVisitor&)>& visit) {
    const nlohmann::json* data = engine.resources().loadFile(file);
    if (!data) return false;  // the loader logged why
    if (!data->is_object()) {
        platform::log::error("assets/" + file + ": content should be a record { ... }");
        return false;
    }
    // Object references collected during visit wait here until the whole record has been read.
    std::vector<platform::PendingRef> refs;
    platform::JsonFieldReader reader(*data, "assets/" + file, refs);
    visit(reader);
    reader.reportUnknown();
    for (auto& ref : refs) {
        platform::GameObject* target = engine.scene().findIncludingInactive(ref.path);
        if (!target) platform::log::error(ref.where + ": no object '" + ref.path + "' in the scene");
        // Assigned even when null, and one missing object does not make the read fail.
        ref.assign(target);
    }
    return true;
}

}  // namespace garage
