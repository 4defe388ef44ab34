#pragma once
// A sound source on an object: one main clip (played, paused, stopped, looped) and any
// number of one-shot clips on top. Playback advances with real time times the pitch, so
// sounds go on while the game is paused unless the listener is paused. Its output goes
// through a mixer group, whose volumes scale its gain.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace platform::audio {

struct AudioClip;
struct Voice;
class MixerGroup;

class AudioSource : public Component {
public:
    void fields(FieldVisitor& v) override;
    void load() override;
    void onEnable() override;
    void onDisable() override;

    // The main clip, by resource path ("Audio\Music\Gameplay"); a new clip stops the old one.
    void setClip(std::string_view clipPath);
    void setClip(const AudioClip* clip);
    const AudioClip* clip() const { return clip_; }

    // From the beginning of the main clip (again, if it was playing).
    void play();
    // Stops the main clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // A clip on top of whatever plays; they may overlap. It ends after its length.
    void playOneShot(std::string_view clipPath, float volumeScale = 1);
    void playOneShot(const AudioClip* clip, float volumeScale = 1);
    // Something is audible from this source: not paused, and the main clip or a one-shot running.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the main clip.
    double time() const;
    void setTime(double seconds);

    float volume() const { return volume_; }
    void setVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, 3.0f); }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend) { spatialBlend_ = std::clamp(blend, 0.0f, 1.0f); }
    MixerGroup* output() const { return output_; }
    void setOutput(MixerGroup* group) { output_ = group; }

    // Volume times the output group chain; 0 when muted.
    float gain() const;

    // --- driven by the audio system ---
    void appendVoices(std::vector<Voice>& voices, float gainScale = 1) const;
    void advance(double realSeconds);
    // No playback to move on.
    bool idle() const { return !main_ && oneShots_.empty(); }

private:
    struct Playback {
        const AudioClip* clip;
        double time;
        float volumeScale;
        uint64_t voiceId;
    };
    bool startable(const AudioClip* clip) const;
    Playback start(const AudioClip* clip, float volumeScale);

    std::string clipPath_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;
    float spatialBlend_ = 0;
    std::string mixerPath_;
    std::string outputGroup_;

    const AudioClip* clip_ = nullptr;
    MixerGroup* output_ = nullptr;
    std::optional<Playback> main_;
    std::vector<Playback> oneShots_;
    bool paused_ = false;
};

}  // namespace platform::audio
