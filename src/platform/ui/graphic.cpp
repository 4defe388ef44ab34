/*
 * Exposes a graphic's colour and pointer flag as fields, and multiplies colour, tint and fade for
 * drawing.
 */
#include "platform/ui/graphic.h"

#include "platform/fields.h"

namespace platform::ui {

void Graphic::fields(FieldVisitor& v) {
    Widget::fields(v);
    v.field("color", color_);
    v.field("raycastTarget", raycastTarget_);
}

Color Graphic::displayColor() const {
    // The fade touches alpha only: 0.8 * 0.5 * 0.5 gives 0.2.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a * fadeAlpha_};
}

}  // namespace platform::ui
