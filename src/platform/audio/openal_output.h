#pragma once
// Sound through the sound card with OpenAL: one OpenAL source per playing voice, one
// buffer per clip's sound file (WAV), 3D positions for voices that are positioned.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_output.h"

namespace platform::audio {

class OpenAlOutput : public AudioOutput {
public:
    // Nothing, with a log line, when there is no sound device.
    static std::unique_ptr<OpenAlOutput> open(std::string assetsDir);
    ~OpenAlOutput() override;

    void render(const ListenerState& listener, const std::vector<Voice>& voices) override;

private:
    OpenAlOutput() = default;
    unsigned bufferFor(const AudioClip& clip);  // 0 when the clip has no sound data
    struct Device;
    std::unique_ptr<Device> device_;
    std::string assetsDir_;
    std::map<std::string, unsigned> buffers_;  // by sound file
    struct Playing {
        unsigned source;
        uint64_t seenInFrame;
    };
    std::map<uint64_t, Playing> sources_;  // by voice id
    uint64_t frame_ = 0;
};

}  // namespace platform::audio
