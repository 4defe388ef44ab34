/*
 * Keeps the playbacks of one source: an optional main clip and a list of one-shots, each with its
 * own time and voice id. load resolves the clip and mixer group, the play methods create playbacks
 * through start, and the audio system then calls appendVoices to collect them and advance to move
 * them on. One pause flag covers the main clip and the one-shots alike.
 */
#include "platform/audio/audio_source.h"

#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/audio_system.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace platform::audio {

void AudioSource::fields(FieldVisitor& v) {
    v.field("clip", clipPath_);
    v.field("volume", volume_);
    v.field("pitch", pitch_);
    v.field("loop", loop_);
    v.field("playOnAwake", playOnAwake_);
    v.field("mute", mute_);
    v.field("spatialBlend", spatialBlend_);
    v.field("mixer", mixerPath_);
    v.field("outputGroup", outputGroup_);
}

void AudioSource::load() {
    auto& system = engine().service<AudioSystem>();
    // fields() exposes the raw members, so passing each back through its setter brings it into
    // range; a volume of 1.5 becomes 1.
    setVolume(volume_);
    setPitch(pitch_);
    setSpatialBlend(spatialBlend_);
    clip_ = system.clip(clipPath_);
    if (mixerPath_.empty()) {
        if (!outputGroup_.empty())
            log::error("AudioSource '" + name() + "': outputGroup '" + outputGroup_ + "' without a mixer; plays unmixed");
        return;
    }
    auto& mixer = system.mixer(mixerPath_);
    output_ = outputGroup_.empty() ? mixer.master() : mixer.findGroup(outputGroup_);
    if (!output_)
        log::error("AudioSource '" + name() + "': mixer '" + mixerPath_ + "' has no group '" + outputGroup_ +
                   "'; plays unmixed");
}

void AudioSource::onEnable() {
    engine().service<AudioSystem>().addSource(*this);
    // play() has to follow addSource: the system ignores the sounding note of a source it does not
    // list, and the clip would then not advance.
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    stop();
    if (auto* system = engine().findService<AudioSystem>()) system->removeSource(*this);
}

void AudioSource::setClip(std::string_view clipPath) { setClip(engine().service<AudioSystem>().clip(clipPath)); }

void AudioSource::setClip(const AudioClip* clip) {
    // Setting the clip already in use leaves its playback running. Otherwise only the main
    // playback ends; one-shots go on, and the new clip waits for play().
    if (clip == clip_) return;
    main_.reset();
    clip_ = clip;
}

// The length must be above zero, since advance() wraps a looping clip with fmod, which has no
// usable result for a length of 0.
bool AudioSource::startable(const AudioClip* clip) const { return clip && clip->length > 0; }

// A fresh voice id for each start makes the output treat a replay of the same clip as a new voice.
// The caller must store the result, or the system drops the source as idle after the frame.
AudioSource::Playback AudioSource::start(const AudioClip* clip, float volumeScale) {
    auto& system = engine().service<AudioSystem>();
    system.noteSounding(*this);
    return {clip, 0, volumeScale, system.nextVoiceId()};
}

void AudioSource::play() {
    // The flag is shared, so playing the main clip also releases one-shots that were held by a
    // pause.
    paused_ = false;
    main_.reset();
    if (startable(clip_)) main_ = start(clip_, 1);
}

void AudioSource::stop() {
    main_.reset();
    oneShots_.clear();
    paused_ = false;
}

// Voices of a paused source still go to the output, marked as paused, so they are held and not
// ended. A one-shot started meanwhile waits at its beginning.
void AudioSource::pause() { paused_ = true; }
void AudioSource::unPause() { paused_ = false; }

void AudioSource::playOneShot(std::string_view clipPath, float volumeScale) {
    playOneShot(engine().service<AudioSystem>().clip(clipPath), volumeScale);
}

void AudioSource::playOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) {
        log::warning("AudioSource '" + name() + "': a one-shot without a clip");
        return;
    }
    // A negative scale becomes 0, but there is no upper limit, so a scale of 2 doubles the gain.
    if (startable(clip)) oneShots_.push_back(start(clip, std::max(0.0f, volumeScale)));
}

bool AudioSource::isPlaying() const { return !paused_ && (main_ || !oneShots_.empty()); }

double AudioSource::time() const { return main_ ? main_->time : 0; }

void AudioSource::setTime(double seconds) {
    // Without a main playback the call does nothing, and the position is not kept for a later
    // play().
    if (main_) main_->time = std::clamp(seconds, 0.0, main_->clip->length);
}

float AudioSource::gain() const {
    if (mute_) return 0;
    return volume_ * (output_ ? output_->chainGain() : 1.0f);
}

void AudioSource::appendVoices(std::vector<Voice>& voices, float gainScale) const {
    if (!main_ && oneShots_.empty()) return;
    float base = gain() * gainScale;
    Vec3 position = transform().position();
    auto add = [&](const Playback& p, bool loops) {
        voices.push_back({p.voiceId, p.clip, base * p.volumeScale, pitch_, position, spatialBlend_, p.time, loops, paused_});
    };
    if (main_) add(*main_, loop_);
    for (auto& shot : oneShots_) add(shot, false);
}

void AudioSource::advance(double realSeconds) {
    if (paused_) return;
    // At pitch 2 a frame of 0.5 s moves the clip by 1 s. At pitch 0 nothing moves, so a playback
    // stays until it is stopped or the pitch rises.
    double step = realSeconds * pitch_;
    if (main_) {
        main_->time += step;
        double length = main_->clip->length;
        if (main_->time >= length) {
            // fmod keeps the overshoot so the loop stays in time: a 4 s clip that reaches 4.3 s
            // goes on from 0.3, even if one step spans several rounds.
            if (loop_) main_->time = std::fmod(main_->time, length);
            else main_.reset();
        }
    }
    for (auto& shot : oneShots_) shot.time += step;
    std::erase_if(oneShots_, [](const Playback& p) { return p.time >= p.clip->length; });
}

}  // namespace platform::audio
