// Driving at a desk: each key works its on-screen control exactly as a finger does, only
// while that control could be pressed; Enter or Space taps the start screen, picks the
// control mode and confirms a race dialog; Escape or P pauses and resumes; the key help
// shows once.
#include "car/car_dash_board.h"
#include "platform/input.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/window/window.h"
#include "platform/prefs/prefs.h"
#include "race_fixture.h"

namespace {

using car_test::RaceSetup;
using car_test::RaceTest;

class DeskKeys : public RaceTest {
protected:
    void racing(RaceSetup setup = {}) {
        setup.hud = true;
        setup.camera = true;
        build(setup);
        race->tapped = true;
        race->enableControls();
        frame();
    }
    void key(const std::string& name, bool down) {
        if (down) engine().input().keyDown(name);
        else engine().input().keyUp(name);
        frame();
    }
    void tap(const std::string& name) {
        key(name, true);
        key(name, false);
    }
    // What the driving inputs hold, to compare a key with a finger.
    struct Held {
        float target, gas, brake;
        int nosLevel;
        bool operator==(const Held&) const = default;
    };
    // A frame later, so the NOS handler has taken a press whichever came first in the frame.
    Held held() {
        frame();
        return {inputs->_targetInput, inputs->_gasInput, inputs->_brakeInput, nos->_nosLevel};
    }
};

TEST_F(DeskKeys, EachKeyHoldsAndReleasesTheSameOperationAsItsControl) {
    struct Case { const char* key; const char* control; };
    const Case cases[] = {
        {"Left", "Steer Left Button"}, {"a", "Steer Left Button"}, {"Right", "Steer Right Button"},
        {"d", "Steer Right Button"},   {"Down", "Brake Button"},   {"s", "Brake Button"},
        {"Space", "Handbrake Button"}, {"Shift", "NOS Button"},    {"n", "NOS Button"},
        // A gamepad's buttons, by the names the window gives them.
        {"Gamepad X", "Handbrake Button"}, {"Gamepad RB", "NOS Button"}, {"Gamepad LB", "Brake Button"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.key);
        game_.reset();
        racing();
        ASSERT_FALSE(platform::ui::pointerDownOn(*object(c.control)));
        frame();
        const Held byFinger = held();
        ASSERT_FALSE(platform::ui::pointerUpOn(*object(c.control)));
        frame();
        const Held fingerLetGo = held();

        game_.reset();
        racing();
        key(c.key, true);
        EXPECT_EQ(held(), byFinger) << "held by the key as by a finger";
        key(c.key, false);
        EXPECT_EQ(held(), fingerLetGo) << "let go as a finger lets go";
    }
}

TEST(GamepadStick, SteersMinus1To1WithADeadZoneInTheMiddle) {
    struct Case { int raw; float value; };
    for (auto c : {Case{0, 0}, Case{4000, 0}, Case{-4000, 0}, Case{32767, 1}, Case{-32768, -1}, Case{-32767, -1}}) {
        EXPECT_FLOAT_EQ(platform::controllerStickValue(c.raw), c.value) << c.raw;
    }
    const float half = platform::controllerStickValue(32767 * 575 / 1000);  // halfway between the dead zone and the end
    EXPECT_NEAR(half, 0.5f, 0.01f);
}

// Two fingers at once, as a player steers and drifts: each control is held by its own finger
// and let go when that finger lifts, wherever it lifts.
TEST_F(DeskKeys, FingersHoldControlsTogetherAndLetGoOneByOne) {
    racing();
    auto middle = [&](const char* name) {
        auto rect = engine().service<platform::ui::UiSystem>().screenRectOf(*object(name));
        EXPECT_TRUE(rect) << name;
        return rect ? (rect->min + rect->max) * 0.5f : platform::Vec2(0);
    };
    auto& in = engine().input();
    in.pointer(platform::PointerPhase::Down, middle("Steer Right Button"), 1);
    in.pointer(platform::PointerPhase::Down, middle("Handbrake Button"), 2);
    frame(2);
    EXPECT_FLOAT_EQ(inputs->_targetInput, 1);
    EXPECT_FLOAT_EQ(inputs->_brakeInput, 1);
    in.pointer(platform::PointerPhase::Move, platform::Vec2(640, 360), 2);  // the drift finger slides off
    in.pointer(platform::PointerPhase::Up, platform::Vec2(640, 360), 2);
    frame(2);
    EXPECT_FLOAT_EQ(inputs->_brakeInput, 0) << "let go where it lifted";
    EXPECT_FLOAT_EQ(inputs->_targetInput, 1) << "the other finger still steers";
    in.pointer(platform::PointerPhase::Up, middle("Steer Right Button"), 1);
    frame(2);
    EXPECT_FLOAT_EQ(inputs->_targetInput, 0);
}

TEST_F(DeskKeys, ClickControlsAnswerOnTheKeysRelease) {
    racing();
    const int mode = game().prefs().getInt("Camera Mode", 0);
    tap("c");
    EXPECT_NE(game().prefs().getInt("Camera Mode", 0), mode);
    key("r", true);
    EXPECT_EQ(race->respawns, 0);
    key("r", false);
    EXPECT_EQ(race->respawns, 1);
}

TEST_F(DeskKeys, AControlThatIsHiddenOrLockedIgnoresItsKey) {
    RaceSetup setup;
    setup.controlMode = 1;  // tilt: the steering buttons are hidden
    racing(setup);
    key("Left", true);
    EXPECT_FLOAT_EQ(inputs->_targetInput, 0) << "the hidden button does not steer";
    frame();
    EXPECT_FLOAT_EQ(controller->steerInput, -1) << "in tilt mode the key steers through the tilt axis";
    key("Left", false);

    game_.reset();
    setup = {};
    setup.demo = true;  // the demo race: the NOS buttons are locked, the brake closed
    racing(setup);
    tap("n");
    frame();
    EXPECT_EQ(nos->_nosLevel, 0);
    key("Down", true);
    EXPECT_FLOAT_EQ(inputs->_gasInput, 1);
}

// The player's own keys (chosen in the settings) drive the car; the old ones do nothing.
TEST_F(DeskKeys, ThePlayersOwnKeysDriveTheCar) {
    auto choose = [&](const char* action, const char* key) {
        platform::KeyBindings::read(engine(), "input/driving_keys.json").bind(game().prefs(), action, key);
    };
    choose("Steer Right", "k");
    choose("Pause", "q");
    choose("NOS", "Gamepad Y");  // the camera's, which takes RB
    racing();
    EXPECT_EQ(object("Key Help Text")->getComponent<platform::ui::Text>()->text(), "Steer: Left/A, K   Brake: Down/S   Drift: Space   NOS: Shift/N\n"
                                     "Reset: R   Camera: C   Pause: Esc/Q   Gamepad: Stick, LB, X, Y, Back, RB, Start")
        << "the key help shows the player's keys";
    key("Right", true);
    EXPECT_FLOAT_EQ(inputs->_targetInput, 0) << "the old key no longer steers";
    key("Right", false);
    key("k", true);
    EXPECT_FLOAT_EQ(inputs->_targetInput, 1);
    frame(60);
    EXPECT_GT(controller->steerInput, 0.5f) << "the car steers right";
    key("k", false);
    tap("p");
    EXPECT_EQ(race->pauses, 0);
    tap("q");
    EXPECT_EQ(race->pauses, 1);
    tap("Escape");
    EXPECT_EQ(race->resumes, 1) << "the back key always pauses and resumes";

    // In tilt mode the chosen keys steer through the tilt axis.
    game_.reset();
    choose("Steer Left", "Gamepad Stick Up");
    choose("Steer Left", "j");
    RaceSetup tilt;
    tilt.controlMode = 1;
    racing(tilt);
    key("j", true);
    frame();
    EXPECT_FLOAT_EQ(controller->steerInput, -1);
    key("j", false);
    key("Left", true);
    frame();
    EXPECT_FLOAT_EQ(controller->steerInput, 0) << "the old key";
}

TEST_F(DeskKeys, EnterOrSpaceTapsTheStartScreenOnce) {
    for (const char* k : {"Return", "Space"}) {
        game_.reset();
        RaceSetup setup;
        setup.hud = true;
        build(setup);
        tap(k);
        EXPECT_TRUE(race->tapped) << k;
        EXPECT_FLOAT_EQ(inputs->_brakeInput, 1) << "the tap is not also a handbrake press";
    }
}

TEST_F(DeskKeys, EscapeOrPPausesTheRaceAndResumesIt) {
    racing();
    tap("Escape");
    EXPECT_EQ(race->pauses, 1);
    tap("p");
    EXPECT_EQ(race->resumes, 1);
    tap("p");
    tap("Return");  // the pause dialog's resume
    EXPECT_EQ(race->confirms, 1);
    EXPECT_FALSE(race->isPaused);

    race->decided = true;
    tap("Escape");
    EXPECT_EQ(race->pauses, 2) << "no pause after the result";
}

TEST_F(DeskKeys, ThePanelsChoiceIsMadeWithTheArrowsAndConfirmed) {
    RaceSetup setup;
    setup.demo = true;
    setup.controlMode = 0;
    racing(setup);
    hud->getComponent<car::CarDashBoard>()->activatePanel();
    frame();
    tap("Right");
    tap("Return");
    EXPECT_EQ(game().prefs().getInt("ControlMode", -1), 1) << "tilt chosen";
    EXPECT_FALSE(shown("Control Select Panel"));
}

TEST_F(DeskKeys, TheKeyHelpShowsForTheFirstRaceOnly) {
    RaceSetup setup;
    setup.hud = true;
    build(setup);
    EXPECT_FALSE(object("Key Help")->activeSelf());
    race->tapped = true;
    race->enableControls();
    frame();
    EXPECT_TRUE(object("Key Help")->activeSelf());
    game().advance(12.5);
    EXPECT_FALSE(object("Key Help")->activeSelf());

    // The next race on the same store.
    scene().destroy(*hud);
    frame();
    hud = engine().instantiate("Race UI\\HUD");
    frame();
    EXPECT_FALSE(object("Key Help")->activeSelf());
}

// The help gives way to the control choice (its text showed through the panel) and to a
// stopped game, and is then seen for the rest of its time.
TEST_F(DeskKeys, TheKeyHelpHidesWhileTheControlChoiceIsOpenOrTheGameStands) {
    RaceSetup setup;
    setup.hud = true;
    build(setup);
    race->tapped = true;
    race->enableControls();
    frame();
    ASSERT_TRUE(object("Key Help")->activeSelf());
    game().advance(2);
    hud->getComponent<car::CarDashBoard>()->activatePanel();
    frame();
    EXPECT_FALSE(object("Key Help")->activeSelf()) << "not over the control choice";
    game().advance(20);
    EXPECT_FALSE(object("Key Help")->activeSelf());
    tap("Return");
    ASSERT_FALSE(shown("Control Select Panel"));
    EXPECT_TRUE(object("Key Help")->activeSelf()) << "back once the choice is made";
    engine().time().timeScale = 0;
    frame();
    EXPECT_FALSE(object("Key Help")->activeSelf()) << "not while the game stands (a demo hint)";
    engine().time().timeScale = 1;
    game().advance(9.5);
    EXPECT_TRUE(object("Key Help")->activeSelf()) << "12 s on screen in all";
    game().advance(1);
    EXPECT_FALSE(object("Key Help")->activeSelf());
}

}  // namespace
