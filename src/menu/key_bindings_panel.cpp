/*
 * Runs the controls page around one piece of state: waiting_ names the action whose key is being
 * asked for and is empty when no question is open. OnChangeKey sets it and captures the keys,
 * onKey handles what is pressed, and closeQuestion clears it and releases the capture. The choices
 * themselves are kept in the preferences, so the rows are described afresh from there after a
 * change.
 */
#include "menu/key_bindings_panel.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace menu {

void KeyBindingsPanel::Row::fields(platform::FieldVisitor& v) {
    v.field("action", action);
    v.ref("keysText", keysText);
}

void KeyBindingsPanel::fields(platform::FieldVisitor& v) {
    v.field("bindings", bindings);
    v.records("_rows", _rows);
    v.ref("_pressKeyDialog", _pressKeyDialog);
    v.ref("_pressKeyText", _pressKeyText);
    v.ref("_messageText", _messageText);
    v.ref("_page", _page);
    v.refs("_hideWhileOpen", _hideWhileOpen);
}

void KeyBindingsPanel::load() {
    keys_ = platform::KeyBindings::read(engine(), bindings);
    // An unknown action is only reported; its row stays in the list.
    for (const auto& row : _rows)
        if (!keys_.find(row.action)) platform::log::error("keys: the controls page names an unknown action \"" + row.action + "\"");
    // Nothing is waiting yet, so a dialog left visible in the scene is hidden.
    if (_pressKeyDialog) _pressKeyDialog->setActive(false);
}

void KeyBindingsPanel::start() { refresh(); }

// Reads the page's own flag, which stays set while the panel around it is hidden; onEnable counts
// on that to find a page left open.
bool KeyBindingsPanel::pageOpen() const { return _page && _page->activeSelf(); }

void KeyBindingsPanel::OnOpenPage() {
    for (auto* other : _hideWhileOpen)
        if (other) other->setActive(false);
    if (_page) _page->setActive(true);
    say("");
    refresh();
}

void KeyBindingsPanel::OnClosePage() {
    if (!waiting_.empty()) closeQuestion();
    if (_page) _page->setActive(false);
    for (auto* other : _hideWhileOpen)
        if (other) other->setActive(true);
}

// Gone with its panel: the question ends now (its keys go back to the game); the page, if
// left open, closes when the panel comes back, so the dialog it stood in for shows again.
void KeyBindingsPanel::onDisable() {
    if (!waiting_.empty()) closeQuestion();
}

void KeyBindingsPanel::onEnable() {
    if (pageOpen()) OnClosePage();
}

void KeyBindingsPanel::onDestroy() {
    // The capture holds a callback to this object, so it is given back before the object goes.
    if (!waiting_.empty()) engine().service<platform::ui::UiSystem>().releaseKeys();
    waiting_.clear();
}

void KeyBindingsPanel::OnChangeKey(const std::string& action) {
    const auto* a = keys_.find(action);
    if (!a) {
        platform::log::error("keys: no action \"" + action + "\" to change");
        return;
    }
    // Set before the capture starts, because onKey ignores keys while this is empty.
    waiting_ = action;
    platform::log::info("keys: asking for a key for " + a->label);
    if (_pressKeyText)
        _pressKeyText->setText("Press a key or a gamepad button for " + a->label + ".\nEscape cancels.");
    if (_pressKeyDialog) _pressKeyDialog->setActive(true);
    engine().service<platform::ui::UiSystem>().captureKeys([this](const std::string& key) { onKey(key); });
}

void KeyBindingsPanel::onKey(const std::string& key) {
    if (waiting_.empty()) return;
    // Looked up before closeQuestion empties waiting_; the action is still needed afterwards for
    // the message.
    const auto* a = keys_.find(waiting_);
    if (key == "Escape") {
        platform::log::info("keys: the question for " + (a ? a->label : waiting_) + " was cancelled");
        closeQuestion();
        say(a ? a->label + " keeps its keys." : "");
        return;
    }
    const auto result = keys_.bind(engine().prefs(), waiting_, key);
    platform::log::info("keys: " + result.message);
    // A refusal keeps both waiting_ and the capture, so the next key comes back here.
    if (result.outcome == platform::KeyBindings::Outcome::Refused) {
        // The question stays: another key, or Escape.
        if (_pressKeyText && a) _pressKeyText->setText(result.message + "\nPress another key for " + a->label + ", or Escape.");
        return;
    }
    closeQuestion();
    say(result.message);
    refresh();
}

void KeyBindingsPanel::OnCancelKey() {
    if (waiting_.empty()) return;
    const auto* a = keys_.find(waiting_);
    closeQuestion();
    say(a ? a->label + " keeps its keys." : "");
}

void KeyBindingsPanel::OnResetKeys() {
    // Ends the question first, so a later key press cannot bind over the restored defaults.
    if (!waiting_.empty()) closeQuestion();
    keys_.resetAll(engine().prefs());
    refresh();
    say("Every control is back on its default keys.");
}

void KeyBindingsPanel::closeQuestion() {
    waiting_.clear();
    engine().service<platform::ui::UiSystem>().releaseKeys();
    if (_pressKeyDialog) _pressKeyDialog->setActive(false);
}

void KeyBindingsPanel::refresh() {
    const auto& prefs = engine().prefs();
    // Rewrites each row, not just the changed one, since a key taken from another control alters
    // that row too.
    for (const auto& row : _rows)
        if (row.keysText) row.keysText->setText(keys_.describe(prefs, row.action));
}

void KeyBindingsPanel::say(const std::string& message) {
    if (_messageText) _messageText->setText(message);
}

}  // namespace menu
