// The race's sound, heard through the headless output: which clip plays at which moment,
// and what the mixer lets through on the tap screen and while paused.
#include <functional>

#include "car/custom_inputs.h"
#include "car/nos_handler.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_output.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/ui/slider.h"
#include "race/race_dashboard.h"
#include "race_game.h"
#include "vehicle/car_sounds.h"
#include "vehicle/trelk_car_controller.h"

namespace {

using namespace race_test;
using platform::audio::Voice;
using vehicle::CarSounds;

class RaceSound : public RaceTest {
protected:
    // The race, with its would-be-heard voices recorded from the first frame after the load.
    void openLevel(int level) {
        RaceTest::openLevel(level);
        output().setRecording(true);
    }
    platform::audio::AudioSystem& audio() { return engine().service<platform::audio::AudioSystem>(); }
    platform::audio::NullAudioOutput& output() {
        return dynamic_cast<platform::audio::NullAudioOutput&>(audio().output());
    }
    // The voice of `clip` in the last frame, if one was audible (gain above 0).
    const Voice* heard(const std::string& clip) {
        const auto* wanted = audio().clip(clip);
        for (auto& v : output().lastVoices())
            if (v.clip == wanted && v.gain > 0) return &v;
        return nullptr;
    }
    // Runs frame by frame for up to `seconds` of game time until `clip` is heard.
    bool heardWithin(const std::string& clip, double seconds) {
        const double end = engine().time().time + seconds;
        while (engine().time().time < end) {
            game->frames(1);
            if (heard(clip)) return true;
        }
        return false;
    }
    CarSounds& sounds() { return *player().getComponent<CarSounds>(); }
    vehicle::Trelk_CarControllerV3& controller() { return *player().getComponent<vehicle::Trelk_CarControllerV3>(); }
};

// Each race moment against its clip; a test of the clip data and of the code that plays i
TEST_F(RaceSound, EachMomentPlaysItsClip) {
    struct Case {
        const char* moment;
        std::function<void()> act;
        const char* clip;
    };
    const Case cases[] = {
        {"a lap", [this] { driveLap(); }, "Audio\\Race Car\\Lap"},
        {"a better position", [] { Gamemanager::_carDashBoard->playPlayerPositionAnimation(1); },
         "Audio\\Race Car\\Position"},
        {"a blue cylinder",
         [this] { player().getComponent<car::NosHandler>()->playBlueNoSSound(game->scene().createObject("Blue")); },
         "Audio\\Race Car\\Blue NOS Pickup"},
        {"a gold cylinder",
         [this] { player().getComponent<car::NosHandler>()->playGoldNoSSound(game->scene().createObject("Gold")); },
         "Audio\\Race Car\\Gold NOS Pickup"},
        {"a wall hit at speed",
         [this] {
             platform::ContactEvent hit;
             hit.began = true;
             hit.normal = platform::Vec3(-1, 0, 0);
             hit.impulse = controller().rigid->mass * 8.0f;  // 8 m/s lost in one step
             sounds().onContactStay(hit);
         },
         "Audio\\Race Car\\Crash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        openLevel(kClassicTwo);
        startRace();
        game->frames(1);
        ASSERT_FALSE(heard(c.clip)) << "not before";
        c.act();
        game->frames(1);
        const Voice* v = heard(c.clip);
        ASSERT_NE(v, nullptr);
        EXPECT_FALSE(v->loop) << "a moment's clip plays once";
    }
}

// The lap and position clips are the race's interface sounds: the sound slider scales them
// (in decibels, -80 is silence) and they are still heard once the race is decided.
TEST_F(RaceSound, TheSoundSliderScalesTheLapAndPositionClips) {
    openLevel(kClassicTwo);
    startRace();
    auto& slider = *object("Sound Slider").getComponent<platform::ui::Slider>();
    auto gainAt = [&](float sliderDb, const char* clip, const std::function<void()>& act) {
        slider.setValue(sliderDb);
        game->advance(1.0);  // the last clip has ended
        act();
        game->frames(1);
        const Voice* v = heard(clip);
        return v ? v->gain : 0.0f;
    };
    const std::pair<const char*, std::function<void()>> moments[] = {
        {"Audio\\Race Car\\Lap", [this] { driveLap(); }},
        {"Audio\\Race Car\\Position", [] { Gamemanager::_carDashBoard->playPlayerPositionAnimation(2); }},
    };
    for (const auto& [clip, act] : moments) {
        SCOPED_TRACE(clip);
        const float full = gainAt(0, clip, act);
        ASSERT_GT(full, 0.0f);
        EXPECT_NEAR(gainAt(-20, clip, act), full * 0.1f, full * 0.01f) << "-20 dB is a tenth";
        EXPECT_EQ(gainAt(-80, clip, act), 0.0f) << "the slider at the bottom silences it";
    }
    slider.setValue(0);
    manager().OnSoundValueChangedOver();  // the race is decided: the cars go quiet
    game->frames(1);
    Gamemanager::_carDashBoard->playPlayerPositionAnimation(1);
    game->frames(1);
    EXPECT_TRUE(heard("Audio\\Race Car\\Position")) << "the interface is still heard";
}

// Only a fresh, hard contact against something upright is a hit.
TEST_F(RaceSound, AHitNeedsAHardNewContactOffTheGround) {
    struct Case {
        const char* contact;
        bool began;
        platform::Vec3 normal;
        float speedLost;  // m/s
        bool hit;
    };
    const Case cases[] = {
        {"hard into a wall", true, {0, 0, 1}, 6.0f, true},
        {"just over the threshold", true, {0.7f, 0.0f, 0.7f}, CarSounds::kHitSpeedChange * 1.1f, true},
        {"a brush", true, {0, 0, 1}, CarSounds::kHitSpeedChange * 0.5f, false},
        {"scraping along (not new)", false, {0, 0, 1}, 6.0f, false},
        {"landing on the road", true, {0, 1, 0}, 6.0f, false},
    };
    openLevel(kTimeAttack);
    startRace();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contact);
        game->advance(1.0);  // the last crash has ended
        ASSERT_FALSE(heard("Audio\\Race Car\\Crash"));
        platform::ContactEvent e;
        e.began = c.began;
        e.normal = c.normal;
        e.impulse = controller().rigid->mass * c.speedLost;
        sounds().onContactStay(e);
        game->frames(1);
        EXPECT_EQ(heard("Audio\\Race Car\\Crash") != nullptr, c.hit);
    }
}

TEST_F(RaceSound, NosLoopsWhileBoostingAndBlowsOffWhenItStops) {
    openLevel(kTimeAttack);
    startRace();
    auto& nos = *player().getComponent<car::NosHandler>();
    nos.playGoldNoSSound(game->scene().createObject("Gold"));  // something to boost with
    ASSERT_FALSE(heard("Audio\\Race Car\\NOS Loop"));
    player().getComponent<car::CustomInputs>()->NoSUsed();
    ASSERT_TRUE(heardWithin("Audio\\Race Car\\NOS Loop", 0.5));
    EXPECT_TRUE(heard("Audio\\Race Car\\NOS Loop")->loop);
    EXPECT_FALSE(heard("Audio\\Race Car\\Blow Off")) << "no blow-off while boosting";
    // The boost runs until the bottle is down to its last few units.
    ASSERT_TRUE(heardWithin("Audio\\Race Car\\Blow Off", 60));
    EXPECT_FALSE(heard("Audio\\Race Car\\NOS Loop"));
}

TEST_F(RaceSound, TheIntroCountsDownAndTheEliminationWarns) {
    openLevel(kElimination);
    manager().tapStartCanvas();
    EXPECT_TRUE(heardWithin("Audio\\Race\\Countdown", 5)) << "the first count at 3.2 s";
    EXPECT_TRUE(heardWithin("Audio\\Race\\Countdown Go", 15)) << "the go at 17 s";
    EXPECT_TRUE(heardWithin("Audio\\Race\\Elimination", 35)) << "the first warning 30 s into the race";
}

// The tap screen is silent: no music and no cars, whatever is playing underneath.
TEST_F(RaceSound, TheTapScreenIsSilentAndPauseMutesOnlyTheCars) {
    openLevel(kClassicTwo);
    engine().setPresenting(true);  // the engines run their layers as in a window
    game->advance(1);
    ASSERT_FALSE(output().lastVoices().empty()) << "the engines are running";
    for (auto& v : output().lastVoices()) EXPECT_EQ(v.gain, 0.0f) << "a voice is heard on the tap screen";

    startRace();
    game->advance(1);
    ASSERT_TRUE(heard("Audio\\Race\\Gameplay Music"));
    ASSERT_TRUE(heard("TrelkAssets\\Sounds\\Engine Idle")) << "the engines are heard in the race";

    manager().OnPause();
    game->frames(2);
    EXPECT_TRUE(heard("Audio\\Race\\Pause Music"));
    for (auto* s : player().getComponentsInChildren<platform::audio::AudioSource>(true))
        EXPECT_EQ(s->gain(), 0.0f) << s->name() << " is heard while paused";

    manager().OnResume();
    game->frames(2);
    EXPECT_TRUE(heard("TrelkAssets\\Sounds\\Engine Idle")) << "heard again";
    EXPECT_TRUE(heard("Audio\\Race\\Gameplay Music"));
}

// The gearbox's sounds in a driven race: a clunk at each change up, the whine only while
// the car is in reverse (a computer driver backing off a wall puts it there).
TEST_F(RaceSound, GearsClunkAndReverseWhines) {
    openLevel(kTimeAttack);
    startRace();
    ASSERT_TRUE(heardWithin("Audio\\Race Car\\Gear Shift", 10)) << "the car pulls away through its gears";
    EXPECT_FALSE(heard("Audio\\Race Car\\Gear Shift")->loop);
    game->advance(2.0);
    EXPECT_GT(controller().currentGear, 0);
    EXPECT_FALSE(heard("Audio\\Race Car\\Reverse Whine")) << "not in reverse";

    controller().direction = -1;  // as the computer driver's recovery does
    game->frames(1);
    const Voice* whine = heard("Audio\\Race Car\\Reverse Whine");
    ASSERT_NE(whine, nullptr);
    EXPECT_TRUE(whine->loop);
    for (double t = 0; t < 5 && controller().direction == -1; t += 0.05) game->advance(0.05);
    ASSERT_EQ(controller().direction, 1) << "off the brake the gearbox goes forward again";
    game->frames(1);
    EXPECT_FALSE(heard("Audio\\Race Car\\Reverse Whine")) << "quiet again going forwards";
}

// The turbo in a shown race: it whistles on throttle and vents when the throttle lifts.
TEST_F(RaceSound, TheTurboWhistlesOnThrottleAndVentsOnALift) {
    openLevel(kTimeAttack);
    engine().setPresenting(true);
    startRace();
    auto& inputs = *player().getComponent<car::CustomInputs>();
    // Through the first gears: each change lifts the throttle, and a spooled turbo vents.
    ASSERT_TRUE(heardWithin("Audio\\Race Car\\Turbo Whistle", 5));
    EXPECT_TRUE(heard("Audio\\Race Car\\Turbo Whistle")->loop);
    game->advance(1.0);  // any vent of the last change has ended
    for (double t = 0; t < 10 && sounds().turboSpool() < CarSounds::kBlowOffSpool; t += 0.05) game->advance(0.05);
    ASSERT_GE(sounds().turboSpool(), CarSounds::kBlowOffSpool) << "boost built up";
    inputs.onBrakeDown();
    EXPECT_TRUE(heardWithin("Audio\\Race Car\\Turbo Blow Off", 0.2)) << "the lift vents it";
    game->advance(1.0);
    EXPECT_FALSE(heard("Audio\\Race Car\\Turbo Whistle")) << "no boost on the brake";
}

TEST(TurboSound, SpoolsWithThrottleAtRevsAndVentsOnlyWhenBuiltUp) {
    struct Case {
        const char* what;
        float spoolBefore, throttleBefore, throttle, rpm;
        bool vents;
    };
    const Case cases[] = {
        {"a lift with boost", 0.8f, 1.0f, 0.0f, 6000, true},
        {"a lift with little boost", 0.3f, 1.0f, 0.0f, 6000, false},
        {"easing off, not lifting", 0.8f, 1.0f, 0.4f, 6000, false},
        {"staying off the throttle", 0.8f, 0.0f, 0.0f, 6000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CarSounds::Turbo turbo{c.spoolBefore, c.throttleBefore};
        EXPECT_EQ(CarSounds::turboStep(turbo, c.throttle, c.rpm, 7000, 0.01f), c.vents);
        if (c.vents) EXPECT_EQ(turbo.spool, 0.0f);
    }
    // Full throttle at the top spools up in about a second; at low revs it builds nothing.
    CarSounds::Turbo high, low;
    for (int i = 0; i < 100; ++i) {
        CarSounds::turboStep(high, 1, 7000, 7000, 0.01f);
        CarSounds::turboStep(low, 1, 1500, 7000, 0.01f);
    }
    EXPECT_GT(high.spool, 0.7f);
    EXPECT_LT(high.spool, 1.0f);
    EXPECT_EQ(low.spool, 0.0f);
}

// The engine's layers: idle at rest, the on-throttle layer at full revs with the pitch up.
TEST(CarSoundMix, TheLayersFollowTheEngine) {
    struct Case {
        float rpm, throttle;
        float pitch, on, off, idle;
    };
    const Case cases[] = {
        {0, 0, 0.75f, 0, 0, 1},
        {3500, 0, 1.25f, 0, 1, 0},
        {7000, 1, 1.75f, 1, 0, 0},
        {1750, 0.5f, 1.0f, 0.5f, 0, 0.5f},
        {9000, 1.5f, 1.75f, 1, 0, 0},  // past the limit and a throttle above 1 stay in range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rpm << " rpm, throttle " << c.throttle);
        const auto m = CarSounds::engineMix(c.rpm, 7000, c.throttle);
        EXPECT_NEAR(m.pitch, c.pitch, 1e-4);
        EXPECT_NEAR(m.on, c.on, 1e-4);
        EXPECT_NEAR(m.off, c.off, 1e-4);
        EXPECT_NEAR(m.idle, c.idle, 1e-4);
    }
    EXPECT_EQ(CarSounds::windVolume(40), 0.0f);
    EXPECT_NEAR(CarSounds::windVolume(140), 0.5f, 1e-4);
    EXPECT_EQ(CarSounds::windVolume(-300), 1.0f) << "reversing fast is windy too";
}

}  // namespace
