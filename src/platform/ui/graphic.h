#pragma once
// A widget that draws something: a colour, and whether it catches the pointer.
// What a renderer draws is displayColor(): the colour times the tint a button's state
// gives it, with the alpha a toggle fades it to.
#include "platform/ui/widget.h"

namespace platform::ui {

class Graphic : public Widget {
public:
    void fields(FieldVisitor& v) override;

    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool catches) { raycastTarget_ = catches; }

    // Set by the selectable (button, toggle, ...) that uses this graphic as its target.
    Color tint() const { return tint_; }
    void setTint(Color tint) { tint_ = tint; }
    // Set by a toggle on its checkmark: 1 shown, 0 faded out.
    float fadeAlpha() const { return fadeAlpha_; }
    void setFadeAlpha(float alpha) { fadeAlpha_ = glm::clamp(alpha, 0.0f, 1.0f); }

    Color displayColor() const;

private:
    Color color_ = Color::white();
    bool raycastTarget_ = true;
    Color tint_ = Color::white();
    float fadeAlpha_ = 1;
};

}  // namespace platform::ui
