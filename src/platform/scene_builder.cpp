/*
 * Turns JSON records into scene objects with their components, children and templates. build()
 * limits the nesting and passes to buildObject, which hands template records to buildFromTemplate;
 * both come back to build() for children. Reading component fields only collects references in
 * refs_, since the named object may not exist yet. A template's are bound as soon as it is built,
 * the others when resolveReferences() is called after building. Errors are logged and counted, and
 * the build goes on with what remains.
 */
#include "platform/scene_builder.h"

#include <algorithm>

#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform {

using nlohmann::json;

SceneBuilder::SceneBuilder(Engine& engine, std::string source) : engine_(engine), source_(std::move(source)) {}

void SceneBuilder::error(const std::string& line) {
    ++errors_;
    log::error(line);
}

void SceneBuilder::buildAll(const json& objects, Transform* parent) {
    if (!objects.is_array()) {
        error(source_ + ": 'objects' should be a list");
        return;
    }
    for (auto& o : objects) build(o, parent);
}

// Children and template roots both pass through here, so both count towards the depth. Raising and
// lowering it around a single call keeps it balanced whichever way buildObject returns.
GameObject* SceneBuilder::build(const json& object, Transform* parent) {
    if (objectDepth_ >= kMaxObjectDepth) {
        error(source_ + ": objects nest more than " + std::to_string(kMaxObjectDepth) +
              " deep; the deeper children are left out");
        return nullptr;
    }
    ++objectDepth_;
    GameObject* built = buildObject(object, parent);
    --objectDepth_;
    return built;
}

GameObject* SceneBuilder::buildObject(const json& object, Transform* parent) {
    if (!object.is_object()) {
        error(source_ + ": an object entry should be a record { ... }");
        return nullptr;
    }
    std::string name = "Object";
    if (auto it = object.find("name"); it != object.end()) {
        if (it->is_string()) name = it->get<std::string>();
        else error(source_ + ": an object's \"name\" should be a text");
    }
    std::string where = source_ + ": object '" + name + "'";
    if (object.contains("template")) return buildFromTemplate(object, parent, where);

    auto& go = engine_.scene().createObject(name, parent);
    // Recorded before its children, so built_ holds parents first and a lookup by name meets the
    // parent before a child of the same name.
    built_.push_back(&go);
    applyObjectSettings(go, object, where);
    if (auto it = object.find("components"); it != object.end()) addComponents(go, *it, where);
    if (auto it = object.find("children"); it != object.end()) {
        if (it->is_array()) for (auto& child : *it) build(child, &go.transform());
        else error(where + ": 'children' should be a list");
    }
    // Runs after the children are built, so the components' built steps find them in place.
    runBuiltSteps(go);
    static const char* known[] = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "keepOnLoad"};
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Keys starting with '#' are accepted and ignored, so "#note" raises no error.
        bool isKnown = it.key()[0] == '#';
        for (auto* k : known) isKnown = isKnown || it.key() == k;
        if (!isKnown) error(where + ": unknown object setting '" + it.key() + "'");
    }
    return &go;
}

// Builds the template's root first, then lays this record's name, settings, overrides and extra
// children over it, in that order.
GameObject* SceneBuilder::buildFromTemplate(const json& object, Transform* parent, const std::string& where) {
    if (!object["template"].is_string()) {
        error(where + ": 'template' should be a resource path");
        return nullptr;
    }
    std::string path = object["template"].get<std::string>();
    // Depths 0 to 16 pass, so 17 templates can be open inside one another. A template that names
    // itself ends here or at the object depth limit instead of recursing forever.
    if (templateDepth_ > 16) {
        error(where + ": templates nest too deep at '" + path + "'");
        return nullptr;
    }
    const json* data = engine_.resources().load(path);
    if (!data) {
        error(where + ": template '" + path + "' could not be loaded");
        return nullptr;
    }
    ++templateDepth_;
    // While the template is built, error lines name the template; afterwards they name the outer
    // source again.
    std::string savedSource = source_;
    source_ = "resource '" + path + "'";
    // These mark where the template's own entries begin. If refs_ holds 5 entries now and the
    // template adds 3, entries 5 to 7 are resolved and the list is cut back to 5.
    size_t firstRef = refs_.size();
    size_t firstObject = built_.size();
    GameObject* root = build(*data, parent);
    // A template is self-contained: its references resolve now, by its own names,
    // before the scene renames its root.
    resolveFrom(firstRef, firstObject);
    source_ = savedSource;
    --templateDepth_;
    if (!root) return nullptr;
    if (auto it = object.find("name"); it != object.end() && it->is_string()) root->setName(it->get<std::string>());
    applyObjectSettings(*root, object, where);
    // References read from overrides come after the template's were resolved, so they stay in
    // refs_ and are bound with the enclosing build, whose objects they can name.
    if (auto it = object.find("overrides"); it != object.end()) applyOverrides(*root, *it, where);
    if (auto it = object.find("children"); it != object.end() && it->is_array())
        for (auto& child : *it) build(child, &root->transform());
    return root;
}

// Finds what the built steps created by comparing the descendants before and after. The children
// built from the record are already in built_, so only the new ones are added.
void SceneBuilder::runBuiltSteps(GameObject& go) {
    bool any = false;
    for (auto& c : go.components()) any = any || (c->type() && c->type()->built);
    if (!any) return;
    std::vector<GameObject*> before;
    collectDescendants(go, before);
    // Sorted for the binary_search below.
    std::sort(before.begin(), before.end());
    // Walks by index and asks for the size each time, as a built step may attach further
    // components.
    for (size_t i = 0; i < go.components().size(); ++i) {
        auto* c = go.components()[i].get();
        if (c->type() && c->type()->built) c->type()->built(*c);
    }
    // What the steps made is part of this build: the build's references can name it.
    std::vector<GameObject*> after;
    collectDescendants(go, after);
    for (auto* made : after)
        if (!std::binary_search(before.begin(), before.end(), made)) built_.push_back(made);
}

void SceneBuilder::collectDescendants(GameObject& go, std::vector<GameObject*>& out) {
    for (auto* child : go.transform().children()) {
        out.push_back(&child->gameObject());
        collectDescendants(child->gameObject(), out);
    }
}

// Each setting starts from the object's current value, so a key that is absent changes nothing.
// This lets it serve both new objects and template roots: a root on layer 5 stays there when the
// record gives only a "position".
void SceneBuilder::applyObjectSettings(GameObject& go, const json& object, const std::string& where) {
    std::vector<PendingRef> none;
    // The object's own settings are read like fields, for the same error lines.
    JsonFieldReader reader(object, where, none);
    std::string tag = go.tag();
    int layer = go.layer();
    bool active = go.activeSelf();
    bool keep = false;
    Vec3 position = go.transform().localPosition();
    // A given rotation is read over zero, not over the current angles. Without one, nothing is
    // written back below, which spares the existing rotation a round trip through Euler angles.
    Vec3 rotation = object.contains("rotation") ? Vec3(0) : go.transform().localEulerAngles();
    Vec3 scale = go.transform().localScale();
    reader.field("tag", tag);
    reader.field("layer", layer);
    reader.field("active", active);
    reader.field("keepOnLoad", keep);
    reader.field("position", position);
    reader.field("rotation", rotation);
    reader.field("scale", scale);
    errors_ += reader.errors();
    go.setTag(tag);
    go.setLayer(layer);
    go.transform().setLocalPosition(position);
    if (object.contains("rotation")) go.transform().setLocalEulerAngles(rotation);
    go.transform().setLocalScale(scale);
    if (keep) engine_.scene().keepOnLoad(go);
    if (!active) go.setActive(false);
}

void SceneBuilder::addComponents(GameObject& go, const json& list, const std::string& where) {
    if (!list.is_array()) {
        error(where + ": 'components' should be a list");
        return;
    }
    for (auto& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            error(where + ": a component entry needs a \"type\"");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const ComponentType* type = engine_.types().byName(typeName);
        if (!type) {
            error(where + ": unknown component type '" + typeName + "'");
            continue;
        }
        // Fields and the enabled flag are set before attach(), because outside a batch attaching
        // loads the component at once, and its load() should see its data.
        auto component = type->create();
        JsonFieldReader reader(entry, where + ", " + typeName, refs_);
        component->fields(reader);
        bool enabled = true;
        reader.field("enabled", enabled);
        // "type" was read directly from the entry and not through the reader, so it has to be
        // named here to avoid being reported.
        reader.reportUnknown({"type"});
        errors_ += reader.errors();
        if (!enabled) component->setEnabled(false);
        go.attach(std::move(component));
    }
}

// Reads the fields again on a component that already exists. Only the template's root is searched,
// and if it has several components of the type, the first one is changed.
void SceneBuilder::applyOverrides(GameObject& go, const json& overrides, const std::string& where) {
    if (!overrides.is_object()) {
        error(where + ": 'overrides' should be a record of component types");
        return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const ComponentType* type = engine_.types().byName(it.key());
        Component* target = nullptr;
        for (auto& c : go.components())
            if (c->type() == type) { target = c.get(); break; }
        if (!target) {
            error(where + ": override for '" + it.key() + "', which the template's root does not have");
            continue;
        }
        JsonFieldReader reader(*it, where + ", " + it.key(), refs_);
        target->fields(reader);
        reader.reportUnknown();
        errors_ += reader.errors();
    }
}

// For "Door/Handle" every built object named "Door" is tried, at any depth, until one has "Handle"
// below it. The scene's own path search, used last, starts from root objects only.
GameObject* SceneBuilder::lookup(const std::string& path, size_t firstObject) const {
    // Among the objects built from `firstObject` on (a template's own), then the rest of
    // this build, then the scene: by path from a named object, or by name.
    auto search = [&](size_t from, size_t to) -> GameObject* {
        auto slash = path.find('/');
        for (size_t i = from; i < to; ++i) {
            auto* go = built_[i];
            if (slash == std::string::npos) {
                if (go->name() == path) return go;
            } else if (go->name() == path.substr(0, slash)) {
                if (auto* t = go->transform().find(path.substr(slash + 1))) return &t->gameObject();
            }
        }
        return nullptr;
    };
    // Looking at the newest slice first makes each copy of a template bind to its own "Wheel", not
    // to that of a copy built earlier.
    if (auto* hit = search(firstObject, built_.size())) return hit;
    if (auto* hit = search(0, firstObject)) return hit;
    return engine_.scene().findIncludingInactive(path);
}

void SceneBuilder::resolveReferences() { resolveFrom(0, 0); }

// Binds the references from `first` on, preferring objects from `firstObject` on. With 0 and 0 it
// covers everything still waiting.
void SceneBuilder::resolveFrom(size_t first, size_t firstObject) {
    for (size_t i = first; i < refs_.size(); ++i) {
        auto& ref = refs_[i];
        GameObject* target = lookup(ref.path, firstObject);
        if (!target) error(ref.where + ": no object named '" + ref.path + "'");
        // assign() is called for a missing target as well, but its result counts only when there
        // is one, so a wrong name gives a single error line.
        if (!ref.assign(target) && target)
            error(ref.where + ": '" + ref.path + "' lacks the component this field refers to");
    }
    // Removes the handled references, so the enclosing build does not bind them again after the
    // template's root has been renamed.
    refs_.resize(first);
}

}  // namespace platform
