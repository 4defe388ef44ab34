#pragma once
// The interface system: the screen the canvases lay out on, the currently selected
// object, and the routing of pointer events to widgets.
//
// Pointer routing, after each frame's late steps: a pointer going down on a widget
// selects its object and presses it; moving drags it (sliders follow); going up releases
// it, and counts as a click only if it comes up over the same widget. A down over
// nothing clears the selection.
#include <optional>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

class Canvas;
class Selectable;

class UiSystem : public EngineService {
public:
    explicit UiSystem(Engine& engine);

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size);

    // Set when a widget is pressed; any component may read or change it. Nothing when
    // the selected object has been destroyed.
    GameObject* selected() const;
    void setSelected(GameObject* object);

    Selectable* hitTest(Vec2 screenPoint) const;
    std::optional<ScreenRect> screenRectOf(const GameObject& object) const;
    // Root canvases, lowest sort order first (ties: the earlier created first).
    const std::vector<Canvas*>& canvasesInDrawOrder() const;

    // The pointer steps, by pointer id (a finger, the mouse, a script's own pointer).
    void pointerDown(Selectable& widget, int pointerId, std::optional<Vec2> at = std::nullopt);
    void pointerDrag(int pointerId, Vec2 at);
    // Releases what the pointer pressed; a click when `over` is that same widget.
    void pointerUp(int pointerId, Selectable* over);
    Selectable* pressedBy(int pointerId) const;

    void afterFrame(double realDt) override;
    void onSceneReplaced() override;

    // --- called by widgets ---
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void canvasOrderChanged() { orderDirty_ = true; }
    // A widget is going away (disabled, deactivated, destroyed).
    void forget(Selectable& widget);

private:
    void route(const PointerEvent& event);
    void setHovered(Selectable* widget);
    static void notifySelection(GameObject& object, bool selected);

    Engine& engine_;
    Vec2 screenSize_{1280, 720};
    GameObject* selected_ = nullptr;
    uint64_t selectedId_ = 0;
    std::vector<std::pair<int, Selectable*>> pressed_;
    Selectable* hovered_ = nullptr;
    mutable std::vector<Canvas*> canvases_;
    mutable bool orderDirty_ = false;
};

}  // namespace platform::ui
