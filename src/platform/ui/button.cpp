/*
 * Adds click bindings to a selectable; code listening to `clicked` runs before the bindings.
 */
#include "platform/ui/button.h"

#include "platform/fields.h"

namespace platform::ui {

void Button::fields(FieldVisitor& v) {
    Selectable::fields(v);
    v.records("onClick", onClick_);
}

void Button::onClick() {
    clicked.raise();
    runBindings(onClick_, *this, "onClick");
}

}  // namespace platform::ui
