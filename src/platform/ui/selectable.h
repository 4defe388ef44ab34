#pragma once
// A widget the player can press: buttons, toggles, sliders, input fields.
//
// Its state (normal, highlighted under the pointer, pressed, selected, disabled when
// not interactable) tints its target graphic with the colour set for that state. The
// interface system drives the pointer steps: down, drag, up, and click when the up
// comes over the same widget as the down.
#include "platform/event.h"
#include "platform/ui/widget.h"

namespace platform::ui {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class Transition { None, ColorTint };
// Whether keyboard and gamepad navigation may select the widget (a drag surface: no).
enum class Navigation { None, Automatic };

struct StateColors {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color selected{0.96f, 0.96f, 0.96f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float multiplier = 1;
};

class Selectable : public Widget {
public:
    void fields(FieldVisitor& v) override;
    void load() override;
    void onEnable() override;
    void onDisable() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    // Interactable, enabled and on an active object.
    bool isInteractable() const { return interactable_ && isActiveAndEnabled(); }
    Navigation navigation() const { return navigation_; }

    SelectionState state() const;
    const StateColors& colors() const { return colors_; }
    void setColors(const StateColors& colors);
    Graphic* targetGraphic() const { return targetGraphic_; }
    void setTargetGraphic(Graphic* graphic);

    // Raised when the pointer goes down on the widget and when it is released again.
    Event<> pressed;
    Event<> released;

    // --- driven by the interface system ---
    void pointerDown();
    void pointerUp();
    void pointerClick();
    virtual void pointerDrag(Vec2 screenPoint) {}
    void setHovered(bool hovered);
    virtual void onSelected() {}
    virtual void onDeselected() {}
    // Re-tints the target graphic for the current state.
    void refreshState();

protected:
    virtual void onClick() {}
    void setNavigation(Navigation navigation) { navigation_ = navigation; }

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Navigation navigation_ = Navigation::Automatic;
    StateColors colors_;
    GameObject* targetGraphicObject_ = nullptr;
    Graphic* targetGraphic_ = nullptr;
    bool isPressed_ = false;
    bool isHovered_ = false;
};

}  // namespace platform::ui
