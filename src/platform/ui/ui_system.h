#pragma once
// The interface system: the screen the canvases lay out on, the currently selected
// object, and the routing of pointer events to widgets.
//
// Pointer routing, after each frame's late steps: a pointer going down on a widget
// selects its object and presses it; moving drags it (sliders follow); going up releases
// it, and counts as a click only if it comes up over the same widget. A down over
// nothing clears the selection.
//
// Keys, before any component's step sees them (src/platform/ui/keyboard.cpp): while an
// input field is being edited, typed text and the editing keys go to it and no one else
// sees a key that frame (Tab still moves on). Otherwise a key that a shown KeyShortcut
// answers presses its widget; then, on canvases that allow it, Tab/Shift-Tab and the
// arrow keys move the selection and Return/Space press the selected widget. A selection
// made with keys is outlined on screen (`keyboardHighlight`). While a component captures
// the keys (`captureKeys`, the "press a key" question) every pressed key goes to it instead.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/ui/rect_layout.h"

namespace platform::ui {

class Canvas;
class InputField;
class KeyShortcut;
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

    // The field being edited, if any: the window turns the keyboard's text input on for it.
    InputField* editingField() const;
    // Where the selected widget is outlined: only a selection made with keys shows one.
    std::optional<ScreenRect> keyboardHighlight() const;
    bool selectedWithKeys() const { return selectedWithKeys_; }
    // Every key pressed from the next frame on (but the F-keys, which stay the game's) goes
    // to `handler`, in name order, and no widget or component sees it, until `releaseKeys`
    // (which the handler may call itself). The scene going away releases them too.
    void captureKeys(std::function<void(const std::string&)> handler);
    void releaseKeys();
    bool capturingKeys() const { return bool(keyCapture_); }

    void beforeFrame() override;
    void afterFrame(double realDt) override;
    void onSceneReplaced() override;

    // --- called by widgets ---
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    void canvasOrderChanged() { orderDirty_ = true; }
    // A widget is going away (disabled, deactivated, destroyed).
    void forget(Selectable& widget);
    void addShortcut(KeyShortcut& shortcut);
    void removeShortcut(KeyShortcut& shortcut);

private:
    void route(const PointerEvent& event);
    void setHovered(Selectable* widget);
    static void notifySelection(GameObject& object, bool selected);
    void editField(InputField& field);
    bool runShortcut(const std::string& key);
    void navigate();
    void selectWithKeys(Selectable* widget);
    void click(Selectable& widget);
    void notePressed(const Selectable& widget);

    Engine& engine_;
    Vec2 screenSize_{1280, 720};
    GameObject* selected_ = nullptr;
    uint64_t selectedId_ = 0;
    std::vector<std::pair<int, Selectable*>> pressed_;
    Selectable* hovered_ = nullptr;
    bool selectedWithKeys_ = false;
    std::vector<KeyShortcut*> shortcuts_;
    std::vector<const Selectable*> lastTargets_;  // the navigation targets at the last key
    std::vector<uint64_t> selectionHistory_;      // ids of the latest selected objects, oldest first
    std::vector<uint64_t> pressHistory_;          // ids of the latest clicked widgets' objects
    uint64_t justPressed_ = 0;                    // the last thing the player did: clicked this
    mutable std::vector<Canvas*> canvases_;
    mutable bool orderDirty_ = false;
    std::function<void(const std::string&)> keyCapture_;
};

}  // namespace platform::ui
