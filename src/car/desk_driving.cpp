/*
 * Reads the keyboard and gamepad each frame and passes them to the race or to its on-screen
 * controls. update runs a chain of stages in a fixed order: start screen, control choice, pause,
 * open dialog and last the driving controls, and a stage that takes the frame returns, so one key
 * press does not act twice. load has to run first, because it finds the race and gives held_ one
 * entry for each control. The player's keys are read there and again when a pause ends, which also
 * rewrites the help line.
 */
#include "car/desk_driving.h"

#include <algorithm>

#include "car/race_links.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/input.h"
#include "platform/input/key_bindings.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_system.h"

namespace car {

namespace {

const char* const KEY_HELP_SHOWN = "Key Help Shown";

// True in the frame a listed key goes down; an empty list gives false, so a control without keys
// stays idle.
bool anyDown(const platform::Input& input, const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return input.getKeyDown(k); });
}
bool anyHeld(const platform::Input& input, const std::vector<std::string>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return input.getKey(k); });
}
// A control the player could press with a finger now.
platform::ui::Selectable* usable(platform::GameObject& control) {
    auto* widget = control.getComponent<platform::ui::Selectable>();
    return widget && widget->isInteractable() && platform::ui::isShown(control) ? widget : nullptr;
}

}  // namespace

void DeskDriving::KeyControl::fields(platform::FieldVisitor& v) {
    v.field("action", action);
    v.field("keys", keys);
    v.ref("control", control);
}

void DeskDriving::fields(platform::FieldVisitor& v) {
    v.records("controls", controls);
    v.field("tapKeys", tapKeys);
    v.field("confirmKeys", confirmKeys);
    v.field("pauseKeys", pauseKeys);
    v.field("pauseAction", pauseAction);
    v.field("bindings", bindings);
    v.field("previousChoiceKeys", previousChoiceKeys);
    v.field("nextChoiceKeys", nextChoiceKeys);
    v.ref("controlSelectPanel", controlSelectPanel);
    v.refs("controlChoices", controlChoices);
    v.ref("keyHelp", keyHelp);
    v.ref("keyHelpText", keyHelpText);
}

void DeskDriving::load() {
    race_ = findRaceCentral(scene());
    // handleControls indexes held_ with the position in controls, so controls must not grow after
    // this without resizing held_ too.
    held_.assign(controls.size(), false);
    if (keyHelp) keyHelp->setActive(false);
    readBindings();
}

void DeskDriving::readBindings() {
    if (bindings.empty()) return;
    // The text is overwritten below, so the pattern is kept from the first read. A later read
    // would otherwise find "Down/S" where "{Brake}" stood and could not put new keys in.
    if (keyHelpText && keyHelpPattern_.empty()) keyHelpPattern_ = keyHelpText->text();
    const auto keys = platform::KeyBindings::read(engine(), bindings);
    const auto& prefs = engine().prefs();
    // An action missing from the bindings is logged but still looked up, so the control's keys
    // become whatever that lookup returns.
    auto chosen = [&](const std::string& action) {
        if (!keys.find(action)) platform::log::error("keys: " + bindings + " has no action \"" + action + "\"");
        return keys.keys(prefs, action);
    };
    // Controls without an action keep the keys they were set up with.
    for (auto& control : controls)
        if (!control.action.empty()) control.keys = chosen(control.action);
    if (!pauseAction.empty()) {
        pauseKeys = chosen(pauseAction);
        pauseKeys.insert(pauseKeys.begin(), "Escape");  // the back key always pauses
    }
    // Tilt mode steers on the axis: with the steering controls' keys.
    std::vector<std::string> left, right;
    // If two controls name the same steering action, the later one's keys win.
    for (auto& control : controls) {
        if (control.action == "Steer Left") left = control.keys;
        if (control.action == "Steer Right") right = control.keys;
    }
    // With no steering keys on either side, the axis keeps the keys it had.
    if (!left.empty() || !right.empty()) engine().input().setAxisKeys("Horizontal", left, right);
    if (keyHelpText) keyHelpText->setText(keyHelpWithKeys(keyHelpPattern_, keys, prefs));
}

std::string DeskDriving::keyHelpWithKeys(const std::string& pattern, const platform::KeyBindings& keys, const platform::Prefs& prefs) {
    using platform::KeyBindings;
    // Separators go between names: "Down" and "S" with "/" give "Down/S", and an empty list gives
    // "-" so the help line shows no gap.
    auto joined = [](const std::vector<std::string>& names, const char* separator) {
        std::string text;
        for (const auto& n : names) text += (text.empty() ? "" : separator) + n;
        return text.empty() ? std::string("-") : text;
    };
    std::vector<std::string> pad;
    for (const auto& action : keys.actions())
        for (const auto& k : keys.keys(prefs, action.name))
            if (KeyBindings::isGamepad(k)) {
                std::string name = KeyBindings::displayName(k).substr(4);  // without "Pad "
                // "Stick Left" and "Stick Right" both become "Stick", and the search below then
                // lists it once.
                if (name.rfind("Stick ", 0) == 0) name = "Stick";           // one word for its directions
                if (std::find(pad.begin(), pad.end(), name) == pad.end()) pad.push_back(name);
            }
    std::string text;
    size_t at = 0;
    while (at < pattern.size()) {
        // Without an opening brace, close takes npos as well, so the one test below covers both
        // "no more places" and "a brace left open"; the rest is then copied as written.
        const size_t open = pattern.find('{', at), close = open == std::string::npos ? open : pattern.find('}', open);
        if (close == std::string::npos) {
            text += pattern.substr(at);
            break;
        }
        text += pattern.substr(at, open - at);
        // For "Brake: {Brake}", open is 7 and close is 13, so the name is the 5 characters from 8
        // on, and the scan goes on at 14.
        const std::string name = pattern.substr(open + 1, close - open - 1);
        if (name == "Gamepad") {
            text += joined(pad, ", ");
        } else if (keys.find(name)) {
            std::vector<std::string> board;
            for (const auto& k : keys.keys(prefs, name))
                if (!KeyBindings::isGamepad(k)) board.push_back(KeyBindings::displayName(k));
            text += joined(board, "/");
        } else {
            text += pattern.substr(open, close - open + 1);  // not a control: left as written
        }
        at = close + 1;
    }
    return text;
}

void DeskDriving::update() {
    const auto& input = engine().input();
    // The pause's settings may have changed the keys: the race drives on the new ones.
    const bool paused = race_ && race_->paused();
    // True in the one frame where the pause has ended, however it was ended, by key or by touch.
    if (wasPaused_ && !paused) {
        std::vector<std::vector<std::string>> before;
        // The old keys are copied because readBindings replaces them in place; they serve the log
        // message alone.
        for (const auto& control : controls) before.push_back(control.keys);
        readBindings();
        for (size_t i = 0; i < controls.size(); ++i)
            if (controls[i].keys != before[i]) platform::log::info("keys: the race drives " + controls[i].action + " with its new keys");
    }
    // Stored before the early returns below, so the end of a pause is noticed even in a frame that
    // another stage takes.
    wasPaused_ = paused;
    keyHelpStep();
    // Until the start screen is tapped this stage takes the frame with or without a key, so
    // pausing and driving keys do nothing yet.
    if (race_ && !race_->tapCanvasPressed()) {
        if (anyDown(input, tapKeys)) race_->tapStartCanvas();
        return;
    }
    if (handleControlSelect()) return;
    // A pause key that can neither resume nor pause here does not end the frame; the stages below
    // still run.
    if (race_ && anyDown(input, pauseKeys)) {
        if (race_->paused()) {
            race_->OnResume();
            return;
        }
        // Not before the start, after the result, or while the demo race holds the game.
        if (race_->gameplayStarted() && !race_->gameDecision() && engine().time().timeScale > 0) {
            race_->OnPause();
            return;
        }
    }
    // Confirm keys take the frame when a dialog accepts them; otherwise the driving controls get
    // their turn.
    if (race_ && (race_->paused() || race_->gameDecision()) && anyDown(input, confirmKeys) && race_->confirmOpenDialog()) return;
    handleControls();
}

bool DeskDriving::handleControlSelect() {
    if (!controlSelectPanel || !controlSelectPanel->activeInHierarchy() || controlChoices.empty()) return false;
    const auto& input = engine().input();
    const int last = int(controlChoices.size()) - 1;
    // choice_ outlives the panel, so it is brought back into range before it is used as an index.
    choice_ = std::clamp(choice_, 0, last);
    if (anyDown(input, previousChoiceKeys)) choice_ = std::max(0, choice_ - 1);
    if (anyDown(input, nextChoiceKeys)) choice_ = std::min(last, choice_ + 1);
    auto* chosen = controlChoices[size_t(choice_)];
    // Selected anew in each frame the panel is open, so the highlight follows choice_ even if
    // something else was selected in between.
    if (chosen) engine().service<platform::ui::UiSystem>().setSelected(chosen);
    if (chosen && (anyDown(input, confirmKeys) || anyDown(input, tapKeys))) platform::ui::pressWidget(*chosen);
    // An open panel takes the frame even without a key, which keeps the pause keys and driving
    // controls from acting behind it.
    return true;
}

void DeskDriving::handleControls() {
    const auto& input = engine().input();
    for (size_t i = 0; i < controls.size(); ++i) {
        auto* control = controls[i].control;
        if (!control) continue;
        // A press needs the key to go down in this frame. A key already held when its control
        // becomes usable does nothing until it is pressed again.
        if (!held_[i] && anyDown(input, controls[i].keys)) {
            if (auto* widget = usable(*control)) {
                widget->pointerDown();
                // Set together with pointerDown, so a later pointerUp has a press to match. A key
                // pressed on an unusable control leaves no mark.
                held_[i] = true;
            }
        } else if (held_[i] && !anyHeld(input, controls[i].keys)) {
            // Release tests whether the keys are still held, not whether one came up in this
            // frame, so a key let go while another stage had the frame is still released
            // afterwards. With two keys for a control, both must be up.
            held_[i] = false;
            auto* widget = control->getComponent<platform::ui::Selectable>();
            if (!widget) continue;
            // Let go in any case, as a lifted finger would; a click only on a control still usable.
            widget->pointerUp();
            if (usable(*control)) widget->pointerClick();
        }
    }
}

void DeskDriving::keyHelpStep() {
    if (!keyHelp) return;
    if (!helpShown_ && race_ && race_->gameplayStarted()) {
        // Makes the stored preference be looked up once in this component's life; the preference
        // itself keeps the help from coming back in later races.
        helpShown_ = true;
        auto& prefs = engine().prefs();
        if (prefs.getInt(KEY_HELP_SHOWN, 0) == 0) {
            prefs.setInt(KEY_HELP_SHOWN, 1);
            helpLeft_ = kKeyHelpSeconds;
        }
    }
    // The help gives way to the control choice and to every stop of the game (the demo's
    // hints, the pause), and its seconds run only while it is on screen.
    const bool choosing = controlSelectPanel && controlSelectPanel->activeInHierarchy();
    const bool seen = helpLeft_ > 0 && !choosing && engine().time().timeScale > 0;
    if (seen) helpLeft_ -= engine().time().deltaTime;
    // Switched on a change alone. The last frame may take helpLeft_ a little below zero, and the
    // next one then hides the line.
    if (keyHelp->activeSelf() != seen) keyHelp->setActive(seen);
}

}  // namespace car
