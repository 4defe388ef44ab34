// The interface system's keys: typing into the edited field, key shortcuts, and moving
// and pressing the selection with the keyboard or a gamepad (ui_system.h).
#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <string>

#include "platform/ui/draw_order.h"
#include "platform/ui/input_field.h"
#include "platform/ui/key_shortcut.h"
#include "platform/ui/keyboard_navigation.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

namespace {


bool isFunctionKey(const std::string& key) {
    return key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1]));
}

bool isReturn(const std::string& key) { return key == "Return" || key == "Keypad Enter"; }

}  // namespace

InputField* UiSystem::editingField() const {
    GameObject* object = selected();
    if (!object || !object->activeInHierarchy()) return nullptr;
    auto* field = object->getComponent<InputField>();
    return field && field->isEditing() && field->isInteractable() ? field : nullptr;
}

std::optional<ScreenRect> UiSystem::keyboardHighlight() const {
    if (!selectedWithKeys_) return std::nullopt;
    GameObject* object = selected();
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    return screenRectOf(*object);
}

void UiSystem::addShortcut(KeyShortcut& shortcut) {
    if (std::find(shortcuts_.begin(), shortcuts_.end(), &shortcut) == shortcuts_.end()) shortcuts_.push_back(&shortcut);
}

void UiSystem::removeShortcut(KeyShortcut& shortcut) { std::erase(shortcuts_, &shortcut); }

void UiSystem::captureKeys(std::function<void(const std::string&)> handler) { keyCapture_ = std::move(handler); }
void UiSystem::releaseKeys() { keyCapture_ = nullptr; }

void UiSystem::beforeFrame() {
    auto& input = engine_.input();
    if (keyCapture_) {
        // The F-keys stay the game's (full screen, screenshot), as while typing in a field.
        std::set<std::string, std::less<>> keys = input.keysDown();
        std::erase_if(keys, [](const std::string& key) { return isFunctionKey(key); });
        for (const auto& key : keys) input.consumeKeyDown(key);
        for (const auto& key : keys) {
            // The handler may release the keys as it goes: the rest of this frame's are still its.
            auto handler = keyCapture_;
            if (!handler) break;
            handler(key);
        }
        return;
    }
    if (auto* field = editingField()) {
        editField(*field);
        return;
    }
    if (input.keysDown().empty()) return;
    // A copy: pressing a widget may consume keys or change what is shown.
    std::set<std::string, std::less<>> keys = input.keysDown();
    for (const auto& key : keys)
        if (runShortcut(key)) input.consumeKeyDown(key);
    navigate();
}

void UiSystem::editField(InputField& field) {
    auto& input = engine_.input();
    if (const auto& composing = input.compositionChange()) field.setComposition(*composing);
    if (!input.typedText().empty()) field.typeText(input.typedText());
    bool extend = input.getKey("Shift"), control = input.getKey("Ctrl");
    std::set<std::string, std::less<>> keys = input.keysDown();
    bool tab = keys.count("Tab") > 0;
    for (const auto& key : keys) {
        if (!field.isEditing()) break;
        if (key == "Backspace") field.editKey(EditKey::Backspace, extend);
        else if (key == "Delete") field.editKey(EditKey::Delete, extend);
        else if (key == "Left") field.editKey(EditKey::Left, extend);
        else if (key == "Right") field.editKey(EditKey::Right, extend);
        else if (key == "Home") field.editKey(EditKey::Home, extend);
        else if (key == "End") field.editKey(EditKey::End, extend);
        else if (key == "a" && control) field.editKey(EditKey::SelectAll);
        else if (isReturn(key)) field.submit();
        else if (key == "Escape") field.endEdit();
    }
    // Nothing else reads a key typed into the field ("w" steers, Escape opens the quit
    // dialog); Tab leaves the field for the next widget, function keys stay the game's.
    for (const auto& key : keys)
        if (key != "Tab" && !isFunctionKey(key)) input.consumeKeyDown(key);
    if (tab) navigate();
}

bool UiSystem::runShortcut(const std::string& key) {
    std::set<const GameObject*> answering;
    for (auto* shortcut : shortcuts_)
        if (shortcut->key() == key && shortcut->widget()) answering.insert(&shortcut->gameObject());
    if (answering.empty()) return false;
    Selectable* top = nullptr;
    forEachInDrawOrder(canvasesInDrawOrder(), screenSize_, [&](GameObject& object, const WidgetFrame& frame) {
        if (!answering.count(&object)) return;
        auto* widget = object.getComponent<Selectable>();
        if (!widget || !widget->isInteractable()) return;
        if (hitTest(frame.screenRect().center()) == widget) top = widget;
    });
    if (!top) return false;
    // Not an opener to come back to: a shortcut is pressed where the player is not.
    justPressed_ = 0;
    top->pointerDown();
    top->pointerUp();
    top->pointerClick();
    return true;
}

void UiSystem::click(Selectable& widget) {
    widget.pointerDown();
    widget.pointerUp();
    notePressed(widget);
    widget.pointerClick();
}

void UiSystem::notePressed(const Selectable& widget) {
    uint64_t id = widget.gameObject().id();
    justPressed_ = id;
    std::erase(pressHistory_, id);
    pressHistory_.push_back(id);
    if (pressHistory_.size() > 32) pressHistory_.erase(pressHistory_.begin());
}

void UiSystem::selectWithKeys(Selectable* widget) {
    justPressed_ = 0;
    if (!widget) return;
    setSelected(&widget->gameObject());
    selectedWithKeys_ = true;
}

void UiSystem::navigate() {
    auto& input = engine_.input();
    static const std::array<std::pair<const char*, Vec2>, 4> arrows{
        {{"Up", {0, 1}}, {"Down", {0, -1}}, {"Left", {-1, 0}}, {"Right", {1, 0}}}};
    bool tab = input.getKeyDown("Tab");
    const char* arrow = nullptr;
    Vec2 direction(0);
    for (auto& [name, d] : arrows)
        if (input.getKeyDown(name)) {
            arrow = name;
            direction = d;
            break;
        }
    const char* pressKey = input.getKeyDown("Return")         ? "Return"
                           : input.getKeyDown("Keypad Enter") ? "Keypad Enter"
                           : input.getKeyDown("Space")        ? "Space"
                                                              : nullptr;
    if (!tab && !arrow && !pressKey) return;
    auto targets = navigationTargets(*this);
    // What was there at the last key decides what is new now (a panel just opened).
    std::vector<const Selectable*> before = std::move(lastTargets_);
    lastTargets_.clear();
    for (auto& t : targets) lastTargets_.push_back(t.widget);
    if (targets.empty()) return;
    Selectable* current = nullptr;
    if (GameObject* object = selected())
        for (auto& t : targets)
            if (&t.widget->gameObject() == object) current = t.widget;
    bool backwards = tab && input.getKey("Shift");
    if (!current && (tab || arrow)) {
        // Nothing usable is selected: the selected button opened a panel over itself, or the
        // panel or dialog it was in closed. The latest pressed button that is shown again
        // (the one that opened what just closed) comes first; a panel that has just opened
        // over the pressed button comes next; then the latest pressed button still shown;
        // then what has appeared since the last key; then the latest selection still shown.
        auto isNew = [&](const Selectable* w) { return std::find(before.begin(), before.end(), w) == before.end(); };
        GameObject* hidden = selected();
        auto latestShown = [&](const std::vector<uint64_t>& history) -> Selectable* {
            for (auto id = history.rbegin(); id != history.rend(); ++id) {
                if (hidden && *id == hidden->id()) continue;
                for (auto& t : targets)
                    if (t.widget->gameObject().id() == *id) return t.widget;
            }
            return nullptr;
        };
        Selectable* opener = latestShown(pressHistory_);
        Selectable* appeared = nullptr;
        for (auto& t : targets)
            if (isNew(t.widget) && (!appeared || backwards)) appeared = t.widget;
        bool pressedJustNow = hidden && justPressed_ == hidden->id();
        Selectable* start = opener && isNew(opener)      ? opener
                            : pressedJustNow && appeared ? appeared
                            : opener                     ? opener
                            : appeared                   ? appeared
                                                         : latestShown(selectionHistory_);
        if (!start) start = backwards ? targets.back().widget : targets.front().widget;
        selectWithKeys(start);
        input.consumeKeyDown(tab ? "Tab" : arrow);
        return;
    }
    if (tab) {
        selectWithKeys(nextInReadingOrder(targets, current, backwards));
        input.consumeKeyDown("Tab");
    } else if (arrow) {
        if (auto* slider = dynamic_cast<Slider*>(current); slider && slider->stepByArrow(direction)) {
            selectedWithKeys_ = true;
            input.consumeKeyDown(arrow);
            return;
        }
        Selectable* next = nearestInDirection(targets, *current, direction);
        selectWithKeys(next ? next : current);
        input.consumeKeyDown(arrow);
    } else if (current) {
        selectedWithKeys_ = true;
        click(*current);
        input.consumeKeyDown(pressKey);
    }
}

}  // namespace platform::ui
