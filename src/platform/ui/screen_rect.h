#pragma once
// Where a widget is on the screen, and whether it is shown at all.
#include <optional>
#include <string>

#include "platform/ui/rect_layout.h"

namespace platform {
class GameObject;
}

namespace platform::ui {

class Canvas;

// The frame of an object inside its parent's frame: by its first widget's layout, or
// filling the parent when it has no widget.
WidgetFrame frameInParent(const GameObject& object, const WidgetFrame& parent);
// Through its parents up to its root canvas; nothing when the object is under no canvas.
std::optional<WidgetFrame> widgetFrame(const GameObject& object, Vec2 screenSize);
std::optional<ScreenRect> screenRect(const GameObject& object, Vec2 screenSize);

// The canvas at the top of the object's widget tree (the object's own when it is one).
Canvas* rootCanvasOf(const GameObject& object);
// Why the object is not shown ("inactive", "canvas 'HUD' is disabled", "not under a
// canvas"); nothing when it is shown.
std::optional<std::string> hiddenReason(const GameObject& object);

}  // namespace platform::ui
