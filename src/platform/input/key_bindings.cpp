/*
 * Resolves which keys work each action, and changes them. Actions and their default keys come from
 * a content file; a player's choices are kept in prefs as one joined string per action and replace
 * that action's defaults as a whole. Binding and describing both read through keys(), so they see
 * the same effective list. Binding a key that another action holds takes it from there, and that
 * action gets an old key in return where possible.
 */
#include "platform/input/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "platform/content_file.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

namespace platform {
namespace {

const char* const RESERVED[] = {"Escape", "F11", "F12"};
const std::string GAMEPAD_PREFIX = "Gamepad ";

// Empty pieces are dropped, so empty text gives no keys. The loop ends because a missing separator
// puts start one past the end.
std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(KeyBindings::SEPARATOR, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) keys.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return keys;
}

std::string join(const std::vector<std::string>& keys) {
    std::string text;
    for (const auto& k : keys) {
        if (!text.empty()) text += KeyBindings::SEPARATOR;
        text += k;
    }
    return text;
}

bool contains(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

void KeyAction::fields(FieldVisitor& v) {
    v.field("name", name);
    v.field("label", label);
    v.field("keys", keys);
}

KeyBindings KeyBindings::read(Engine& engine, const std::string& file) {
    std::vector<KeyAction> actions;
    readContentFile(engine, file, [&](FieldVisitor& v) { v.records("actions", actions); });
    // The name is what find() compares and what the prefs key is built from, so actions without
    // one could not be told apart.
    std::erase_if(actions, [&](const KeyAction& a) {
        if (!a.name.empty()) return false;
        log::error("keys: an action in " + file + " has no name; it is left out");
        return true;
    });
    return KeyBindings(std::move(actions));
}

const KeyAction* KeyBindings::find(std::string_view action) const {
    for (const auto& a : actions_)
        if (a.name == action) return &a;
    return nullptr;
}

// An unknown action gives an empty list. Stored keys that cannot be bound are filtered out, and if
// none remain the defaults are used without rewriting prefs.
std::vector<std::string> KeyBindings::keys(const Prefs& prefs, std::string_view action) const {
    const KeyAction* a = find(action);
    if (!a) return {};
    const std::string storeKey = STORE_PREFIX + a->name;
    if (!prefs.hasKey(storeKey)) return a->keys;
    auto stored = split(prefs.getString(storeKey));
    std::erase_if(stored, [](const std::string& k) { return !bindable(k); });
    if (stored.empty()) {
        log::warning("keys: \"" + storeKey + "\" holds no key; " + a->label + " uses its default keys");
        return a->keys;
    }
    return stored;
}

void KeyBindings::store(Prefs& prefs, const KeyAction& action, const std::vector<std::string>& keys) const {
    prefs.setString(STORE_PREFIX + action.name, join(keys));
}

KeyBindings::Result KeyBindings::bind(Prefs& prefs, std::string_view action, const std::string& key) const {
    const KeyAction* target = find(action);
    if (!target) return {Outcome::Refused, "There is no control \"" + std::string(action) + "\"."};
    if (!bindable(key)) return {Outcome::Refused, displayName(key) + " cannot be bound: it is kept for the game."};
    auto mine = keys(prefs, target->name);
    if (contains(mine, key)) return {Outcome::Unchanged, displayName(key) + " already works " + target->label + "."};

    const bool gamepad = isGamepad(key);
    std::vector<std::string> replaced, kept;
    // Only keys of the same device are given up: with "a", "Left" and "Gamepad A", binding "q"
    // leaves "Gamepad A" and "q".
    for (const auto& k : mine) (isGamepad(k) == gamepad ? replaced : kept).push_back(k);
    kept.push_back(key);

    // The action that had the key, if any, takes this one's old key in its place.
    const KeyAction* other = nullptr;
    std::vector<std::string> otherKeys;
    for (const auto& a : actions_) {
        if (&a == target) continue;
        auto ks = keys(prefs, a.name);
        if (contains(ks, key)) {
            other = &a;
            otherKeys = std::move(ks);
            break;
        }
    }
    std::string message = displayName(key) + " now works " + target->label + ".";
    if (other) {
        std::string given;
        for (const auto& old : replaced) {
            // An old key is handed over only if no third action uses it and the other action does
            // not have it already.
            const bool usedElsewhere = std::any_of(actions_.begin(), actions_.end(), [&](const KeyAction& a) {
                return &a != target && &a != other && contains(keys(prefs, a.name), old);
            });
            if (!usedElsewhere && !contains(otherKeys, old)) {
                given = old;
                break;
            }
        }
        std::vector<std::string> updated;
        // The given key takes the lost one's place: if the target has "s" and the other action "w"
        // and "Up", binding "w" leaves the other with "s" and "Up".
        for (const auto& k : otherKeys) {
            if (k != key) updated.push_back(k);
            else if (!given.empty()) updated.push_back(given);
        }
        // Checked before either store, so a refusal leaves prefs untouched.
        if (updated.empty())
            return {Outcome::Refused, displayName(key) + " is the only key for " + other->label +
                                          ": give " + other->label + " another key first."};
        store(prefs, *other, updated);
        message = displayName(key) + " moved from " + other->label + " to " + target->label + "." +
                  (given.empty() ? "" : " " + other->label + " now uses " + displayName(given) + ".");
    }
    store(prefs, *target, kept);
    return {other ? Outcome::Moved : Outcome::Bound, message};
}

// With no stored entry, keys() falls back to the defaults.
void KeyBindings::resetAll(Prefs& prefs) const {
    for (const auto& a : actions_) prefs.deleteKey(STORE_PREFIX + a.name);
}

// Searching back from position 0 can match only at the start, so this is a prefix test.
bool KeyBindings::isGamepad(std::string_view key) { return key.rfind(GAMEPAD_PREFIX, 0) == 0; }

// An empty key, or one holding the separator, would not survive join and split.
bool KeyBindings::bindable(std::string_view key) {
    if (key.empty() || key.find(SEPARATOR) != std::string_view::npos) return false;
    return std::none_of(std::begin(RESERVED), std::end(RESERVED), [&](const char* r) { return key == r; });
}

std::string KeyBindings::displayName(std::string_view key) {
    if (isGamepad(key)) return "Pad " + std::string(key.substr(GAMEPAD_PREFIX.size()));
    std::string name(key);
    // The cast matters because toupper is undefined for negative char values.
    if (name.size() == 1) name[0] = char(std::toupper((unsigned char)name[0]));
    return name;
}

// Keys "a", "Left" and "Gamepad A" give "A, Left / Pad A"; a device without keys shows "-".
std::string KeyBindings::describe(const Prefs& prefs, std::string_view action) const {
    std::string keyboard, gamepad;
    for (const auto& k : keys(prefs, action)) {
        std::string& list = isGamepad(k) ? gamepad : keyboard;
        if (!list.empty()) list += ", ";
        list += displayName(k);
    }
    return (keyboard.empty() ? "-" : keyboard) + " / " + (gamepad.empty() ? "-" : gamepad);
}

}  // namespace platform
