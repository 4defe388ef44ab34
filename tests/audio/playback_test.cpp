/*
 * Follows sounds through time: when they start, how far they have moved, when they end, and what
 * the output is given for a frame. A test starts a sound on a source, runs frames of a fixed
 * length and compares the source's position with the voices of the last frame. Those voices change
 * when a frame runs, while calls such as play and switching an object off show on the source at
 * once. The expected numbers rest on two clip lengths, 1 s for the engine and 0.5 s for the tap.
 */
#include "audio_scene.h"
#include "platform/audio/audio_listener.h"

namespace {

// Interface has no clip of its own and serves for one-shots. Engine has playOnAwake off, so its
// position counts from the moment a test calls play().
class Playback : public audio_test::AudioScene {
protected:
    void SetUp() override {
        AudioScene::SetUp();
        boot(R"([
            {"name": "Interface", "components": [{"type": "AudioSource"}]},
            {"name": "Engine", "components": [{"type": "AudioSource", "clip": "Audio\\Engine", "playOnAwake": false}]},
            {"name": "Camera", "components": [{"type": "AudioListener"}]}
        ])");
    }
    size_t voicesOf(const char* clip) {
        size_t n = 0;
        // A voice may have no clip, so the pointer is tested before its path is compared; the bool
        // then adds 0 or 1.
        for (auto& v : output().lastVoices()) n += v.clip && v.clip->path == clip;
        return n;
    }
};

TEST_F(Playback, OneShotsOverlapAndEachEndsAfterItsLength) {
    auto& ui = source("Interface");
    ui.playOneShot("Audio\\Tap");
    run(2, 0.1);
    // The first tap is 0.2 s in when the second starts. Four frames later they stand at 0.6 s and
    // 0.4 s, so one is left, and its gain of 0.5 shows that it is the second.
    ui.playOneShot("Audio\\Tap", 0.5f);
    run(1, 0.1);
    EXPECT_EQ(voicesOf("Audio\\Tap"), 2u) << "a new clip does not stop one still playing";
    run(3, 0.1);  // the first has run 0.6 s of its 0.5
    EXPECT_EQ(voicesOf("Audio\\Tap"), 1u);
    EXPECT_FLOAT_EQ(output().lastVoiceOf("Audio\\Tap")->gain, 0.5f);
    EXPECT_TRUE(ui.isPlaying());
    run(2, 0.1);
    EXPECT_FALSE(ui.isPlaying());
    EXPECT_EQ(voicesOf("Audio\\Tap"), 0u);
    EXPECT_EQ(output().voicesStarted(), 2u);
}

// Headless runs record nothing; what plays, and how far each playback is, does not depend on it.
TEST_F(Playback, PlaybackMovesOnWhileTheOutputRecordsNothing) {
    output().setRecording(false);
    auto& engine = source("Engine");
    engine.play();
    source("Interface").playOneShot("Audio\\Tap");
    run(3, 0.1);
    EXPECT_EQ(output().framesRendered(), 0);
    EXPECT_TRUE(output().lastVoices().empty());
    EXPECT_NEAR(engine.time(), 0.3, 1e-9);
    EXPECT_TRUE(source("Interface").isPlaying());

    output().setRecording(true);
    run(2, 0.1);  // a frame's voices are as they stand before it moves playback on
    ASSERT_NE(output().lastVoiceOf("Audio\\Engine"), nullptr);
    // The three unrecorded frames bring the position to 0.3. The first recorded frame sees 0.3 and
    // the second 0.4, and the latter leaves it at 0.5, which is the tap's end.
    EXPECT_NEAR(output().lastVoiceOf("Audio\\Engine")->time, 0.4, 1e-9);
    ASSERT_NE(output().lastVoiceOf("Audio\\Tap"), nullptr);
    EXPECT_NEAR(output().lastVoiceOf("Audio\\Tap")->time, 0.4, 1e-9);
    run(1, 0.1);
    EXPECT_EQ(voicesOf("Audio\\Tap"), 0u) << "the one-shot ended after its 0.5 s, recorded or not";
    EXPECT_FALSE(source("Interface").isPlaying());
}

// Only an enabled source's playback moves on: one started while its object is switched off
// waits, and goes on from there once it is switched on.
TEST_F(Playback, APlaybackStartedWhileSwitchedOffWaitsForTheSwitchOn) {
    auto& object = *game->scene().find("Engine");
    object.setActive(false);
    auto& engine = source("Engine");
    engine.play();
    run(2, 0.1);
    EXPECT_EQ(engine.time(), 0.0);
    object.setActive(true);
    run(3, 0.1);
    EXPECT_NEAR(engine.time(), 0.3, 1e-9);
    EXPECT_TRUE(engine.isPlaying());
}

TEST_F(Playback, MainClipTimeFollowsPitchAndLoop) {
    struct Case { bool loop; float pitch; int frames; double time; bool playing; };
    // The position is frames * 0.1 s * pitch. A loop wraps it at the clip's 1 s, so 2.5 becomes
    // 0.5; without a loop, passing the end stops the source and the position reads 0.
    const Case cases[] = {
        {true, 1.0f, 25, 0.5, true},   // 2.5 s of a 1 s loop
        {false, 1.0f, 15, 0.0, false}, // ended after its second
        {false, 2.0f, 3, 0.6, true},   // twice as fast
        {false, 0.5f, 10, 0.5, true},  // half as fast
        {false, 2.0f, 6, 0.0, false},  // 0.6 s of real time is 1.2 s of clip
    };
    auto& engine = source("Engine");
    for (const auto& c : cases) {
        SCOPED_TRACE("loop " + std::to_string(c.loop) + ", pitch " + std::to_string(c.pitch) + ", frames " + std::to_string(c.frames));
        engine.setLoop(c.loop);
        engine.setPitch(c.pitch);
        // The cases share one source, so play() has to start from 0 again whatever position the
        // case before it left.
        engine.play();
        run(c.frames, 0.1);
        EXPECT_NEAR(engine.time(), c.time, 1e-9);
        EXPECT_EQ(engine.isPlaying(), c.playing);
    }
}

TEST_F(Playback, PlayRestartsAndPauseHoldsThePosition) {
    auto& engine = source("Engine");
    engine.setLoop(true);
    engine.play();
    run(3, 0.1);
    engine.pause();
    run(5, 0.1);
    EXPECT_NEAR(engine.time(), 0.3, 1e-9);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_TRUE(output().lastVoiceOf("Audio\\Engine")->paused) << "the output holds a paused voice";
    engine.unPause();
    run(1, 0.1);
    EXPECT_NEAR(engine.time(), 0.4, 1e-9);
    engine.play();
    // Read without running a frame: play() on a source that is already playing sets the position
    // back by itself.
    EXPECT_EQ(engine.time(), 0.0);
}

TEST_F(Playback, ListenerPauseHoldsEverySoundButNotTheGameClock) {
    auto& engine = source("Engine");
    engine.play();
    run(2, 0.1);
    game->scene().find("Camera")->getComponent<platform::audio::AudioListener>()->setPause(true);
    run(5, 0.1);
    EXPECT_NEAR(engine.time(), 0.2, 1e-9);
    EXPECT_TRUE(output().lastListener().paused);
    // The pause was set through the listener component and is lifted here through the audio
    // service, so both must work on the same switch. Two more frames then take the position from
    // 0.2 to 0.4.
    audio().setPaused(false);
    game->engine().time().timeScale = 0;
    run(2, 0.1);
    EXPECT_NEAR(engine.time(), 0.4, 1e-9) << "sound runs in real time while the game's clock stands";
}

TEST_F(Playback, MissingClipIsLoggedOnceAndPlaysAsSilence) {
    auto& engine = source("Engine");
    engine.setClip("Audio\\Nope");
    // Two sources ask for the same missing clip, yet one log line is expected.
    source("Interface").playOneShot("Audio\\Nope");
    engine.play();
    run(1, 0.1);
    EXPECT_EQ(logCount("sound clip 'Audio\\Nope' cannot be loaded; it plays as silence"), 1);
    // A missing clip is still an object, marked as missing and of length 0, so code that reads a
    // source's clip gets no null here.
    ASSERT_NE(engine.clip(), nullptr);
    EXPECT_TRUE(engine.clip()->missing);
    EXPECT_EQ(engine.clip()->length, 0.0);
    EXPECT_FALSE(engine.isPlaying());
    EXPECT_FALSE(source("Interface").isPlaying());
    EXPECT_TRUE(output().lastVoices().empty());
}

TEST_F(Playback, BrokenClipDataIsSilentToo) {
    // This file exists but its length is negative. It must end like a missing clip, with a message
    // of its own, and no frame is needed for the source to count as not playing.
    assets.write("resources/Audio/Bad.json", R"({"length": -1})");
    source("Engine").setClip("Audio\\Bad");
    source("Engine").play();
    EXPECT_EQ(logCount("sound clip 'Audio\\Bad' needs a \"length\" in seconds, zero or more; it plays as silence"), 1);
    EXPECT_FALSE(source("Engine").isPlaying());
}

TEST_F(Playback, DisablingASourceStopsItAndPlayOnAwakeStartsItAgain) {
    // Boots a scene of its own that leaves playOnAwake out, so the source starts by itself, both
    // now and when it is switched on again below.
    boot(R"([{"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio\\Music", "loop": true}]}])");
    run(3, 0.1);
    EXPECT_TRUE(source("Music").isPlaying());
    game->scene().find("Music")->setActive(false);
    EXPECT_FALSE(source("Music").isPlaying());
    // The source stopped at once, but the list of voices is that of the last frame, so one more
    // has to run before it is empty of this clip.
    run(1, 0.1);
    EXPECT_EQ(voicesOf("Audio\\Music"), 0u);
    game->scene().findIncludingInactive("Music")->setActive(true);
    EXPECT_TRUE(source("Music").isPlaying());
    // Switching on starts the clip anew; the 0.3 s played before are not resumed.
    EXPECT_EQ(source("Music").time(), 0.0);
}

}  // namespace
