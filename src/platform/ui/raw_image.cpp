/*
 * Adds the texture id to the fields every graphic has.
 */
#include "platform/ui/raw_image.h"

#include "platform/fields.h"

namespace platform::ui {

void RawImage::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v.field("texture", texture_);
}

}  // namespace platform::ui
