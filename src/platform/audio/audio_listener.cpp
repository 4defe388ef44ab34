/*
 * Joins the listener component to the audio system: it is on the system's list while enabled, and
 * its pause calls go straight to the system-wide flag.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/engine.h"

namespace platform::audio {

void AudioListener::onEnable() { engine().service<AudioSystem>().addListener(*this); }

void AudioListener::onDisable() {
    // findService lets the listener be disabled when there is no audio system left to leave.
    if (auto* system = engine().findService<AudioSystem>()) system->removeListener(*this);
}

void AudioListener::setPause(bool paused) { engine().service<AudioSystem>().setPaused(paused); }

bool AudioListener::paused() const { return engine().service<AudioSystem>().paused(); }

}  // namespace platform::audio
