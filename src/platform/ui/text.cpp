/*
 * Lists the fields of a text widget and corrects an unusable font size on loading, so that the
 * size is positive once load has run.
 */
#include "platform/ui/text.h"

#include "platform/fields.h"
#include "platform/log.h"

namespace platform::ui {

void Text::fields(FieldVisitor& v) {
    Graphic::fields(v);
    v.field("text", text_);
    v.field("fontSize", fontSize_);
    v.field("font", font_);
    // These strings are the names the field visitor is given for each alignment, separate from the
    // enum's own spelling in code.
    v.enumeration("alignment", alignment_,
                  {{"UpperLeft", TextAlignment::UpperLeft}, {"UpperCenter", TextAlignment::UpperCenter},
                   {"UpperRight", TextAlignment::UpperRight}, {"MiddleLeft", TextAlignment::MiddleLeft},
                   {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
                   {"LowerLeft", TextAlignment::LowerLeft}, {"LowerCenter", TextAlignment::LowerCenter},
                   {"LowerRight", TextAlignment::LowerRight}});
    v.field("outlineColor", outlineColor_);
}

void Text::load() {
    Graphic::load();
    // Zero and negative sizes are replaced by 14 here, whereas setFontSize turns them into 1
    // without a log line.
    if (fontSize_ <= 0) {
        log::error("Text '" + name() + "': fontSize must be positive, not " + std::to_string(fontSize_) + "; using 14");
        fontSize_ = 14;
    }
}

}  // namespace platform::ui
