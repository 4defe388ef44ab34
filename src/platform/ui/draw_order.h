#pragma once
// The order widgets are drawn in, and so which one is on top under a point: canvases by
// sort order (the lowest first), and in each canvas parents before their children and
// earlier siblings before later ones. Inactive objects and what lies under a disabled
// canvas are not drawn.
#include <functional>
#include <vector>

#include "platform/ui/rect_layout.h"

namespace platform {
class GameObject;
}

namespace platform::ui {

class Canvas;
class Selectable;

// Every shown object of the root canvases, in draw order, with its frame.
void forEachInDrawOrder(const std::vector<Canvas*>& rootCanvases, Vec2 screenSize,
                        const std::function<void(GameObject&, const WidgetFrame&)>& visit);

// The topmost interactable widget under the point. A graphic that catches the pointer
// hands it to the nearest selectable on its object or above it (a button's label to the
// button); a non-interactable selectable lets the pointer through to what lies below;
// a graphic with no selectable above it stops it (a window's backdrop): nothing is hit.
Selectable* hitTest(const std::vector<Canvas*>& rootCanvases, Vec2 screenSize, Vec2 point);

}  // namespace platform::ui
