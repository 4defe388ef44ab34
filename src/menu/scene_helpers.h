#pragma once
// Small null-safe steps the menu's components share: a widget the scene did not wire up
// is skipped (the scene loader already logged the missing reference), never dereferenced.
#include <string>

#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace menu {

inline void setShown(platform::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
inline bool isShown(const platform::GameObject* object) { return object && object->activeSelf(); }

template <class Widget>
void setShown(Widget* widget, bool shown) {
    if (widget) widget->gameObject().setActive(shown);
}

inline void setText(platform::ui::Text* text, std::string value) {
    if (text) text->setText(std::move(value));
}
inline void setTint(platform::ui::Graphic* graphic, platform::Color color) {
    if (graphic) graphic->setColor(color);
}
inline void setSprite(platform::ui::Image* image, const std::string& sprite) {
    if (image) image->setSprite(sprite);
}

}  // namespace menu
