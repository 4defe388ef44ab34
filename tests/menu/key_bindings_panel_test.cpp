// The settings' controls page: the "press a key" question binds the next key or gamepad
// input, Escape cancels it, a gamepad stick resting off centre binds nothing, the game's own
// keys are refused while the question stays, and every choice outlives a restart.
#include "menu/key_bindings_panel.h"
#include "menu_game.h"
#include "platform/input.h"
#include "platform/input/axis_keys.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/ui_system.h"

namespace {

using menu_test::MenuTest;
using Keys = std::vector<std::string>;

class ControlsPage : public MenuTest {
protected:
    void openPage() {
        open();
        press("Settings Button");
        press("Controls Button");
        ASSERT_TRUE(shown("Controls Dialog"));
    }
    void tap(const std::string& key) {
        engine().input().keyDown(key);
        game->frames(1);
        engine().input().keyUp(key);
        game->frames(1);
    }
    menu::KeyBindingsPanel& page() { return component<menu::KeyBindingsPanel>("Controls Page"); }
    Keys keys(const char* action) {
        return platform::KeyBindings::read(engine(), "input/driving_keys.json").keys(prefs(), action);
    }
};

TEST_F(ControlsPage, AKeyPressedForTheQuestionBindsAndShowsOnItsRow) {
    openPage();
    EXPECT_EQ(text("Steer Left Keys Text"), "Left, A / Pad Stick Left");
    press("Change Steer Left Button");
    ASSERT_TRUE(shown("Press Key Dialog"));
    EXPECT_NE(text("Press Key Text").find("Steer left"), std::string::npos);
    tap("j");
    EXPECT_FALSE(shown("Press Key Dialog"));
    EXPECT_EQ(keys("Steer Left"), (Keys{"Gamepad Stick Left", "j"}));
    EXPECT_EQ(text("Steer Left Keys Text"), "J / Pad Stick Left");

    // A key of another control moves here, and the page says what happened.
    press("Change Brake Button");
    tap("d");
    EXPECT_EQ(keys("Brake"), (Keys{"Gamepad LB", "d"}));
    EXPECT_EQ(keys("Steer Right"), (Keys{"Right", "Down", "Gamepad Stick Right"}));
    EXPECT_EQ(text("Controls Message Text"), "D moved from Steer right to Brake. Steer right now uses Down.");
    EXPECT_EQ(text("Steer Right Keys Text"), "Right, Down / Pad Stick Right");

    restart();
    press("Settings Button");
    press("Controls Button");
    EXPECT_EQ(text("Steer Left Keys Text"), "J / Pad Stick Left") << "kept across a restart";
    EXPECT_EQ(text("Brake Keys Text"), "D / Pad LB");
    press("Reset Keys Button");
    EXPECT_EQ(text("Steer Left Keys Text"), "Left, A / Pad Stick Left");
    EXPECT_EQ(keys("Brake"), (Keys{"Down", "s", "Gamepad LB"}));
}

TEST_F(ControlsPage, EscapeCancelsTheQuestionAndNothingElse) {
    openPage();
    press("Change NOS Button");
    tap("Escape");
    EXPECT_FALSE(shown("Press Key Dialog"));
    EXPECT_TRUE(shown("Controls Dialog")) << "the page's own Escape did not also fire";
    EXPECT_TRUE(shown("Settings Dialog"));
    EXPECT_EQ(text("Controls Message Text"), "NOS keeps its keys.");
    EXPECT_FALSE(prefs().hasKey("Keys NOS"));
    tap("Escape");
    EXPECT_FALSE(shown("Controls Dialog")) << "with the question gone, Escape goes back";
}

TEST_F(ControlsPage, AStickRestingOffCentreBindsNothingAndAClearPushBinds) {
    openPage();
    press("Change Camera Button");
    platform::AxisKeys stick;  // as the window feeds a pad's left stick
    for (float drift : {0.12f, -0.3f, 0.45f, 0.58f, -0.5f, 0.2f}) {
        stick.move(engine().input(), "Gamepad Stick Up", "Gamepad Stick Down", drift);
        game->frames(1);
    }
    EXPECT_TRUE(shown("Press Key Dialog")) << "still waiting";
    EXPECT_EQ(page().waitingFor(), "Camera");
    EXPECT_FALSE(prefs().hasKey("Keys Camera"));
    stick.move(engine().input(), "Gamepad Stick Up", "Gamepad Stick Down", 0.95f);
    game->frames(1);
    EXPECT_FALSE(shown("Press Key Dialog"));
    EXPECT_EQ(keys("Camera"), (Keys{"c", "Gamepad Stick Down"}));
}

// The window's own keys keep working while the question is open (a screenshot of it, full
// screen) and answer nothing; Cancel closes the question.
TEST_F(ControlsPage, TheWindowsKeysPassTheQuestionBy) {
    openPage();
    press("Change Pause Button");
    for (const char* key : {"F11", "F12"}) {
        SCOPED_TRACE(key);
        engine().input().keyDown(key);
        game->frames(1);
        EXPECT_TRUE(engine().input().getKeyDown(key)) << "still there for the window";
        engine().input().keyUp(key);
        game->frames(1);
        EXPECT_TRUE(shown("Press Key Dialog"));
    }
    press("Press Key Cancel Button");
    EXPECT_FALSE(shown("Press Key Dialog"));
    EXPECT_FALSE(prefs().hasKey("Keys Pause"));
    tap("q");
    EXPECT_FALSE(prefs().hasKey("Keys Pause")) << "no question, no binding";
}

// The key that opened the question (Return on the selected button) is not its answer.
TEST_F(ControlsPage, TheKeyThatAskedIsNotTheAnswer) {
    openPage();
    engine().service<platform::ui::UiSystem>().setSelected(&object("Change Handbrake Button"));
    engine().input().keyDown("Return");
    game->frames(3);
    ASSERT_EQ(page().waitingFor(), "Handbrake");
    engine().input().keyUp("Return");
    game->frames(1);
    EXPECT_EQ(page().waitingFor(), "Handbrake");
    tap("h");
    EXPECT_EQ(keys("Handbrake"), (Keys{"Gamepad X", "h"}));
}

}  // namespace
