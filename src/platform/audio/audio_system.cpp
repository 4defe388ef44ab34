/*
 * Caches mixers by path, tracks enabled sources and listeners, and runs the sound work of each
 * frame. sources_ holds every enabled source and is where voices are gathered; sounding_ is the
 * part of it with playbacks to advance, so quiet sources cost nothing there. Both lists hold plain
 * pointers, which sources add and remove as they are enabled and disabled.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_output.h"
#include "platform/log.h"

namespace platform::audio {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), clips_(engine.resources()), output_(std::make_unique<NullAudioOutput>()) {}

AudioSystem::~AudioSystem() = default;

AudioMixer& AudioSystem::mixer(std::string_view path) {
    auto it = mixers_.find(path);
    if (it != mixers_.end()) return *it->second;
    std::string where = "mixer '" + std::string(path) + "'";
    const auto* data = engine_.resources().load(path);
    std::unique_ptr<AudioMixer> loaded;
    if (data) {
        loaded = AudioMixer::fromJson(*data, where);
    } else {
        log::error(where + " cannot be loaded; its sounds play unmixed and its parameters are unknown");
        // The empty mixer is cached like a loaded one, so a failing path is neither loaded nor
        // logged again.
        loaded = AudioMixer::empty(where);
    }
    return *mixers_.emplace(std::string(path), std::move(loaded)).first->second;
}

MixerGroup* AudioSystem::findGroup(std::string_view mixerPath, std::string_view groupName) {
    return mixer(mixerPath).findGroup(groupName);
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    // Null is replaced by the null output, so output_ always points to something and afterFrame
    // can use it unchecked.
    output_ = output ? std::move(output) : std::make_unique<NullAudioOutput>();
}

void AudioSystem::setListenerVolume(float volume) { listenerVolume_ = std::clamp(volume, 0.0f, 1.0f); }

ListenerState AudioSystem::listenerState() const {
    ListenerState state;
    state.volume = listenerVolume_;
    state.paused = paused_;
    // With no listener, the position and rotation keep their defaults: the origin, unrotated.
    if (!listeners_.empty()) {
        auto& t = listeners_.front()->transform();
        state.position = t.position();
        state.rotation = t.rotation();
    }
    return state;
}

void AudioSystem::afterFrame(double realSeconds) {
    // Voices go out before anything advances, so a clip started during this frame first reaches
    // the output at time 0.
    if (output_->wantsVoices()) {
        voices_.clear();
        for (auto* source : sources_) source->appendVoices(voices_);
        output_->render(listenerState(), voices_);
    }

    // Mixers move before the pause check, so a snapshot fade still runs while all sounds are held.
    for (auto& [path, mixer] : mixers_) mixer->advance(realSeconds);
    if (paused_) return;
    for (auto* source : sounding_) source->advance(realSeconds);
    // Sources are dropped only after advancing, when finished playbacks are gone. A paused source
    // still has its playback and stays listed.
    std::erase_if(sounding_, [](const AudioSource* source) { return source->idle(); });
}

void AudioSystem::addSource(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
    // Picks up a playback that was started before the source was enabled, which noteSounding had
    // turned away.
    if (!source.idle()) noteSounding(source);
}

void AudioSystem::removeSource(AudioSource& source) {
    std::erase(sources_, &source);
    std::erase(sounding_, &source);
}

void AudioSystem::noteSounding(AudioSource& source) {
    // A source listed twice would advance twice per frame and play through its clips at double
    // speed.
    if (std::find(sounding_.begin(), sounding_.end(), &source) != sounding_.end()) return;
    // A source that is not enabled moves on only once it is (addSource).
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) return;
    sounding_.push_back(&source);
}

void AudioSystem::addListener(AudioListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
    listeners_.push_back(&listener);
    if (listeners_.size() > 1)
        log::warning("more than one audio listener ('" + listeners_.front()->name() + "' and '" + listener.name() +
                     "'); sounds are heard from the first");
}

// If the first listener leaves, the next in order of arrival takes over.
void AudioSystem::removeListener(AudioListener& listener) { std::erase(listeners_, &listener); }

}  // namespace platform::audio
