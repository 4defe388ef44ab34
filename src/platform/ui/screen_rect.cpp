/*
 * Finds where an object is on the screen and why it may not be shown, by walking up its parents.
 * Positions are worked out afresh on each call: widgetFrame recurses up to the root canvas, then
 * applies one layout per level on the way back down.
 */
#include "platform/ui/screen_rect.h"

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widget.h"

namespace platform::ui {

WidgetFrame frameInParent(const GameObject& object, const WidgetFrame& parent) {
    const RectLayout* layout = layoutOf(object);
    Vec3 scale = object.transform().localScale();
    return childFrame(parent, layout ? *layout : RectLayout::stretch(), {scale.x, scale.y});
}

std::optional<WidgetFrame> widgetFrame(const GameObject& object, Vec2 screenSize) {
    auto* canvas = object.getComponent<Canvas>();
    // Only a root canvas ends the climb; a nested canvas is laid out in its parent like any other
    // object.
    if (canvas && canvas->isRoot()) return canvasFrame(screenSize, canvas->scaleFactor(screenSize));
    auto* parent = object.transform().parent();
    if (!parent) return std::nullopt;
    auto parentFrame = widgetFrame(parent->gameObject(), screenSize);
    if (!parentFrame) return std::nullopt;
    return frameInParent(object, *parentFrame);
}

std::optional<ScreenRect> screenRect(const GameObject& object, Vec2 screenSize) {
    auto frame = widgetFrame(object, screenSize);
    if (!frame) return std::nullopt;
    return frame->screenRect();
}

Canvas* rootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // Goes on past the first canvas found, so with nested canvases the outermost is returned.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* canvas = t->gameObject().getComponent<Canvas>()) root = canvas;
    return root;
}

std::optional<std::string> hiddenReason(const GameObject& object) {
    if (!object.activeInHierarchy()) return std::string("inactive");
    bool underCanvas = false;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        auto* canvas = t->gameObject().getComponent<Canvas>();
        if (!canvas) continue;
        underCanvas = true;
        // The search runs upwards, so of several disabled canvases the nearest to the object is
        // named.
        if (!canvas->enabled()) return "canvas '" + canvas->name() + "' is disabled";
    }
    if (!underCanvas) return std::string("not under a canvas");
    return std::nullopt;
}

}  // namespace platform::ui
