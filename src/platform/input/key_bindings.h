#pragma once
// Which keys work which action (steer left, brake, pause, ...), as the player chose them.
// The actions and their default keys are a data file; the player's choice for an action is
// kept in the preference store under "Keys " + the action's name, its keys joined by "|".
// An action has keyboard keys and gamepad inputs (names starting "Gamepad "); binding a key
// replaces the action's keys of that kind. A key another action uses moves to this action and
// the other action takes this one's old key in its place; where that would leave the other
// action with no key at all the binding is refused. The back key (Escape) and the window's
// own keys (F11 full screen, F12 screenshot) are never bound.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class FieldVisitor;
class Prefs;

struct KeyAction {
    std::string name;                   // "Steer Left": the store key's suffix
    std::string label;                  // what the settings show: "Steer left"
    std::vector<std::string> keys;      // the defaults, by the names Input uses
    void fields(FieldVisitor& v);
};

class KeyBindings {
public:
    static inline const std::string STORE_PREFIX = "Keys ";
    static constexpr char SEPARATOR = '|';

    KeyBindings() = default;
    explicit KeyBindings(std::vector<KeyAction> actions) : actions_(std::move(actions)) {}
    // The actions of a data file (relative to the assets folder); none, logged, when it is
    // missing or malformed.
    static KeyBindings read(Engine& engine, const std::string& file);

    const std::vector<KeyAction>& actions() const { return actions_; }
    const KeyAction* find(std::string_view action) const;

    // The action's keys: the stored choice, else the defaults. A stored value with no key in
    // it is logged and the defaults are used.
    std::vector<std::string> keys(const Prefs& prefs, std::string_view action) const;

    enum class Outcome { Bound, Moved, Unchanged, Refused };
    struct Result {
        Outcome outcome = Outcome::Refused;
        std::string message;  // for the player: what happened, or why not
    };
    Result bind(Prefs& prefs, std::string_view action, const std::string& key) const;
    // Every action back to its defaults (the stored choices are deleted).
    void resetAll(Prefs& prefs) const;

    static bool isGamepad(std::string_view key);
    static bool bindable(std::string_view key);
    // A key as the player reads it: "a" -> "A", "Gamepad X" -> "Pad X".
    static std::string displayName(std::string_view key);
    // An action's keys for a settings row: "Left, A / Pad Stick Left" ("-" for none).
    std::string describe(const Prefs& prefs, std::string_view action) const;

private:
    void store(Prefs& prefs, const KeyAction& action, const std::vector<std::string>& keys) const;

    std::vector<KeyAction> actions_;
};

}  // namespace platform
