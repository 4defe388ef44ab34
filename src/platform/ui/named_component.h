#pragma once
// Widgets name other objects in their fields (a toggle's group, a button's target
// graphic) and use a component of theirs. An object without that component is a data
// error worth a line, not a silent nothing.
#include "platform/game_object.h"

namespace platform::ui {

void reportMissingComponent(const Component& owner, const char* field, const GameObject& object, const char* kind);

// The T on `object`; nothing when no object is named, and a log line naming the owner
// and the field when the object has no T.
template <class T>
T* componentNamedBy(GameObject* object, const Component& owner, const char* field, const char* kind) {
    if (!object) return nullptr;
    if (auto* found = object->getComponent<T>()) return found;
    reportMissingComponent(owner, field, *object, kind);
    return nullptr;
}

}  // namespace platform::ui
