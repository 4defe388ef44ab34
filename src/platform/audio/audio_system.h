#pragma once
// The sound service: clips and mixers by resource path, the sources and the listener of
// the scene, and the output the playing voices go to each frame (a null output until a
// sound device is attached).
//
// Each frame, after the late steps: the playing voices go to the output as they are at
// the frame's end (when the output wants them), then mixer transitions and sources
// advance by the frame's real time.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/engine.h"

namespace platform::audio {

class AudioListener;
class AudioSource;

class AudioSystem : public EngineService {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // Nothing for an empty path; a silent stand-in, logged once, for a missing clip.
    const AudioClip* clip(std::string_view path) { return clips_.get(path); }
    // Loaded once and shared by every user; an empty mixer, logged once, when missing.
    AudioMixer& mixer(std::string_view path);
    MixerGroup* findGroup(std::string_view mixerPath, std::string_view groupName);

    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput& output() { return *output_; }

    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }
    void setListenerVolume(float volume);
    float listenerVolume() const { return listenerVolume_; }

    void afterFrame(double realSeconds) override;

    // --- called by sources and listeners ---
    uint64_t nextVoiceId() { return ++lastVoiceId_; }
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    // A playback started on the source: it is moved on each frame until it has none left.
    void noteSounding(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);

private:
    ListenerState listenerState() const;

    Engine& engine_;
    AudioClips clips_;
    std::map<std::string, std::unique_ptr<AudioMixer>, std::less<>> mixers_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioSource*> sounding_;   // the enabled sources with a playback, to move on
    std::vector<AudioListener*> listeners_;
    std::vector<Voice> voices_;
    bool paused_ = false;
    float listenerVolume_ = 1;
    uint64_t lastVoiceId_ = 0;
};

}  // namespace platform::audio
