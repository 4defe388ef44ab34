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

}  // namespace platform::ui

