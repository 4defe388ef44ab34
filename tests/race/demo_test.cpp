// The demo race's tutorial, the routing of the cars' sounds, and the race's script commands.
#include "platform/audio/audio_source.h"
#include "platform/physics_scene/physics_events.h"
#include "race/demo_gameplay.h"
#include "race_game.h"

namespace {

using namespace race_test;

// open() stores nothing here, which gives the demo race and its tutorial. Both helpers look their
// component up anew and dereference it unchecked, so they serve only while that scene is loaded.
class DemoRace : public RaceTest {
protected:
    void SetUp() override { open(); }
    Demogameplay& tutorial() { return *game->scene().findComponent<Demogameplay>(); }
    DemoNotifier& alert(const char* name) { return *object(name).getComponent<DemoNotifier>(); }
};

TEST_F(DemoRace, AReleaseBeforeAnyAlertChangesNothing) {
    EXPECT_FALSE(tutorial().DActivateDemoButton());
    EXPECT_TRUE(game->logContains("Demo still empty"));
    EXPECT_EQ(engine().time().timeScale, 1.0);
}

// Two rounds show that an alert is not used up by its first firing. Each alert sets the time scale
// to 0 and its own release sets it back to 1, DActivateDemoButton for steering and
// DActivateDemoNosButton for NOS; without that the game would stay frozen.
TEST_F(DemoRace, EachAlertStopsTheGameEveryTimeUntilItsActionIsDone) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The handler is called directly with an empty event, so no car has to be driven into the
        // alert.
        alert("Drift Alert").onTriggerEnter(platform::TriggerEvent{});
        EXPECT_EQ(engine().time().timeScale, 0.0);
        EXPECT_EQ(tutorial().shownHint(), Demogameplay::Hint::Steer);
        for (auto* button : game->scene().findAllWithTag("Demo Button"))
            EXPECT_TRUE(button->transform().children().front()->gameObject().activeSelf()) << button->name();
        EXPECT_TRUE(tutorial().DActivateDemoButton());
        EXPECT_EQ(engine().time().timeScale, 1.0);

        alert("Nos Alert").onTriggerEnter(platform::TriggerEvent{});
        EXPECT_EQ(engine().time().timeScale, 0.0);
        EXPECT_EQ(tutorial().shownHint(), Demogameplay::Hint::Nos);
        tutorial().DActivateDemoNosButton();
        EXPECT_EQ(engine().time().timeScale, 1.0);
        EXPECT_EQ(tutorial().shownHint(), Demogameplay::Hint::None);
    }
}

// Record 10 races the same track as the demo but is reached here as a stored level, so the
// tutorial must depend on how the race was opened and not on the track.
TEST_F(RaceTest, TheDemoTrackRacedFromTheMenuHasNoTutorial) {
    openLevel(10);
    EXPECT_EQ(game->scene().findComponent<Demogameplay>(), nullptr);
}

TEST_F(RaceTest, EveryCarSoundPlaysIntoTheCarsGroup) {
    openLevel(kClassic);
    auto* cars = manager().mixerGroup(Gamemanager::AudioGroups::Cars);
    ASSERT_NE(cars, nullptr);
    int sources = 0;
    for (const char* tag : {"Player", "Enemy"})
        for (auto* car : game->scene().findAllWithTag(tag))
            for (auto* source : car->getComponentsInChildren<platform::audio::AudioSource>(true)) {
                ++sources;
                EXPECT_EQ(source->output(), cars) << car->name() << "/" << source->gameObject().name();
            }
    // The count keeps the loops from passing with nothing checked. The player and three rivals
    // make four cars, so more than 4 sources also means that some car has several.
    EXPECT_GT(sources, 4);
    EXPECT_EQ(manager().musicSource()->output(), manager().mixerGroup(Gamemanager::AudioGroups::Music));
    EXPECT_EQ(manager().interfaceSource()->output(), manager().mixerGroup(Gamemanager::AudioGroups::Others));
}

TEST_F(RaceTest, RaceScriptCommandsSayWhatIsWrong) {
    openLevel(kClassicTwo);
    auto& script = game->script();
    struct Case { const char* line; const char* error; };
    for (auto c : {Case{"expect-lap 0", ""}, Case{"expect-lap 2", "expected 2 laps completed, the player has 0"},
                   Case{"expect-race-decided false", ""},
                   Case{"expect-race-decided true", "expected the race decided, it is still running"},
                   Case{"expect-race-decided maybe", "usage: expect-race-decided true|false"},
                   Case{"drive sideways 1", "usage: drive left|right|handbrake|nos SECONDS"},
                   Case{"drive left -1", "drive needs a number of seconds, not '-1'"}, Case{"drive left 0.5", ""},
                   Case{"expect-race-position x", "expect-race-position needs a place, not 'x'"}}) {
        // runLine returns an empty optional on success, turned into an empty string here so that
        // accepted and refused lines fit in one table.
        auto error = script.runLine(c.line);
        EXPECT_EQ(error.value_or(""), c.error) << c.line;
    }
    manager().gameOver(2);
    EXPECT_FALSE(script.runLine("expect-race-position 2").has_value());
    EXPECT_EQ(script.runLine("expect-race-position 1").value_or(""), "expected the player in place 1, the player is in place 2");
    // With Splash loaded the race's objects are gone, and the command has to answer with an error
    // instead of reading them.
    game->run("load-scene Splash");
    game->frames(3);
    EXPECT_EQ(script.runLine("expect-lap 0").value_or(""), "no race is running (the scene is not the race)");
}

}  // namespace
