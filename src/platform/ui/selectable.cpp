/*
 * Keeps a widget's press and hover flags and tints its target graphic to match. The pointer steps
 * and setters change a flag or setting and then call refreshState, which asks state() for the
 * state and applies its colour. Selection is not stored here: state() asks the interface system
 * for it each time.
 */
#include "platform/ui/selectable.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/ui/named_component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

void Selectable::fields(FieldVisitor& v) {
    Widget::fields(v);
    v.field("interactable", interactable_);
    v.enumeration("transition", transition_, {{"None", Transition::None}, {"ColorTint", Transition::ColorTint}});
    v.enumeration("navigation", navigation_, {{"None", Navigation::None}, {"Automatic", Navigation::Automatic}});
    v.field("normalColor", colors_.normal);
    v.field("highlightedColor", colors_.highlighted);
    v.field("pressedColor", colors_.pressed);
    v.field("selectedColor", colors_.selected);
    v.field("disabledColor", colors_.disabled);
    v.field("colorMultiplier", colors_.multiplier);
    v.ref("targetGraphic", targetGraphicObject_);
}

void Selectable::load() {
    Widget::load();
    // A named object without a graphic gives null and a log line; it does not fall back to this
    // object's own graphic.
    targetGraphic_ = targetGraphicObject_ ? componentNamedBy<Graphic>(targetGraphicObject_, *this, "targetGraphic", "graphic")
                                          : gameObject().getComponent<Graphic>();
}

void Selectable::onEnable() { refreshState(); }

// Clears the flags without raising `released`, so a pointerUp that arrives later does nothing.
// onEnable tints again from the cleared flags.
void Selectable::onDisable() {
    isPressed_ = false;
    isHovered_ = false;
    if (auto* system = engine().findService<UiSystem>()) system->forget(*this);
}

void Selectable::setInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    refreshState();
}

void Selectable::setColors(const StateColors& colors) {
    colors_ = colors;
    refreshState();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    refreshState();
}

SelectionState Selectable::state() const {
    // The order of the checks is the precedence: a selected widget shows as pressed while held
    // down, and selection hides the hover colour.
    if (!interactable_) return SelectionState::Disabled;
    if (isPressed_) return SelectionState::Pressed;
    auto* system = engine().findService<UiSystem>();
    if (system && system->selected() == &gameObject()) return SelectionState::Selected;
    if (isHovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::refreshState() {
    if (!targetGraphic_ || transition_ != Transition::ColorTint) return;
    Color c = colors_.normal;
    switch (state()) {
        case SelectionState::Normal: c = colors_.normal; break;
        case SelectionState::Highlighted: c = colors_.highlighted; break;
        case SelectionState::Pressed: c = colors_.pressed; break;
        case SelectionState::Selected: c = colors_.selected; break;
        case SelectionState::Disabled: c = colors_.disabled; break;
    }
    float m = colors_.multiplier;
    // Each channel, alpha included, is capped at 1 after multiplying: 0.78 with a multiplier of 2
    // gives 1, not 1.56.
    targetGraphic_->setTint({glm::min(c.r * m, 1.0f), glm::min(c.g * m, 1.0f), glm::min(c.b * m, 1.0f), glm::min(c.a * m, 1.0f)});
}

void Selectable::pointerDown() {
    if (!isInteractable()) return;
    // The flag and tint change before the event, so listeners already see the pressed state.
    isPressed_ = true;
    refreshState();
    pressed.raise();
}

void Selectable::pointerUp() {
    // A press that began is always released, even if the widget was locked meanwhile.
    if (!isPressed_) return;
    isPressed_ = false;
    refreshState();
    released.raise();
}

void Selectable::pointerClick() {
    // Checked again at the click, so a widget locked between the press and the click does not act.
    if (!isInteractable()) return;
    onClick();
}

void Selectable::setHovered(bool hovered) {
    if (isHovered_ == hovered) return;
    isHovered_ = hovered;
    refreshState();
}

}  // namespace platform::ui
