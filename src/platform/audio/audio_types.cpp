/*
 * Makes the two sound components known by name, and gives the source four operations that can be
 * called by name; the listener gets none.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"

namespace platform::audio {

void registerAudioTypes(ComponentTypes& types) {
    types.add<AudioSource>("AudioSource")
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause);
    types.add<AudioListener>("AudioListener");
}

}  // namespace platform::audio
