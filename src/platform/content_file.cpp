/*
 * Reads a data file into a component's records in two passes: the visitor fills plain fields and
 * collects object references, which are then looked up by name in the current scene.
 */
#include "platform/content_file.h"

#include "platform/engine.h"
#include "platform/json_fields.h"
#include "platform/log.h"

namespace platform {

bool readContentFile(Engine& engine, const std::string& file,
                     const std::function<void(FieldVisitor&)>& visit) {
    const nlohmann::json* data = engine.resources().loadFile(file);
    if (!data) return false;  // the loader logged why
    if (!data->is_object()) {
        log::error("assets/" + file + ": content should be a record { ... }");
        return false;
    }
    std::vector<PendingRef> refs;
    JsonFieldReader reader(*data, "assets/" + file, refs);
    visit(reader);
    reader.reportUnknown();
    for (auto& ref : refs) {
        GameObject* target = engine.scene().findIncludingInactive(ref.path);
        if (!target) log::error(ref.where + ": no object '" + ref.path + "' in the scene");
        // assign also runs with a null target; the second test keeps a missing object to one log
        // line. Failed references do not change the result, which stays true.
        if (!ref.assign(target) && target) log::error(ref.where + ": '" + ref.path + "' lacks the component this field refers to");
    }
    return true;
}

}  // namespace platform
