/*
 * Walks the widget trees of the root canvases in two directions: forwards to visit objects in draw
 * order, backwards to find what a point hits. Both walks hand a frame down the tree, each child's
 * worked out from its parent's, so drawing and hit testing agree on where a widget lies. The
 * canvases must come in already sorted, lowest first, as nothing here sorts them.
 */
#include "platform/ui/draw_order.h"

#include <optional>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

namespace {

bool isShownChild(const GameObject& child) {
    if (!child.activeInHierarchy()) return false;
    auto* canvas = child.getComponent<Canvas>();
    return !canvas || canvas->enabled();
}

// A nested canvas is reached through its root's tree, so starting from it as well would visit its
// widgets twice.
bool drawsRoot(const Canvas* canvas) {
    return canvas->isActiveAndEnabled() && canvas->isRoot();
}

void visitTree(GameObject& object, const WidgetFrame& frame,
               const std::function<void(GameObject&, const WidgetFrame&)>& visit) {
    visit(object, frame);
    for (auto* child : object.transform().children()) {
        auto& c = child->gameObject();
        if (isShownChild(c)) visitTree(c, frameInParent(c, frame), visit);
    }
}

bool catchesPointer(const GameObject& object) {
    for (auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget()) return true;
        if (dynamic_cast<const Selectable*>(c.get())) return true;
    }
    return false;
}

Selectable* enabledSelectableOn(const GameObject& object) {
    for (auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->enabled()) return s;
    return nullptr;
}

// The search starts on the object itself and passes over disabled selectables. The root canvas's
// own object is still tested before the climb stops.
Selectable* handlerFor(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* s = enabledSelectableOn(t->gameObject())) return s;
        if (auto* canvas = t->gameObject().getComponent<Canvas>(); canvas && canvas->isRoot()) break;
    }
    return nullptr;
}

// Topmost first: later children before earlier ones, children before their parent.
// Nothing: the point is not decided here. A value: decided (nullptr: stopped by a graphic).
std::optional<Selectable*> hitInTree(GameObject& object, const WidgetFrame& frame, Vec2 point) {
    const auto& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto& c = (*it)->gameObject();
        if (!isShownChild(c)) continue;
        // A decided nullptr also ends the search here, so a backdrop blocks its earlier siblings
        // and its parent.
        if (auto decided = hitInTree(c, frameInParent(c, frame), point)) return decided;
    }
    // The rectangle is checked only after the children, so a child reaching outside its parent can
    // still be hit.
    if (!catchesPointer(object) || !frame.screenRect().contains(point)) return std::nullopt;
    Selectable* handler = handlerFor(object);
    if (!handler) return static_cast<Selectable*>(nullptr);
    if (!handler->isInteractable()) return std::nullopt;
    return handler;
}

}  // namespace

void forEachInDrawOrder(const std::vector<Canvas*>& rootCanvases, Vec2 screenSize,
                        const std::function<void(GameObject&, const WidgetFrame&)>& visit) {
    for (auto* canvas : rootCanvases)
        if (drawsRoot(canvas))
            visitTree(canvas->gameObject(), canvasFrame(screenSize, canvas->scaleFactor(screenSize)), visit);
}

Selectable* hitTest(const std::vector<Canvas*>& rootCanvases, Vec2 screenSize, Vec2 point) {
    for (auto it = rootCanvases.rbegin(); it != rootCanvases.rend(); ++it) {
        Canvas* canvas = *it;
        if (!drawsRoot(canvas)) continue;
        auto frame = canvasFrame(screenSize, canvas->scaleFactor(screenSize));
        // The stored pointer may be null: a backdrop on this canvas keeps lower canvases from
        // being tried.
        if (auto decided = hitInTree(canvas->gameObject(), frame, point)) return *decided;
    }
    return nullptr;
}

}  // namespace platform::ui
