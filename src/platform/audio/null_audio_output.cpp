/*
 * Copies the latest frame's listener and voices for inspection, while the frame count and the set
 * of voice ids build up over all rendered frames.
 */
#include "platform/audio/null_audio_output.h"

#include "platform/audio/audio_clip.h"

namespace platform::audio {

void NullAudioOutput::render(const ListenerState& listener, const std::vector<Voice>& voices) {
    ++frames_;
    lastListener_ = listener;
    lastVoices_ = voices;
    for (auto& v : voices) seenIds_.insert(v.id);
}

// The result points into lastVoices_, so it holds only until the next render.
const Voice* NullAudioOutput::lastVoiceOf(const std::string& clipPath) const {
    for (auto& v : lastVoices_)
        if (v.clip && v.clip->path == clipPath) return &v;
    return nullptr;
}

}  // namespace platform::audio
