#pragma once
// What a player does to a widget, for headless runs, scripts and tests: the same path
// a real pointer takes once it has hit the widget. Each returns an error message
// (hidden, not interactable, not that kind of widget), or nothing when it worked.
#include <optional>
#include <string>

namespace platform {
class GameObject;
}

namespace platform::ui {

// Click: pointer down, up and click on a button; a toggle flips; an input field is selected.
std::optional<std::string> pressWidget(GameObject& object);
std::optional<std::string> pointerDownOn(GameObject& object);
std::optional<std::string> pointerUpOn(GameObject& object);
// Sets a slider's value or an input field's text (and raises their change events).
std::optional<std::string> setWidgetValue(GameObject& object, const std::string& value);
// The text a text widget or an input field shows; nothing when the object has neither.
std::optional<std::string> widgetText(const GameObject& object);
// Shown: active in the hierarchy, under an enabled canvas.
bool isShown(const GameObject& object);

}  // namespace platform::ui
