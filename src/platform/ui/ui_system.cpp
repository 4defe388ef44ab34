/*
 * Turns pointer events into presses, drags, clicks, hover and selection, and keeps the canvases in
 * drawing order. `afterFrame` feeds each event to `route`, which finds the widget under the point
 * and calls the same pointer steps that scripts can call directly. `pressed_` ties each pointer id
 * to the widget it holds from down to up. Widgets must call `forget` when they go away, because
 * the press list and the hover hold plain pointers.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_order.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

void UiSystem::setScreenSize(Vec2 size) {
    // A refused size leaves the previous one in force, so layout always has a positive width and
    // height to work with.
    if (size.x <= 0 || size.y <= 0) {
        log::error("interface: screen size " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                   " ignored; it must be positive");
        return;
    }
    screenSize_ = size;
}

// Only the address in `selected_` is compared until a living object matches, so a dangling pointer
// is never read through.
GameObject* UiSystem::selected() const {
    if (!selected_) return nullptr;
    // The object may have been destroyed since; its id tells a reused address apart.
    for (auto& o : engine_.scene().objects())
        if (o.get() == selected_ && o->id() == selectedId_ && !o->isDestroyed()) return selected_;
    return nullptr;
}

void UiSystem::notifySelection(GameObject& object, bool selected) {
    for (auto& c : object.components())
        if (auto* s = dynamic_cast<Selectable*>(c.get())) {
            if (selected) s->onSelected();
            else s->onDeselected();
            s->refreshState();
        }
}

void UiSystem::setSelected(GameObject* object) {
    // Read through `selected()`, so a destroyed object counts as no selection and gets no deselect
    // call.
    GameObject* previous = selected();
    if (previous == object) return;
    selectedWithKeys_ = false;
    selected_ = object;
    selectedId_ = object ? object->id() : 0;
    if (object) {
        // Each id appears once, at its latest place: with 3, 5, 7 in the history, selecting 5
        // gives 3, 7, 5. Beyond 32 entries the oldest drops out.
        std::erase(selectionHistory_, object->id());
        selectionHistory_.push_back(object->id());
        if (selectionHistory_.size() > 32) selectionHistory_.erase(selectionHistory_.begin());
    }
    // Both calls come after the new selection is stored, so a widget that asks for `selected()`
    // while being deselected already gets the new object.
    if (previous) notifySelection(*previous, false);
    if (object) notifySelection(*object, true);
}

const std::vector<Canvas*>& UiSystem::canvasesInDrawOrder() const {
    // Sorting waits until someone needs the order, so several canvas changes cost one sort. The id
    // breaks ties because `std::sort` does not keep equal elements in place.
    if (orderDirty_) {
        std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
            if (a->sortOrder() != b->sortOrder()) return a->sortOrder() < b->sortOrder();
            return a->gameObject().id() < b->gameObject().id();
        });
        orderDirty_ = false;
    }
    return canvases_;
}

Selectable* UiSystem::hitTest(Vec2 screenPoint) const {
    return ui::hitTest(canvasesInDrawOrder(), screenSize_, screenPoint);
}

std::optional<ScreenRect> UiSystem::screenRectOf(const GameObject& object) const { return screenRect(object, screenSize_); }

Selectable* UiSystem::pressedBy(int pointerId) const {
    for (auto& [id, widget] : pressed_)
        if (id == pointerId) return widget;
    return nullptr;
}

void UiSystem::pointerDown(Selectable& widget, int pointerId, std::optional<Vec2> at) {
    // A pointer that goes down again without having come up lets go of its old widget.
    if (pressedBy(pointerId)) pointerUp(pointerId, nullptr);
    setSelected(&widget.gameObject());
    // Recorded before the widget hears of the press: if it goes away while handling it, `forget`
    // finds the entry and removes it.
    pressed_.emplace_back(pointerId, &widget);
    widget.pointerDown();
    if (at) widget.pointerDrag(*at);
}

void UiSystem::pointerDrag(int pointerId, Vec2 at) {
    if (auto* widget = pressedBy(pointerId)) widget->pointerDrag(at);
}

void UiSystem::pointerUp(int pointerId, Selectable* over) {
    Selectable* widget = pressedBy(pointerId);
    if (!widget) return;
    // The pointer is freed before the widget is called, so a handler that starts a new press with
    // the same id does not release this one a second time.
    std::erase_if(pressed_, [pointerId](const auto& entry) { return entry.first == pointerId; });
    widget->pointerUp();
    if (over == widget) {
        notePressed(*widget);
        widget->pointerClick();
    }
}

void UiSystem::route(const PointerEvent& event) {
    switch (event.phase) {
        case PointerPhase::Down: {
            // Needed besides the reset in `setSelected`, which returns early when the hit object
            // is already selected.
            selectedWithKeys_ = false;
            Selectable* hit = hitTest(event.position);
            if (hit) pointerDown(*hit, event.id, event.position);
            else setSelected(nullptr);
            setHovered(hit);
            break;
        }
        case PointerPhase::Move:
            // The drag goes to the widget that was pressed, even with the pointer far outside it,
            // while hover follows whatever lies under the point.
            pointerDrag(event.id, event.position);
            setHovered(hitTest(event.position));
            break;
        case PointerPhase::Up:
            pointerUp(event.id, hitTest(event.position));
            // Touch screens: a lifted finger hovers over nothing.
            setHovered(nullptr);
            break;
    }
}

void UiSystem::setHovered(Selectable* widget) {
    if (hovered_ == widget) return;
    if (hovered_) hovered_->setHovered(false);
    hovered_ = widget;
    if (hovered_) hovered_->setHovered(true);
}

void UiSystem::afterFrame(double) {
    for (const auto& event : engine_.input().pointerEvents()) route(event);
}

void UiSystem::onSceneReplaced() {
    // Objects kept across the load keep their widgets; the selection starts afresh.
    keyCapture_ = nullptr;
    // Cleared directly instead of through `setSelected`, so no deselect calls go to the old
    // scene's objects.
    selected_ = nullptr;
    selectedId_ = 0;
    selectedWithKeys_ = false;
    selectionHistory_.clear();
    pressHistory_.clear();
    justPressed_ = 0;
    lastTargets_.clear();
}

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvases_.push_back(&canvas);
    orderDirty_ = true;
}

// Taking one out leaves the rest in order, so no new sort is needed.
void UiSystem::removeCanvas(Canvas& canvas) { std::erase(canvases_, &canvas); }

void UiSystem::forget(Selectable& widget) {
    // A later up from that pointer then finds nothing held and cannot click the widget.
    std::erase_if(pressed_, [&widget](const auto& entry) { return entry.second == &widget; });
    if (hovered_ == &widget) hovered_ = nullptr;
}

}  // namespace platform::ui
