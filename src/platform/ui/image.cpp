/*
 * Adds the sprite and its drawing and fill settings to a graphic's fields, and brings the fill
 * level into range on load.
 */
#include "platform/ui/image.h"

#include "platform/fields.h"

namespace platform::ui {

void Image::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v.field("sprite", sprite_);
    v.enumeration("imageType", imageType_,
                  {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
    v.enumeration("fillMethod", fillMethod_,
                  {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                   {"Radial360", FillMethod::Radial360}});
    v.field("fillAmount", fillAmount_);
    v.field("preserveAspect", preserveAspect_);
}

void Image::load() {
    Graphic::load();
    // The field is bound to the member, not the setter, so the clamp is applied here: 1.5 becomes
    // 1.
    setFillAmount(fillAmount_);
}

}  // namespace platform::ui
