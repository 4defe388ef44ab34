#pragma once
// The output of a run without a sound device: nothing is heard. It records the voices of
// each frame only while recording is on (tests of what would be heard switch it on);
// otherwise headless frames do no sound work beyond moving playback on.
#include <set>
#include <string>

#include "platform/audio/audio_output.h"

namespace platform::audio {

class NullAudioOutput : public AudioOutput {
public:
    void render(const ListenerState& listener, const std::vector<Voice>& voices) override;
    bool wantsVoices() const override { return recording_; }

    void setRecording(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    const std::vector<Voice>& lastVoices() const { return lastVoices_; }
    const ListenerState& lastListener() const { return lastListener_; }
    // The first of the last frame's voices playing this clip (by resource path).
    const Voice* lastVoiceOf(const std::string& clipPath) const;
    // Frames recorded.
    long framesRendered() const { return frames_; }
    // Distinct playbacks seen while recording.
    size_t voicesStarted() const { return seenIds_.size(); }

private:
    std::vector<Voice> lastVoices_;
    ListenerState lastListener_;
    std::set<uint64_t> seenIds_;
    long frames_ = 0;
    bool recording_ = false;
};

}  // namespace platform::audio
