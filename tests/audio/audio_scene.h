#pragma once
// A headless game with clips and a mixer of its own, for sound tests. Frames are run
// with an exact real length, so playback times are known.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_output.h"

namespace audio_test {

class AudioScene : public ::testing::Test {
protected:
    void SetUp() override {
        assets.write("resources/Audio/Tap.json", R"({"length": 0.5, "file": "sounds/tap.wav"})");
        assets.write("resources/Audio/Engine.json", R"({"length": 1.0})");
        assets.write("resources/Audio/Music.json", R"({"length": 4.0})");
        // Master -6 dB; Cars sits under Sfx at -6 dB, so it hears -12 dB before its own volume.
        assets.write("resources/Audio/Main Mixer.json", R"({
            "groups": {"name": "Master", "volume": -6, "children": [
                {"name": "Music", "volume": 0},
                {"name": "Sfx", "volume": -6, "children": [{"name": "Cars", "volume": 0}]},
                {"name": "Others"}]},
            "exposed": {"Music": "Music", "Sound": "Cars", "UISound": "Others"},
            "snapshots": [
                {"name": "Gameplay", "volumes": {}},
                {"name": "Pause", "volumes": {"Cars": -80}},
                {"name": "TapStart", "volumes": {"Music": -80}}],
            "startSnapshot": "Gameplay"})");
    }

    void boot(const std::string& objects) {
        assets.write("build.json", R"({"scenes": ["A"]})");
        assets.write("scenes/A.json", "{\"objects\": " + objects + "}");
        game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        output().setRecording(true);  // these tests read what would be heard
        ASSERT_TRUE(game->engine().boot());
    }

    // `count` frames of `seconds` real time each.
    void run(int count, double seconds) {
        for (int i = 0; i < count; ++i) game->engine().frame(seconds);
    }

    platform::audio::AudioSource& source(const std::string& name) {
        auto* o = game->scene().findIncludingInactive(name);
        auto* s = o ? o->getComponent<platform::audio::AudioSource>() : nullptr;
        if (!s) throw std::runtime_error("no audio source on " + name);
        return *s;
    }
    platform::audio::AudioSystem& audio() { return game->engine().service<platform::audio::AudioSystem>(); }
    platform::audio::AudioMixer& mixer() { return audio().mixer("Audio\\Main Mixer"); }
    platform::audio::NullAudioOutput& output() {
        return dynamic_cast<platform::audio::NullAudioOutput&>(audio().output());
    }
    int logCount(const std::string& text) const {
        int n = 0;
        for (auto& line : game->script().logLines()) n += line.find(text) != std::string::npos;
        return n;
    }

    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
};

}  // namespace audio_test
