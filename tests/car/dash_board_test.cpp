// The race HUD: the time text, the race clock, the speed, the NOS gauge's level animations,
// the camera view modes, the control modes and the demo race's control-select panel, on the
// HUD's own template; and every binding of the HUD's controls.
#include <cmath>

#include <nlohmann/json.hpp>

#include "car/car_dash_board.h"
#include "car/hud_animation.h"
#include "car/time_text.h"
#include "damage/gameplay_demage_handler.h"
#include "platform/component_types.h"
#include "platform/input.h"
#include "platform/prefs/prefs.h"
#include "platform/resources.h"
#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "race_fixture.h"

namespace {

using car_test::RaceSetup;
using car_test::RaceTest;

// The time is rounded to hundredths before it is split, so a carry reaches the seconds and
// minutes: 59.999 becomes 60.00 and reads 01:00:00. Minutes take at least two digits and grow as
// needed, past what 32 bits hold in the last case. Negative times and NaN read as zero.
TEST(TimeText, WholeSecondsAndHundredthsOfTheNearestHundredth) {
    struct Case { float seconds; const char* text; };
    const Case cases[] = {
        {0, "00:00:00"},       {0.5f, "00:00:50"},     {1.5f, "00:01:50"},    {59.6f, "00:59:60"},
        {83.47f, "01:23:47"},  {83.6f, "01:23:60"},    {99.996f, "01:40:00"}, {59.999f, "01:00:00"},
        {6000, "100:00:00"},   {60000.5f, "1000:00:50"}, {-3, "00:00:00"}, {NAN, "00:00:00"},
        {1e12f, "16666666598:24:00"},  // 999,999,995,904 s: the float nearest 1e12
    };
    for (auto c : cases) EXPECT_EQ(car::timeText(c.seconds), c.text) << c.seconds;
}

class DashBoard : public RaceTest {
protected:
    // Switches the HUD and the camera on whatever the given setup says. Tests call it themselves,
    // not through SetUp, because some must store preferences or choose a control mode before the
    // race is built.
    void withHud(RaceSetup setup = {}) {
        setup.hud = true;
        setup.camera = true;
        build(setup);
        dash = hud->getComponent<car::CarDashBoard>();
        // A failed ASSERT leaves this helper only, not the test that called it.
        ASSERT_NE(dash, nullptr);
    }
    std::string text(const std::string& name) {
        auto* o = object(name);
        auto* t = o ? o->getComponent<platform::ui::Text>() : nullptr;
        // A missing object or text component gives a marker with the name in it, so the comparison
        // fails with a readable message and no null is followed.
        return t ? t->text() : "<no text " + name + ">";
    }
    // Belongs to the HUD built last. After game_.reset() it must not be used until withHud() has
    // set it again.
    car::CarDashBoard* dash = nullptr;
};

TEST_F(DashBoard, TheClockRunsFromTheStartSignalAndStandsStillWhilePaused) {
    withHud();
    // Starting off a whole second is what gives the test its point. The signal comes at about 1.3
    // s and the mark is 1, so 2 s later the clock reads about 2.3, not 2.0.
    game().advance(1.3);
    EXPECT_EQ(text("Race Clock Text"), "00:00:00") << "idle before the start";
    race->enableControls();
    game().advance(2.0);
    // The start mark is the whole second of scene time at the first counted frame.
    const float elapsed = float(engine().time().timeSinceSceneLoad()) - 1.0f;
    EXPECT_NEAR(dash->_generalSeconds, elapsed, 0.02f);
    EXPECT_GT(dash->_generalSeconds, 2.2f) << "the fraction of the second reached counts";
    engine().time().timeScale = 0;
    const float frozen = dash->_generalSeconds;
    // A hundred frames pass with the time scale at 0; neither the count nor the text made from it
    // may move.
    frame(100);
    EXPECT_FLOAT_EQ(dash->_generalSeconds, frozen);
    EXPECT_EQ(text("Race Clock Text"), car::timeText(frozen));
}

TEST_F(DashBoard, TheSpeedIsCutToAWholeNumber) {
    withHud();
    struct Case { float speed; const char* text; };
    for (auto c : {Case{99.9f, "99"}, Case{0.4f, "0"}, Case{212.7f, "212"}}) {
        controller->speed = c.speed;
        // update() is called directly, with no frame run in between, so it reads exactly the speed
        // just written. 99.9 must give 99, where rounding would give 100.
        dash->update();
        EXPECT_EQ(text("Speed Text"), c.text) << c.speed;
    }
}

TEST_F(DashBoard, TheGaugeFollowsTheAmountAndPlaysTheLevelAnimations) {
    withHud();
    auto* gauge = object("NOS Gauge")->getComponent<car::HudAnimation>();
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->playing(), "NoS 0 Animation") << "level 0 is asked for every frame";
    race->enableControls();
    controller->NoS = 50;
    // Nothing is used up, so the amount stays at 50 and the bar's x scale at 50 / 100 = 0.5.
    nos->_nosConsumption = {0, 0};
    game().advance(3);
    EXPECT_NEAR(object("NOS Gauge Bar")->transform().localScale().x, 0.5f, 0.01f);
    inputs->NoSUsed();
    // A press is first noted in the inputs and then taken by the NOS handler. Two frames let the
    // new level reach the gauge whichever of them updates first.
    frame(2);
    EXPECT_EQ(gauge->playing(), "NoS 1 Animation");
    inputs->NoSUsed();
    frame(2);
    EXPECT_EQ(gauge->playing(), "NoS 2 Animation");
}

TEST_F(DashBoard, TheCameraButtonCyclesZeroOneTwoFromTheConfiguredPositionAndStoresIt) {
    // Must be stored before the HUD is built, since the mode is applied at the start.
    game().prefs().setInt("Camera Mode", 2);
    withHud();
    auto* camera = race->chaseCamera();
    EXPECT_FLOAT_EQ(camera->distance, dash->_cameraModes[2]._distance) << "the stored mode is applied at the start";
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        dash->changeCameraMode();
        // The default of -1 is no camera mode, so a press that stored nothing would not pass for
        // one that stored 0.
        seen.push_back(game().prefs().getInt("Camera Mode", -1));
        EXPECT_FLOAT_EQ(camera->distance, dash->_cameraModes[size_t(seen.back())]._distance);
        EXPECT_FLOAT_EQ(camera->height, dash->_cameraModes[size_t(seen.back())]._height);
    }
    // The first press moves the camera from mode 2 to mode 1, because the counter began at 0 and
    // went up by one.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1})) << "the cycle starts at the configured 0, not the stored 2";
}

TEST_F(DashBoard, ControlModesShowOneSetAndAnyNonZeroModeIsTilt) {
    struct Case { int stored; bool tilt; int afterSwap; };
    for (auto c : {Case{0, false, 1}, Case{1, true, 0}, Case{5, true, 0}}) {
        // Each case needs a new game, so that the mode saved by the swap in the case before does
        // not carry over.
        game_.reset();
        RaceSetup setup;
        setup.controlMode = c.stored;
        withHud(setup);
        EXPECT_EQ(object("Tilt Controls")->activeSelf(), c.tilt) << c.stored;
        EXPECT_EQ(object("Touch Controls")->activeSelf(), !c.tilt) << c.stored;
        // The swap does not count upwards: 0 becomes 1, and 1 and 5 both become 0. The sets shown
        // must follow the new mode at once, without a frame.
        dash->swapControls();
        EXPECT_EQ(game().prefs().getInt("ControlMode", -1), c.afterSwap) << c.stored;
        EXPECT_EQ(object("Tilt Controls")->activeSelf(), c.afterSwap != 0) << c.stored;
    }
}

TEST_F(DashBoard, TheDemoRaceAsksForTheControlMode2SecondsAfterTheStartAndWaitsPaused) {
    RaceSetup setup;
    setup.demo = true;
    withHud(setup);
    EXPECT_FALSE(object("Brake Button")->activeSelf()) << "closed in the demo race";
    EXPECT_FALSE(object("NOS Button")->getComponent<platform::ui::Selectable>()->interactable()) << "locked until the NOS hint";
    // Subscribed before enableControls(), so that the start signal finds the handler in place.
    race->startGame.add([this] { dash->enableControlSelectPanel(); });  // as the tutorial subscribes it
    race->enableControls();
    // The two advances end at 1.9 s and 2.1 s, on either side of the 2 s delay.
    game().advance(1.9);
    EXPECT_FALSE(shown("Control Select Panel"));
    game().advance(0.2);
    EXPECT_TRUE(shown("Control Select Panel"));
    EXPECT_TRUE(shown("Demo Dialog"));
    EXPECT_EQ(race->demoPauses, 1);
    EXPECT_EQ(engine().time().timeScale, 0);
    // pressWidget() gives back a value that tests false when the press went through. The one press
    // has to store the mode, close the panel, resume the race and show the tilt controls.
    ASSERT_FALSE(platform::ui::pressWidget(*object("Tilt Choice Button")));
    EXPECT_EQ(game().prefs().getInt("ControlMode", -1), 1);
    EXPECT_FALSE(shown("Control Select Panel"));
    EXPECT_EQ(race->demoResumes, 1);
    EXPECT_TRUE(object("Tilt Controls")->activeSelf());
    engine().input().setAxis("Horizontal", -0.4f);
    frame();
    EXPECT_FLOAT_EQ(controller->steerInput, -0.4f) << "the car steers by tilt from the next frame";
}

TEST_F(DashBoard, TheRaceFindsTheHudByItsTagWithTheTextsItWrites) {
    withHud();
    auto* board = scene().findWithTag("Dash Board");
    ASSERT_NE(board, nullptr);
    auto* hudForRace = board->getComponent<car::RaceHud>();
    ASSERT_NE(hudForRace, nullptr);
    // Addresses are compared, so the race must hold the very objects of this HUD and not others
    // with equal text.
    EXPECT_EQ(&hudForRace->playerPositionText()->gameObject(), object("Position Text"));
    EXPECT_EQ(&hudForRace->lapCountText()->gameObject(), object("Lap Count Text"));
    EXPECT_EQ(&hudForRace->bestTimeText()->gameObject(), object("Best Lap Text"));
    EXPECT_EQ(hudForRace->wrongWayObject(), object("Wrong Way"));
    EXPECT_FALSE(object("Wrong Way")->activeSelf()) << "hidden until the player drives the wrong way";
    EXPECT_EQ(hudForRace->getTimeRepresentationClassic(83.6f), "01:23:60");
}

TEST_F(DashBoard, PositionGainShowsTheNumberAndPlaysItsAnimation) {
    withHud();
    dash->playPlayerPositionAnimation(2);
    EXPECT_EQ(text("Position Notice"), "2");
    EXPECT_EQ(object("Position Notice")->getComponent<car::HudAnimation>()->playing(), "Position Animation");
}

// Every press, release and click binding of the HUD and the repair dialog names an object,
// a component on it and an operation of that component's type that exist.
TEST_F(DashBoard, EveryControlBindingResolves) {
    withHud();
    hud->setActive(true);
    // The templates are walked as JSON, but each binding is looked up among live objects by name,
    // so the dialog has to exist in the scene as well as the HUD.
    auto* dialog = engine().instantiate("Race UI\\Repair Dialog");
    ASSERT_NE(dialog, nullptr);
    object("Gamemanager")->addComponent<GameplayDemageHandler>();  // the repair dialog's buttons call it there
    int checked = 0;
    // A std::function held by name, so that the lambda can call itself for the children. A failed
    // ASSERT inside returns from the current node only, which skips the rest of that node and its
    // children while the walk goes on with its siblings.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
        if (!node.is_object()) return;
        if (node.contains("components"))
            for (auto& c : node["components"])
                for (const char* event : {"onClick", "onPointerDown", "onPointerUp"})
                    if (c.contains(event))
                        for (auto& b : c[event]) {
                            SCOPED_TRACE(node["name"].get<std::string>() + " " + event + ": " + b.dump());
                            auto* source = object(node["name"].get<std::string>());
                            ASSERT_NE(source, nullptr);
                            auto* type = engine().types().byName(b["component"].get<std::string>());
                            ASSERT_NE(type, nullptr);
                            EXPECT_NE(type->operation(b["operation"].get<std::string>()), nullptr);
                            // The target is resolved from the control that carries the binding, so
                            // the source object must be found first.
                            auto* target = platform::ui::findBindingTarget(*source, b["target"].get<std::string>());
                            ASSERT_NE(target, nullptr);
                            bool has = false;
                            for (auto& comp : target->components()) has |= comp->type() == type;
                            EXPECT_TRUE(has) << "no such component on the target";
                            ++checked;
                        }
        if (node.contains("children"))
            for (auto& child : node["children"]) walk(child);
    };
    walk(*engine().resources().load("Race UI\\HUD"));
    walk(*engine().resources().load("Race UI\\Repair Dialog"));
    // Guards against an empty pass: if the templates held no bindings, the loops would check
    // nothing and the test would still succeed.
    EXPECT_GT(checked, 0);
}

}  // namespace
