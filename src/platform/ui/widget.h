#pragma once
// The base of every interface widget: a component with a rectangle layout.
//
// An object has one rectangle. When several widgets share an object (an Image and a
// Button), the first one on the object carries the layout; the others' layout fields
// are ignored, with a warning when data sets them.
#include "platform/component.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

class Widget : public Component {
public:
    void fields(FieldVisitor& v) override;
    void load() override;

    // The object's layout (the first widget's, see above).
    RectLayout& layout();
    const RectLayout& layout() const;

private:
    RectLayout layout_;
};

// The layout of an object's first widget; nothing for an object without widgets.
RectLayout* layoutOf(const GameObject& object);

// The component of type T on an object named in a field of `owner`; when the object has
// none, a log line naming the owner and the field, and nothing.
template <class T>
T* componentNamedBy(GameObject* object, const Component& owner, const char* field, const char* kind);

}  // namespace platform::ui

#include "platform/game_object.h"

namespace platform::ui {
void reportMissingComponent(const Component& owner, const char* field, const GameObject& object, const char* kind);

template <class T>
T* componentNamedBy(GameObject* object, const Component& owner, const char* field, const char* kind) {
    if (!object) return nullptr;
    if (auto* found = object->getComponent<T>()) return found;
    reportMissingComponent(owner, field, *object, kind);
    return nullptr;
}
}  // namespace platform::ui
