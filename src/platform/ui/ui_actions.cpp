/*
 * Lets code operate widgets by object instead of by screen position. Each action looks up the
 * widget, checks that a player could use it now, and then drives `UiSystem` or the widget itself.
 * Presses share one pointer id, so a press begun by `pointerDownOn` stays held in `UiSystem` until
 * `pointerUpOn` or another press with that id ends it.
 */
#include "platform/ui/ui_actions.h"

#include <charconv>
#include <cmath>

#include "platform/engine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

namespace {

// Scripts and tests press with a pointer of their own, apart from fingers and the mouse.
constexpr int kScriptPointer = -1;

using Result = std::optional<std::string>;

// Why the player could not use this widget now, or nothing.
Result unusable(const GameObject& object, const Selectable& widget) {
    // The first reason found is the one reported: a hidden widget that is also disabled reads as
    // hidden.
    if (auto reason = hiddenReason(object)) return "is hidden (" + *reason + ")";
    if (!widget.enabled()) return "is not interactable (its " + widget.typeName() + " is disabled)";
    if (!widget.interactable()) return std::string("is not interactable");
    return std::nullopt;
}

Result notAWidget(const char* kinds) { return std::string("is not ") + kinds; }

std::optional<float> parseNumber(const std::string& text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one finite number. "1.5" gives 1.5; "1.5x" stops before the x and is
    // refused, as is an empty text. `from_chars` also accepts "inf" and "nan", which is why
    // `isfinite` is checked.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> parseTruth(const std::string& text) {
    // Matching is exact and in lower case, so "True" yields nothing rather than counting as false.
    if (text == "true" || text == "on" || text == "1") return true;
    if (text == "false" || text == "off" || text == "0") return false;
    return std::nullopt;
}

}  // namespace

Result pressWidget(GameObject& object) {
    auto* widget = object.getComponent<Selectable>();
    if (!widget) return notAWidget("a button, toggle, slider or input field");
    if (auto why = unusable(object, *widget)) return why;
    auto& system = object.engine().service<UiSystem>();
    // No position is passed, so `pointerDown` sends no drag along with the press.
    system.pointerDown(*widget, kScriptPointer);
    // Coming up over the same widget makes it a click. If the widget was forgotten during the
    // press, the pointer holds nothing by now and this does nothing.
    system.pointerUp(kScriptPointer, widget);
    return std::nullopt;
}

Result pointerDownOn(GameObject& object) {
    auto* widget = object.getComponent<Selectable>();
    if (!widget) return notAWidget("a button, toggle, slider or input field");
    if (auto why = unusable(object, *widget)) return why;
    object.engine().service<UiSystem>().pointerDown(*widget, kScriptPointer);
    return std::nullopt;
}

Result pointerUpOn(GameObject& object) {
    auto& system = object.engine().service<UiSystem>();
    auto* widget = object.getComponent<Selectable>();
    // Unlike in the other actions, a failed check does not return at once: the message is kept
    // until the pointer has been released.
    Result why = widget ? unusable(object, *widget) : notAWidget("a button, toggle, slider or input field");
    // What the pointer holds is let go in any case, as a finger lifted anywhere would;
    // it is a click only over the widget it pressed.
    system.pointerUp(kScriptPointer, why ? nullptr : widget);
    return why;
}

Result setWidgetValue(GameObject& object, const std::string& value) {
    // The first kind found decides, in the order slider, input field, toggle; an object with
    // several has only that one set.
    if (auto* slider = object.getComponent<Slider>()) {
        if (auto why = unusable(object, *slider)) return why;
        auto number = parseNumber(value);
        // The text is checked before the widget is touched, so a bad value leaves the slider as it
        // was.
        if (!number) return "slider value '" + value + "' is not a number";
        slider->setValue(*number);
        return std::nullopt;
    }
    if (auto* field = object.getComponent<InputField>()) {
        if (auto why = unusable(object, *field)) return why;
        field->setText(value);
        field->endEdit();
        return std::nullopt;
    }
    if (auto* toggle = object.getComponent<Toggle>()) {
        if (auto why = unusable(object, *toggle)) return why;
        auto on = parseTruth(value);
        if (!on) return "toggle value '" + value + "' should be true or false";
        toggle->setIsOn(*on);
        return std::nullopt;
    }
    return notAWidget("a slider, input field or toggle");
}

std::optional<std::string> widgetText(const GameObject& object) {
    // An object with both kinds answers with its `Text`, not with the input field's content.
    if (auto* text = object.getComponent<Text>()) return text->text();
    if (auto* field = object.getComponent<InputField>()) return field->text();
    return std::nullopt;
}

bool isShown(const GameObject& object) { return !hiddenReason(object).has_value(); }

}  // namespace platform::ui
