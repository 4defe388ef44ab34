#pragma once
// Where the sound goes. Every frame the audio system hands the output the voices that
// are playing, each with a stable id for as long as that playback lasts: an output
// starts a voice when a new id appears, updates its gain, pitch and position while the
// id stays, and stops it when the id is gone. `time` is the position in the clip, for
// starting and for catching up after a seek or a stall.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace platform::audio {

struct AudioClip;

struct Voice {
    uint64_t id = 0;
    const AudioClip* clip = nullptr;
    float gain = 1;           // linear: source volume, one-shot scale, mute and mixer groups
    float pitch = 1;
    Vec3 position{0, 0, 0};   // world position of the source
    float spatialBlend = 0;   // 0: flat, heard the same everywhere; 1: fully positioned
    double time = 0;          // seconds into the clip
    bool loop = false;
    bool paused = false;      // its source is paused: hold it where it is
};

struct ListenerState {
    Vec3 position{0, 0, 0};
    Quat rotation = identityRotation();
    float volume = 1;      // applies over every voice
    bool paused = false;   // everything holds where it is
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void render(const ListenerState& listener, const std::vector<Voice>& voices) = 0;
    // False while nothing would come of the voices (a silent output that records nothing):
    // the audio system then neither gathers them nor calls render. Playback goes on.
    virtual bool wantsVoices() const { return true; }
};

}  // namespace platform::audio
