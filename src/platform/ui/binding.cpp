/*
 * Turns bindings from scene data into calls when a widget event happens. For each binding,
 * runBindings() has runOne() check its shape, find the target by name, and then either switch the
 * object's active state or call an operation on one of its components. Failures come back as text
 * rather than exceptions, so the loop can log them with the binding's index and go on with the
 * next.
 */
#include "platform/ui/binding.h"

#include <optional>

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform::ui {

void Binding::fields(FieldVisitor& v) {
    v.field("target", target);
    v.field("component", component);
    v.field("operation", operation);
    v.field("arg", arg);
    v.field("dynamic", dynamic);
    v.field("setActive", setActive);
}

std::string Binding::describe() const {
    std::string out = "target '" + target + "'";
    if (!setActive.empty()) return out + ", setActive " + setActive.describe();
    out += ", " + component + "." + operation;
    // Same precedence as in runOne(): a dynamic binding ignores its fixed argument.
    if (dynamic) out += " with the event's value";
    else if (!arg.empty()) out += " with " + arg.describe();
    return out;
}

namespace {

// The first object named like the path's first part in the subtree (pre-order), then
// the rest of the path below it.
GameObject* findInSubtree(GameObject& root, std::string_view path) {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    if (root.name() == head) {
        if (slash == std::string_view::npos) return &root;
        // If the rest of the path is not below this object, the search goes on into its children,
        // where another object of the same name may fit.
        if (auto* below = root.transform().find(path.substr(slash + 1))) return &below->gameObject();
    }
    for (auto* child : root.transform().children())
        if (auto* found = findInSubtree(child->gameObject(), path)) return found;
    return nullptr;
}

// Matches the exact registered type name; the first such component wins, and components without a
// type are passed over.
Component* componentOfType(GameObject& object, std::string_view typeName) {
    for (auto& c : object.components())
        if (c->type() && c->type()->name == typeName) return c.get();
    return nullptr;
}

// One binding; the reason it could not run, or nothing.
std::optional<std::string> runOne(const Binding& binding, Component& source, const OpArg& eventValue) {
    // The shape is checked before any lookup, so a malformed binding reports its own mistake
    // rather than a missing object.
    if (binding.target.empty()) return std::string("it names no target");
    bool switchesActive = !binding.setActive.empty();
    if (switchesActive && !std::holds_alternative<bool>(binding.setActive))
        return "setActive should be true or false, not " + binding.setActive.describe();
    if (switchesActive && !(binding.component.empty() && binding.operation.empty()))
        return std::string("it has both setActive and an operation; use two bindings");
    if (!switchesActive && (binding.component.empty() || binding.operation.empty()))
        return std::string("it needs a component and an operation, or setActive");

    GameObject* target = findBindingTarget(source.gameObject(), binding.target);
    if (!target) return "no object named '" + binding.target + "'";
    if (switchesActive) {
        target->setActive(std::get<bool>(binding.setActive));
        return std::nullopt;
    }
    Component* component = componentOfType(*target, binding.component);
    if (!component) return "'" + target->name() + "' has no " + binding.component;
    // A reference is enough: the fixed argument lives in the copy made by runBindings(), which
    // outlasts the call.
    const OpArg& argument = binding.dynamic ? eventValue : binding.arg;
    if (!component->call(binding.operation, argument))
        return binding.component + " has no operation '" + binding.operation + "'";
    return std::nullopt;
}

}  // namespace

GameObject* findBindingTarget(GameObject& source, std::string_view path) {
    // Starts with the source's own subtree and widens by one ancestor at a time. With two copies
    // of a dialog that each hold a "Title", a button in the second copy finds the second "Title",
    // because its own dialog is searched before their common parent.
    for (Transform* t = &source.transform(); t; t = t->parent())
        if (auto* found = findInSubtree(t->gameObject(), path)) return found;
    // Reached only when nothing under the source's root matches, for targets in other hierarchies.
    return source.scene().findIncludingInactive(path);
}

void runBindings(const std::vector<Binding>& bindings, Component& source, std::string_view listName,
                 const OpArg& eventValue) {
    // A copy: an operation may reconfigure the widget whose event this is.
    auto list = bindings;
    for (size_t i = 0; i < list.size(); ++i) {
        auto failure = runOne(list[i], source, eventValue);
        if (failure)
            log::error(source.typeName() + " '" + source.name() + "': " + std::string(listName) + "[" + std::to_string(i) +
                       "] (" + list[i].describe() + ") not run: " + *failure);
    }
}

}  // namespace platform::ui
