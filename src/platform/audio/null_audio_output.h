#pragma once
// The output of a run without a sound device: nothing is heard, every frame's voices
// are recorded, for tests and headless runs.
#include <set>
#include <string>

#include "platform/audio/audio_output.h"

namespace platform::audio {

class NullAudioOutput : public AudioOutput {
public:
    void render(const ListenerState& listener, const std::vector<Voice>& voices) override;

    const std::vector<Voice>& lastVoices() const { return lastVoices_; }
    const ListenerState& lastListener() const { return lastListener_; }
    // The first of the last frame's voices playing this clip (by resource path).
    const Voice* lastVoiceOf(const std::string& clipPath) const;
    long framesRendered() const { return frames_; }
    // Distinct playbacks seen since the start.
    size_t voicesStarted() const { return seenIds_.size(); }

private:
    std::vector<Voice> lastVoices_;
    ListenerState lastListener_;
    std::set<uint64_t> seenIds_;
    long frames_ = 0;
};

}  // namespace platform::audio
