/*
 * Checks how loud a sound comes out once its own volume and the mixer's group volumes are
 * combined, and how game code moves those group volumes. A scene written as JSON is booted and run
 * for a frame, then gains are read from the sources and from the voices the output got. Named
 * parameters and snapshots both act on group volumes in decibels, so the later tests change one
 * and read the effect back as a parameter or as a gain.
 */
#include <cmath>

#include "audio_scene.h"
#include "platform/audio/decibels.h"

namespace {

using platform::audio::decibelsToGain;

class Mixing : public audio_test::AudioScene {
protected:
    void SetUp() override {
        AudioScene::SetUp();
        boot(R"([
            {"name": "Direct", "components": [{"type": "AudioSource", "clip": "Audio\\Engine", "loop": true, "volume": 0.5}]},
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio\\Music", "loop": true,
                "mixer": "Audio\\Main Mixer", "outputGroup": "Music"}]},
            {"name": "Car", "components": [{"type": "AudioSource", "clip": "Audio\\Engine", "loop": true, "volume": 0.8,
                "mixer": "Audio\\Main Mixer", "outputGroup": "Cars"}]},
            {"name": "Muted", "components": [{"type": "AudioSource", "clip": "Audio\\Engine", "loop": true, "mute": true}]}
        ])");
        // One frame has to run here, because the gain test looks at the output's last voices
        // without running any itself.
        run(1, 0.1);
    }
};

TEST_F(Mixing, DecibelsToGain) {
    struct Case { float db; float gain; };
    // The gain is 10^(dB/20), so -20 dB gives 0.1, down to a cut at -80. The formula would still
    // give 0.0001 there, but exactly 0 is expected; the 1e-6 tolerance is fine enough to tell the
    // two apart.
    const Case cases[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {6.0206f, 2}, {-79.9f, 1.0116e-4f}, {-80, 0}, {-120, 0}};
    for (const auto& c : cases) EXPECT_NEAR(decibelsToGain(c.db), c.gain, 1e-6) << c.db << " dB";
}

TEST_F(Mixing, GainIsSourceVolumeTimesEveryGroupUpTheChain) {
    struct Case { const char* source; float gain; };
    const Case cases[] = {
        {"Direct", 0.5f},
        {"Music", decibelsToGain(-6)},             // Music 0 dB under Master -6 dB
        {"Car", 0.8f * decibelsToGain(-12)},       // Cars 0, Sfx -6, Master -6
        {"Muted", 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_NEAR(source(c.source).gain(), c.gain, 1e-6);
        // Direct, Car and Muted name the same clip, so a voice is matched by clip and gain
        // together. The muted source must have a voice too, at gain 0.
        auto& clip = *source(c.source).clip();
        bool found = false;
        for (auto& v : output().lastVoices())
            if (v.clip == &clip && std::fabs(v.gain - c.gain) < 1e-6) found = true;
        EXPECT_TRUE(found) << "the output gets the voice at that gain";
    }
}

TEST_F(Mixing, ExposedParameterAtMinus80SilencesItsGroupOnly) {
    ASSERT_TRUE(mixer().setFloat("Sound", -80));
    EXPECT_EQ(source("Car").gain(), 0.0f);
    EXPECT_NEAR(source("Music").gain(), decibelsToGain(-6), 1e-6);

    ASSERT_TRUE(mixer().setFloat("Sound", -200));
    EXPECT_EQ(mixer().getFloat("Sound"), -80.0f) << "values below silence are held at -80";
    // The -6 replaces the 0 dB of the Cars group, so the chain is -6 - 6 - 6 = -18 dB and the gain
    // about 0.8 * 0.126 = 0.1.
    ASSERT_TRUE(mixer().setFloat("Sound", -6));
    EXPECT_NEAR(source("Car").gain(), 0.8f * decibelsToGain(-18), 1e-6);

    EXPECT_FALSE(mixer().setFloat("Volume", 0));
    EXPECT_FALSE(mixer().getFloat("Volume").has_value());
    EXPECT_EQ(logCount("mixer 'Audio\\Main Mixer': no exposed parameter 'Volume'; nothing set"), 1);
}

TEST_F(Mixing, SnapshotTransitionInterpolatesOverRealTimeEvenWhilePaused) {
    game->engine().time().timeScale = 0;
    // Four frames of 0.25 s are 1 s of the 2 s transition. The blend is linear in decibels, not in
    // gain, which is why halfway reads -40.
    mixer().findSnapshot("TapStart")->transitionTo(2.0);
    run(4, 0.25);
    EXPECT_NEAR(*mixer().getFloat("Music"), -40, 1e-4) << "halfway from 0 to -80 dB";
    run(4, 0.25);
    EXPECT_NEAR(*mixer().getFloat("Music"), -80, 1e-4);
    EXPECT_EQ(source("Music").gain(), 0.0f);

    mixer().findSnapshot("Gameplay")->transitionTo(0);
    EXPECT_EQ(*mixer().getFloat("Music"), 0.0f) << "a transition of 0 s is at once";
}

TEST_F(Mixing, ParameterSetByTheGameHoldsAgainstSnapshotsUntilCleared) {
    mixer().setFloat("Sound", -10);
    mixer().findSnapshot("Pause")->transitionTo(0);
    EXPECT_EQ(*mixer().getFloat("Sound"), -10.0f);
    // No frame runs after the clear: the snapshot's value was kept beneath the game's own and
    // shows at once.
    mixer().clearFloat("Sound");
    EXPECT_EQ(*mixer().getFloat("Sound"), -80.0f) << "back to the snapshot's value";
}

// Boots nothing in its set-up, since the test must write its mixer file before the scene that uses
// it is loaded.
class MixerData : public audio_test::AudioScene {};

TEST_F(MixerData, BrokenPartsAreLoggedAndLeftOut) {
    assets.write("resources/Audio/Odd Mixer.json", R"({
        "groups": {"name": "Master", "children": [{"name": "Music", "volume": "loud"}, {"volume": 0}]},
        "exposed": {"Music": "Music", "Ghost": "Nowhere"},
        "snapshots": [{"name": "Quiet", "volumes": {"Music": -20, "Nowhere": -10}}]})");
    boot(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio\\Music", "mixer": "Audio\\Odd Mixer",
                 "outputGroup": "Music"}]},
             {"name": "Lost", "components": [{"type": "AudioSource", "clip": "Audio\\Music", "mixer": "Audio\\No Mixer",
                 "outputGroup": "Music", "volume": 0.25}]}])");
    auto& odd = audio().mixer("Audio\\Odd Mixer");
    EXPECT_EQ(logCount("group 'Music': volume should be a number of decibels; 0 used"), 1);
    EXPECT_EQ(logCount("a mixer group should be a record with a \"name\""), 1);
    EXPECT_EQ(logCount("exposed parameter 'Ghost' names no group of this mixer"), 1);
    EXPECT_EQ(logCount("snapshot 'Quiet': volume of 'Nowhere' left out"), 1);
    EXPECT_EQ(*odd.getFloat("Music"), -20.0f) << "the first snapshot is where the mixer starts";

    EXPECT_EQ(logCount("mixer 'Audio\\No Mixer' cannot be loaded"), 1);
    EXPECT_EQ(logCount("AudioSource 'Lost': mixer 'Audio\\No Mixer' has no group 'Music'; plays unmixed"), 1);
    // With no group to go through, the source's own volume of 0.25 is the whole gain.
    EXPECT_FLOAT_EQ(source("Lost").gain(), 0.25f);
}

}  // namespace
