// Pause and the race's settings: what stands still, what the sliders and toggles store,
// and the mixer's levels.
#include "platform/audio/audio_mixer.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/local_ads.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "car/custom_inputs.h"
#include "platform/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/toggle.h"
#include "race/computer_driver.h"
#include "race/race_presentation.h"
#include "race/race_dashboard.h"
#include "race_game.h"
#include "vehicle/trelk_camera.h"

namespace {

using namespace race_test;

// Drives pausing through Gamemanager on a headless game and reads the outcome from the engine
// clock, the stored preferences, the mixer and the widgets. The fixture loads a race but leaves it
// on the tap screen, so a test that needs a moving car calls startRace first. Settings travel from
// a widget or key to the store and the running scene; tests of the next race then restart the
// game, boot "Gameplay" again and read the same choices back. A restart replaces the scene, so
// objects are looked up again after it.
class Pause : public RaceTest {
protected:
    void SetUp() override { openLevel(kClassicTwo); }
    // The fallback of 999 lies far from the levels tested here. A missing parameter therefore
    // fails the comparison, where a fallback of 0 would pass for full volume.
    float mixer(const char* parameter) { return manager().mixer()->getFloat(parameter).value_or(999); }
    RaceDashboard& board() { return *Gamemanager::_carDashBoard; }
};

TEST_F(Pause, StopsTheClockThePhysicsAndTheTimers) {
    ComputerDriver::attachHeld(player(), 0);
    startRace();
    // Five seconds of driving give the car speed and the clock a value, so standing still
    // afterwards means something.
    game->advance(5);
    manager().OnPause();
    EXPECT_EQ(engine().time().timeScale, 0.0);
    EXPECT_TRUE(shown("Pause Dialog"));
    EXPECT_FALSE(manager()._gamplayCanvas->enabled());
    // The clock, position and text are sampled after OnPause, so both sides of each later
    // comparison belong to the paused state.
    const float clock = board().generalSeconds();
    const platform::Vec3 at = player().transform().position();
    const std::string clockText = game->text("Race Clock Text");
    game->advance(10);
    EXPECT_EQ(board().generalSeconds(), clock);
    EXPECT_EQ(game->text("Race Clock Text"), clockText);
    EXPECT_LT(glm::length(player().transform().position() - at), 1e-3f);
    manager().OnResume();
    EXPECT_EQ(engine().time().timeScale, 1.0);
    EXPECT_FALSE(shown("Pause Dialog"));
    game->advance(1);
    // The clock goes on from the value it held: one second later it reads clock + 1. Had the ten
    // paused seconds counted, it would read about clock + 11.
    EXPECT_NEAR(board().generalSeconds(), clock + 1, 0.05f);
    EXPECT_GT(glm::length(player().transform().position() - at), 1.0f);
}

// The medal panel, the elimination notices and the minimap go with the HUD: the pause
// hides them with it (they stayed beside the pause dialog).
TEST_F(RaceTest, TheRaceNoticesAndTheMinimapHideWithTheHudWhilePaused) {
    openLevel(kTimeAttack);
    startRace();
    game->frames(1);
    EXPECT_TRUE(platform::ui::isShown(object("Medal Panel")));
    EXPECT_TRUE(manager().mapCamera()->activeSelf());
    manager().OnPause();
    // A frame runs after each pause or resume before the notices and the map camera are checked.
    game->frames(1);
    EXPECT_FALSE(platform::ui::isShown(object("Medal Panel")));
    EXPECT_FALSE(platform::ui::isShown(object("Elimination Notice")));
    EXPECT_FALSE(manager().mapCamera()->activeSelf()) << "the minimap beside the pause dialog";
    manager().OnResume();
    game->frames(1);
    EXPECT_TRUE(platform::ui::isShown(object("Medal Panel")));
    EXPECT_TRUE(manager().mapCamera()->activeSelf());
}

// The pause (and the race end) offers an advert, but never in a new player's demo race.
TEST_F(RaceTest, ThePauseShowsAnAdvertInALevelRaceOnly) {
    struct Case { const char* what; bool demo; size_t adverts; };
    for (auto c : {Case{"level race", false, 1}, Case{"demo race", true, 0}}) {
        SCOPED_TRACE(c.what);
        // open() without a setup leaves "Demo" unset, which gives the demo race; openLevel stores
        // "Demo" as 1 first.
        if (c.demo) open();
        else openLevel(kClassicTwo);
        // Each pass boots its own game, so the service is fetched again. A cast to a reference
        // throws when the backend is another type, which fails the test here instead of leaving a
        // null pointer.
        auto& ads = dynamic_cast<platform::ads::LocalAdService&>(engine().service<platform::ads::Advertising>().backend());
        if (!ads.isInitialized()) ads.initialize("race test", true);  // the first scene starts it in a game
        // Only the difference from this count is compared, so placements shown earlier do not
        // matter. Anything shown from startRace onwards does count.
        const size_t before = ads.shownPlacements().size();
        startRace();
        manager().OnPause();
        game->frames(1);
        EXPECT_EQ(ads.shownPlacements().size() - before, c.adverts);
        EXPECT_TRUE(shown("Pause Dialog"));
    }
}

TEST_F(Pause, TheTapsDelayWaitsWhilePaused) {
    // The tap starts a delay of about two seconds, and the pause comes before any of it has run.
    manager().tapStartCanvas();
    manager().OnDemoPause();
    game->advance(5);
    EXPECT_TRUE(shown("Tap Canvas")) << "the intro waits for the clock";
    manager().OnDemoResume();
    // 2.1 seconds is just past the delay. It has to be run in full after the resume because the
    // five paused seconds added nothing to it.
    game->advance(2.1);
    EXPECT_FALSE(shown("Tap Canvas"));
}

TEST_F(Pause, TheSoundSliderWhilePausedStoresAndSetsTheInterfaceLevelOnly) {
    startRace();
    EXPECT_EQ(mixer("Sound"), 0.0f);
    manager().OnPause();
    EXPECT_EQ(mixer("Sound"), -80.0f) << "the cars fall silent";
    // While paused the slider writes to the store and to "UISound". "Sound" must stay at -80, or
    // moving the slider would make the cars audible behind the dialog.
    object("Sound Slider").getComponent<platform::ui::Slider>()->setValue(-20);
    EXPECT_EQ(prefs().getFloat("Sound", 0), -20.0f);
    EXPECT_EQ(mixer("UISound"), -20.0f);
    EXPECT_EQ(mixer("Sound"), -80.0f);
    object("Music Slider").getComponent<platform::ui::Slider>()->setValue(-35);
    EXPECT_EQ(prefs().getFloat("Music", 0), -35.0f);
    EXPECT_EQ(mixer("Music"), -35.0f);
    manager().OnResume();
    // Resuming applies the level chosen during the pause, -20, and not the 0 that was in force
    // before it.
    EXPECT_EQ(mixer("Sound"), -20.0f) << "heard again";
}

TEST_F(Pause, MusicIsSilentUntilTheIntroAndRestartsAfterAPause) {
    // This is stored after the scene has loaded, so the slider still stands at 0. The check for 0
    // below, and not -10, tells the slider's level from the stored one.
    prefs().setFloat("Music", -10);
    EXPECT_EQ(mixer("Music"), -80.0f);
    manager().tapStartCanvas();
    // 1.9 and then 0.2 seconds bracket the start step: still silent at 1.9, playing at 2.1.
    game->advance(1.9);
    EXPECT_EQ(mixer("Music"), -80.0f);
    game->advance(0.2);
    EXPECT_EQ(mixer("Music"), 0.0f) << "the slider's level, read at the start step";
    // With the 3 seconds below, this brings the time since the tap to 22.1 seconds, well into the
    // race. A source time under 0.05 after the resume can then only come from a restart.
    game->advance(17);
    game->advance(3);
    manager().OnPause();
    manager().OnResume();
    EXPECT_LT(manager().musicSource()->time(), 0.05) << "the race music starts again from its beginning";
}

// One row sets `toggle` to `on`, paused or not, and lists what must follow. The rows without a
// pause expect no stored key, no event and no click.
struct ToggleCase {
    const char* toggle;
    bool on;
    bool paused;
    const char* key;
    int stored;  // -1: nothing stored
    // Whether _graphicsQualityEvent must be raised, exactly once; the blur rows expect none.
    bool event;
};

class Toggles : public Pause, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(Toggles, ActOnlyWhilePaused) {
    const auto& c = GetParam();
    // Switching blur off needs it on beforehand, or the toggle would have nothing to change. The
    // quiet setter keeps this preparation from storing a value, and the "Motion Blur" object is
    // matched by hand so that its switching off can be seen.
    if (std::string(c.toggle) == "Blur Toggle" && !c.on) {
        object("Blur Toggle").getComponent<platform::ui::Toggle>()->setIsOnWithoutNotify(true);
        object("Motion Blur").setActive(true);
    }
    startRace();
    if (c.paused) manager().OnPause();
    int raised = 0;
    Gamemanager::_graphicsQualityEvent.add([&raised] { ++raised; });
    auto* click = manager().interfaceSource();
    // Stopped first, so a playing source afterwards can only be the toggle's own click.
    click->stop();
    object(c.toggle).getComponent<platform::ui::Toggle>()->setIsOn(c.on);
    // Ignored changes are checked by the absence of the key, since reading a value would return
    // the default and hide the difference.
    if (c.stored < 0) EXPECT_FALSE(prefs().hasKey(c.key));
    else EXPECT_EQ(prefs().getInt(c.key, -1), c.stored);
    EXPECT_EQ(raised, c.event ? 1 : 0);
    EXPECT_EQ(click->isPlaying(), c.stored >= 0) << "the click plays with every stored change";
    if (std::string(c.toggle) == "Blur Toggle" && c.stored >= 0) EXPECT_EQ(object("Motion Blur").activeSelf(), c.on);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Toggles,
    ::testing::Values(ToggleCase{"High Quality Toggle", true, false, "Graphics Quality", -1, false},
                      ToggleCase{"High Quality Toggle", true, true, "Graphics Quality", 1, true},
                      ToggleCase{"Blur Toggle", true, false, "Blur", -1, false},
                      ToggleCase{"Blur Toggle", true, true, "Blur", 1, false},
                      ToggleCase{"Blur Toggle", false, true, "Blur", 0, false}));

TEST_F(RaceTest, TheStoredSettingsSetTheWidgetsWithoutStoringAnything) {
    // The setup runs before the scene boots, so the widgets find these values when they load.
    openLevel(kTimeAttack, [](platform::Prefs& p) {
        p.setInt("Graphics Quality", 1);
        p.setInt("Blur", 1);
        p.setFloat("Sound", -12);
    });
    EXPECT_TRUE(object("High Quality Toggle").getComponent<platform::ui::Toggle>()->isOn());
    EXPECT_FALSE(object("Low Quality Toggle").getComponent<platform::ui::Toggle>()->isOn());
    EXPECT_TRUE(object("Blur Toggle").getComponent<platform::ui::Toggle>()->isOn());
    EXPECT_TRUE(object("Motion Blur").activeSelf());
    EXPECT_EQ(object("Sound Slider").getComponent<platform::ui::Slider>()->value(), -12.0f);
    // The default of 0 differs from the stored 1, so a key that was lost or overwritten with 0
    // while the widgets were being set would fail here.
    EXPECT_EQ(prefs().getInt("Graphics Quality", 0), 1);
}

// The desktop choices are in the pause dialog too, and the next race shows them as stored.
TEST_F(Pause, ThePauseDialogKeepsTheDesktopChoicesForTheNextRace) {
    startRace();
    manager().OnPause();
    game->frames(2);
    game->press("Camera Shake Toggle");
    game->press("Fullscreen Toggle");
    game->press("Text Size Button");
    object("Master Volume Slider").getComponent<platform::ui::Slider>()->setValue(-40);
    object("Resolution Scale Slider").getComponent<platform::ui::Slider>()->setValue(0.5f);
    // Each default passed here is the opposite of the expected value, so a press that stored
    // nothing fails as well.
    EXPECT_EQ(prefs().getInt("Camera Shake", 1), 0);
    EXPECT_EQ(prefs().getInt("Fullscreen", 0), 1);
    EXPECT_EQ(prefs().getInt("Text Size", 0), 1);
    EXPECT_EQ(game->text("Resolution Scale Text"), "50 %");
    // The slider is in decibels and the listener volume is linear: 10^(-40 / 20) = 0.01.
    EXPECT_NEAR(engine().service<platform::audio::AudioSystem>().listenerVolume(), 0.01f, 1e-4);

    // The restart keeps the store but not the scene, so what the widgets show from here on was
    // read back from the preferences.
    game->restart();
    ASSERT_TRUE(engine().boot("Gameplay"));
    game->frames(1);
    EXPECT_FALSE(object("Camera Shake Toggle").getComponent<platform::ui::Toggle>()->isOn());
    EXPECT_TRUE(object("Fullscreen Toggle").getComponent<platform::ui::Toggle>()->isOn());
    EXPECT_EQ(game->text("Text Size Button Label"), "Text size: Large");
    EXPECT_FLOAT_EQ(object("Master Volume Slider").getComponent<platform::ui::Slider>()->value(), -40);
    EXPECT_FLOAT_EQ(object("Resolution Scale Slider").getComponent<platform::ui::Slider>()->value(), 0.5f);
    EXPECT_NEAR(engine().service<platform::audio::AudioSystem>().listenerVolume(), 0.01f, 1e-4)
        << "the race plays at the stored level from its start";
}

// The pause reaches the controls page: a key chosen there drives the car once the race
// resumes, Escape leaves the page for the pause dialog (not the race), and the choice holds
// in the next race.
TEST_F(Pause, AKeyChosenOnThePausesControlsPageDrivesAfterResumeAndInTheNextRace) {
    // Press and release fall in separate frames, so each tap is complete before the next one
    // begins.
    auto tap = [&](const char* key) {
        engine().input().keyDown(key);
        game->frames(1);
        engine().input().keyUp(key);
        game->frames(1);
    };
    // The target is read while the key is still held, since releasing it lets the steering go
    // back. The two frames after the release keep one check from leaking into the next. The inputs
    // are read through Gamemanager on each call, so the helper also works after the restart.
    auto steersRightOn = [&](const char* key) {
        engine().input().keyDown(key);
        game->frames(2);
        const float target = Gamemanager::_playerCustomInputs->_targetInput;
        engine().input().keyUp(key);
        game->frames(2);
        return target == 1.0f;
    };
    startRace();
    ASSERT_TRUE(steersRightOn("Right"));
    tap("Escape");
    ASSERT_TRUE(manager().paused());
    game->press("Pause Controls Button");
    EXPECT_TRUE(shown("Controls Dialog"));
    EXPECT_FALSE(shown("Pause Dialog")) << "the page stands in for the pause dialog";
    EXPECT_EQ(game->text("Steer Right Keys Text"), "Right, D / Pad Stick Right");
    game->press("Change Steer Right Button");
    tap("k");
    // The new key replaces both keyboard keys, "Right" and "D", while the pad's binding stays.
    EXPECT_EQ(game->text("Steer Right Keys Text"), "K / Pad Stick Right");
    // This question is opened only to be cancelled. From here Escape peels off one layer at a
    // time: the question, the page, then the pause itself.
    game->press("Change NOS Button");
    tap("Escape");
    EXPECT_TRUE(shown("Controls Dialog")) << "Escape cancelled the question only";
    tap("Escape");
    EXPECT_FALSE(shown("Controls Dialog"));
    EXPECT_TRUE(shown("Pause Dialog"));
    EXPECT_TRUE(manager().paused()) << "the page's Escape went back to the pause dialog, not to the race";
    tap("Escape");
    ASSERT_FALSE(manager().paused());
    EXPECT_TRUE(steersRightOn("k")) << "the new key drives at once";
    EXPECT_FALSE(steersRightOn("Right")) << "the old key no longer steers";

    game->restart();
    ASSERT_TRUE(engine().boot("Gameplay"));
    game->frames(1);
    startRace();
    EXPECT_TRUE(steersRightOn("k")) << "and in the next race";
}

// A page left open when the race resumes by its pause key is closed the next time the
// pause dialog shows, so the dialog is not left hidden.
TEST_F(Pause, ResumingFromTheControlsPageLeavesThePauseDialogWhole) {
    startRace();
    manager().OnPause();
    game->press("Pause Controls Button");
    // Leaves a question waiting for a key, so the resume below has both the question and the page
    // to deal with.
    game->press("Change Brake Button");
    manager().OnResume();
    game->frames(1);
    EXPECT_FALSE(shown("Press Key Dialog"));
    // A question still listening would take this key as its answer and store it under "Keys
    // Brake".
    engine().input().keyDown("j");
    game->frames(1);
    engine().input().keyUp("j");
    game->frames(1);
    EXPECT_FALSE(prefs().hasKey("Keys Brake")) << "the question ended with the pause";
    manager().OnPause();
    game->frames(1);
    EXPECT_TRUE(shown("Pause Dialog"));
    EXPECT_FALSE(shown("Controls Dialog"));
}

// The camera view and the steering mode from the pause dialog: at once in this race, and as
// stored in the next.
TEST_F(Pause, TheCameraViewAndSteeringModeChangeAtOnceAndHoldForTheNextRace) {
    startRace();
    // This reference belongs to the current scene; after the restart the camera is read through
    // Gamemanager again.
    auto& camera = *Gamemanager::_camera;
    EXPECT_FLOAT_EQ(camera.distance, 6.0f);
    manager().OnPause();
    game->frames(1);
    EXPECT_EQ(game->text("Camera Mode Button Label"), "Camera: Normal");
    game->press("Camera Mode Button");
    // The button moves one view on, from Normal at distance 6 to Far at 8.5, which is stored as 1.
    EXPECT_EQ(prefs().getInt("Camera Mode", 0), 1);
    EXPECT_EQ(game->text("Camera Mode Button Label"), "Camera: Far");
    EXPECT_FLOAT_EQ(camera.distance, 8.5f) << "the view changes at once";
    EXPECT_EQ(game->text("Steering Mode Button Label"), "Steering: Buttons");
    game->press("Steering Mode Button");
    EXPECT_EQ(prefs().getInt("ControlMode", 0), 1);
    EXPECT_EQ(game->text("Steering Mode Button Label"), "Steering: Tilt");
    EXPECT_TRUE(object("Tilt Controls").activeSelf());
    EXPECT_FALSE(object("Touch Controls").activeSelf());
    EXPECT_FALSE(Gamemanager::_playerCustomInputs->buttonMode());
    manager().OnResume();

    // The HUD's camera key moves the view on from the one chosen; the dialog shows it.
    engine().input().keyDown("c");
    // The key carries on from Far and wraps round to Close, at distance 4.5.
    game->frames(1);
    engine().input().keyUp("c");
    game->frames(1);
    EXPECT_FLOAT_EQ(camera.distance, 4.5f);
    manager().OnPause();
    game->frames(1);
    EXPECT_EQ(game->text("Camera Mode Button Label"), "Camera: Close");

    game->restart();
    ASSERT_TRUE(engine().boot("Gameplay"));
    game->frames(1);
    EXPECT_EQ(game->text("Camera Mode Button Label"), "Camera: Close");
    EXPECT_EQ(game->text("Steering Mode Button Label"), "Steering: Tilt");
    startRace();
    EXPECT_FLOAT_EQ(Gamemanager::_camera->distance, 4.5f);
    EXPECT_TRUE(object("Tilt Controls").activeSelf());
}

// The pause dialog and its controls page with the keyboard alone: Tab moves, the arrows
// move a slider, Return presses; the key chosen this way is kept.
TEST_F(Pause, ThePauseDialogAndItsControlsPageWorkWithTheKeyboardAlone) {
    auto tap = [&](const char* key) {
        engine().input().keyDown(key);
        game->frames(1);
        engine().input().keyUp(key);
        game->frames(1);
    };
    // Returns a plain word when nothing is selected, so tabTo can compare names without a null
    // check.
    auto selected = [&] {
        auto* o = engine().service<platform::ui::UiSystem>().selected();
        return o ? o->name() : std::string("nothing");
    };
    auto tabTo = [&](const std::string& name) {
        // The limit of 40 ends the search when a widget cannot be reached, so the test fails
        // instead of hanging. No Tab is sent if the widget is already selected.
        for (int i = 0; i < 40 && selected() != name; ++i) tap("Tab");
        return selected() == name;
    };
    startRace();
    tap("Escape");
    ASSERT_TRUE(shown("Pause Dialog"));
    ASSERT_TRUE(tabTo("Master Volume Slider"));
    tap("Left");
    // Only the direction is checked, not the size of a step.
    EXPECT_LT(prefs().getFloat("Master Volume", 0), 0.0f) << "the arrow turned the master volume down";
    ASSERT_TRUE(tabTo("Camera Mode Button"));
    tap("Return");
    EXPECT_EQ(prefs().getInt("Camera Mode", 0), 1);
    ASSERT_TRUE(tabTo("Pause Controls Button"));
    tap("Return");
    ASSERT_TRUE(shown("Controls Dialog"));
    ASSERT_TRUE(tabTo("Change Brake Button"));
    tap("Return");
    ASSERT_TRUE(shown("Press Key Dialog"));
    tap("j");
    EXPECT_EQ(game->text("Brake Keys Text"), "J / Pad LB");
    // The question was answered by "j", so a single Escape leaves the page and the next one
    // resumes the race.
    tap("Escape");
    EXPECT_TRUE(shown("Pause Dialog"));
    tap("Escape");
    EXPECT_FALSE(manager().paused());
}

TEST(RealFrameTime, KeepsItsRealValueWhilePaused) {
    // No scene is booted: one object with the component is enough, as the value is a static of
    // CustomTimeScale.
    testing_support::HeadlessGame game({.boot = false});
    game.engine().time().timeScale = 0;
    auto& o = game.scene().createObject("Clock");
    o.addComponent<CustomTimeScale>();
    game.frames(3);
    // At a time scale of 0 a scaled delta would be 0; this one must still equal the length of a
    // real frame.
    EXPECT_NEAR(CustomTimeScale::CUSTOM_DELTA_TIME, game.engine().frameSeconds(), 1e-4);
}

}  // namespace
