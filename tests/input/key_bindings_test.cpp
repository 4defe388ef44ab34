// The player's key choices: binding, moving a key from another control, refusals, a damaged
// store, and that the choices outlive a restart.
#include <gtest/gtest.h>

#include "headless_game.h"
#include "platform/input/key_bindings.h"
#include "platform/prefs/prefs.h"

namespace {

using platform::KeyBindings;
using Keys = std::vector<std::string>;

// Runs the key bindings against a real prefs store inside a headless game that has not booted.
// KeyBindings holds the default keys, and the player's choices are stored in the prefs under "Keys
// " and the control's name. Every bind, keys or describe call is therefore given the prefs, and a
// freshly read KeyBindings sees choices made through an earlier one. A restart of the game between
// two calls shows what was really stored.
class Bindings : public ::testing::Test {
protected:
    testing_support::HeadlessGame game{[] {
        testing_support::HeadlessOptions o;
        o.boot = false;
        return o;
    }()};
    platform::Prefs& prefs() { return game.prefs(); }
    KeyBindings shipped() { return KeyBindings::read(game.engine(), "input/driving_keys.json"); }
};

TEST_F(Bindings, TheShippedControlsAreAllThere) {
    const auto bindings = shipped();
    for (const char* action : {"Steer Left", "Steer Right", "Brake", "Handbrake", "NOS", "Respawn", "Camera", "Pause"}) {
        SCOPED_TRACE(action);
        ASSERT_NE(bindings.find(action), nullptr);
        EXPECT_FALSE(bindings.keys(prefs(), action).empty());
    }
    // No key works two controls out of the box.
    std::map<std::string, std::string> owner;
    // emplace returns false in second when the key already has an owner, and the message then
    // names both controls.
    for (const auto& a : bindings.actions())
        for (const auto& k : a.keys) EXPECT_TRUE(owner.emplace(k, a.name).second) << k << " is " << owner[k] << "'s and " << a.name << "'s";
}

// A new key replaces only keys of its own kind, keyboard or gamepad, and goes to the end of the
// list. Binding "s" to Steer Left drops "Left" and "a" but keeps the stick. Brake, which loses
// "s", gets "Left" in the same place: Down, s, Gamepad LB becomes Down, Left, Gamepad LB.
TEST_F(Bindings, AKeyReplacesTheControlsKeysOfItsKindAndMovesFromAnother) {
    struct Case {
        const char* what;
        const char* action;
        const char* key;
        KeyBindings::Outcome outcome;
        Keys actionKeys;       // afterwards
        const char* other;     // another control whose keys changed, or ""
        Keys otherKeys;
    };
    using O = KeyBindings::Outcome;
    const Case cases[] = {
        {"a free key", "Steer Left", "j", O::Bound, {"Gamepad Stick Left", "j"}, "", {}},
        {"a key of another control, which takes the old one", "Steer Left", "s", O::Moved, {"Gamepad Stick Left", "s"},
         "Brake", {"Down", "Left", "Gamepad LB"}},
        {"a gamepad button keeps the keyboard keys", "NOS", "Gamepad X", O::Moved, {"Shift", "n", "Gamepad X"},
         "Handbrake", {"Space", "Gamepad RB"}},
        {"a key it already has", "Steer Left", "a", O::Unchanged, {"Left", "a", "Gamepad Stick Left"}, "", {}},
        {"the back key", "Pause", "Escape", O::Refused, {"p", "Gamepad Start"}, "", {}},
        {"the window's full screen key", "Camera", "F11", O::Refused, {"c", "Gamepad Y"}, "", {}},
        {"the store's separator", "Camera", "|", O::Refused, {"c", "Gamepad Y"}, "", {}},
        {"an unknown control", "Jump", "j", O::Refused, {}, "", {}},
    };
    const auto bindings = shipped();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the defaults; otherwise a key moved by one case would have another
        // owner in the next.
        bindings.resetAll(prefs());
        const auto result = bindings.bind(prefs(), c.action, c.key);
        EXPECT_EQ(result.outcome, c.outcome) << result.message;
        EXPECT_FALSE(result.message.empty());
        // For the unknown control this also shows that asking for its keys gives an empty list.
        EXPECT_EQ(bindings.keys(prefs(), c.action), c.actionKeys);
        if (*c.other) EXPECT_EQ(bindings.keys(prefs(), c.other), c.otherKeys);
        // A refusal or a key already held must leave every control at its defaults, not just the
        // one named.
        if (c.outcome == O::Refused || c.outcome == O::Unchanged)
            for (const auto& a : bindings.actions()) EXPECT_EQ(bindings.keys(prefs(), a.name), a.keys) << a.name << " changed";
    }
}

// Moving a key away must never leave the other control with nothing to press.
TEST_F(Bindings, AControlsOnlyKeyIsNotTakenFromIt) {
    // Horn has no keyboard key to hand over in exchange, so taking "l" would leave Lights with no
    // key at all.
    const KeyBindings bindings({{"Horn", "Horn", {"Gamepad X"}}, {"Lights", "Lights", {"l"}}});
    const auto result = bindings.bind(prefs(), "Horn", "l");
    EXPECT_EQ(result.outcome, KeyBindings::Outcome::Refused);
    EXPECT_NE(result.message.find("only key for Lights"), std::string::npos) << result.message;
    EXPECT_EQ(bindings.keys(prefs(), "Horn"), Keys{"Gamepad X"});
    EXPECT_EQ(bindings.keys(prefs(), "Lights"), Keys{"l"});
    // The refusal comes before anything is written, so not even an unchanged copy of the defaults
    // is stored.
    EXPECT_FALSE(prefs().hasKey("Keys Horn"));
}

TEST_F(Bindings, ChoicesSurviveARestartAndResetGoesBackToTheDefaults) {
    shipped().bind(prefs(), "Steer Right", "k");
    // Pause gives up its own gamepad button in exchange, so Camera ends up with "Gamepad Start"
    // and neither control is left without one.
    shipped().bind(prefs(), "Pause", "Gamepad Y");  // the camera's, which takes Start
    game.restart();
    EXPECT_EQ(shipped().keys(prefs(), "Steer Right"), (Keys{"Gamepad Stick Right", "k"}));
    EXPECT_EQ(shipped().keys(prefs(), "Pause"), (Keys{"p", "Gamepad Y"}));
    EXPECT_EQ(shipped().keys(prefs(), "Camera"), (Keys{"c", "Gamepad Start"}));
    // The text puts the keyboard key first, although the stored list has the gamepad key in front.
    EXPECT_EQ(shipped().describe(prefs(), "Steer Right"), "K / Pad Stick Right");

    shipped().resetAll(prefs());
    game.restart();
    const auto defaults = shipped();  // kept alive: the loop walks its actions
    for (const auto& a : defaults.actions()) EXPECT_EQ(defaults.keys(prefs(), a.name), a.keys) << a.name;
}

TEST_F(Bindings, AStoredChoiceWithNoKeyInItGivesTheDefaultsAndALogLine) {
    // The last value holds only keys that may not be bound, and counts as holding none.
    for (const char* stored : {"", "|||", "Escape|F12"}) {
        SCOPED_TRACE(stored);
        prefs().setString("Keys Brake", stored);
        EXPECT_EQ(shipped().keys(prefs(), "Brake"), (Keys{"Down", "s", "Gamepad LB"}));
        EXPECT_TRUE(game.logContains("\"Keys Brake\" holds no key"));
    }
    // Filtering works key by key: "Escape" is dropped and "x" alone is used, without falling back
    // to the defaults.
    prefs().setString("Keys Brake", "Escape|x");
    EXPECT_EQ(shipped().keys(prefs(), "Brake"), Keys{"x"}) << "the usable key stays";
}

TEST(KeyNames, AsThePlayerReadsThem) {
    // Single letters are shown as capitals, named keys stay as they are, and "Gamepad" is
    // shortened to "Pad".
    EXPECT_EQ(KeyBindings::displayName("a"), "A");
    EXPECT_EQ(KeyBindings::displayName("Left"), "Left");
    EXPECT_EQ(KeyBindings::displayName("Gamepad LB"), "Pad LB");
    const KeyBindings only({{"Horn", "Horn", {"Gamepad X"}}});
    testing_support::HeadlessGame game{[] {
        testing_support::HeadlessOptions o;
        o.boot = false;
        return o;
    }()};
    // A dash fills the keyboard half when the control has only a gamepad key.
    EXPECT_EQ(only.describe(game.prefs(), "Horn"), "- / Pad X");
}

}  // namespace
