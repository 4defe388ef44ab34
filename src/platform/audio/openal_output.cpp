/*
 * Plays a list of voices through OpenAL by comparing it with the sources left from the last call.
 * open() gets a device and a current context, which the OpenAL calls here depend on. render() then
 * takes the full set of voices: bufferFor() supplies a buffer from a cache keyed by sound file, a
 * new voice id gets a source, a known id has its source updated, and a source whose id was not
 * marked in this call is deleted. Buffers stay until the destructor.
 */
#include "platform/audio/openal_output.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <stb_vorbis.h>


#include "platform/audio/audio_clip.h"
#include "platform/log.h"

namespace platform::audio {

// The header only declares this type, which keeps the OpenAL types out of it.
struct OpenAlOutput::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::open(std::string assetsDir) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log::warning("sound: no sound device; the game is silent");
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // A context that was created but cannot be made current is destroyed before its device is
    // closed.
    if (!context || !alcMakeContextCurrent(context)) {
        log::warning("sound: the sound device cannot be used; the game is silent");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->device_ = std::make_unique<Device>(Device{device, context});
    out->assetsDir_ = std::move(assetsDir);
    // This is state of the current context, so it follows alcMakeContextCurrent. With OpenAL's
    // default reference distance and rolloff of 1, a source 4 units away plays at 1 / (1 + 3) = a
    // quarter of its gain.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return out;
}

// The order matters: a buffer still attached to a source cannot be deleted, and both kinds of
// delete need the context to be current.
OpenAlOutput::~OpenAlOutput() {
    for (auto& [id, playing] : sources_) alDeleteSources(1, &playing.source);
    for (auto& [file, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    if (device_) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(device_->context);
        alcCloseDevice(device_->device);
    }
}

unsigned OpenAlOutput::bufferFor(const AudioClip& clip) {
    if (clip.soundFile.empty()) return 0;
    auto it = buffers_.find(clip.soundFile);
    if (it != buffers_.end()) return it->second;
    // The entry is stored as 0 before loading, so a file that fails is logged once and later calls
    // return the cached 0 without reading it again.
    unsigned& buffer = buffers_[clip.soundFile];
    buffer = 0;
    std::string file = assetsDir_ + "/" + clip.soundFile;
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".ogg") == 0) {
        int channels = 0, rate = 0;
        short* samples = nullptr;
        int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &samples);
        if (frames <= 0 || channels < 1 || channels > 2) {
            log::error("sound: cannot read " + file);
            if (samples) free(samples);
            return 0;
        }
        alGenBuffers(1, &buffer);
        // The count from stb_vorbis is per channel: 1000 stereo frames are 1000 * 2 * 2 = 4000
        // bytes. OpenAL copies the data, so the samples can be freed straight after.
        alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples,
                     ALsizei(size_t(frames) * channels * sizeof(short)), rate);
        free(samples);
        return buffer;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &data, &length)) {
        log::error("sound: cannot read " + file + " (" + SDL_GetError() + ")");
        return 0;
    }
    ALenum format = 0;
    if (spec.format == AUDIO_U8) format = spec.channels == 2 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
    else if (spec.format == AUDIO_S16LSB) format = spec.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // Three or more channels would have picked a mono format above, hence the separate test.
    if (format == 0 || spec.channels > 2) {
        log::error("sound: " + file + " is not 8- or 16-bit mono or stereo PCM");
    } else {
        alGenBuffers(1, &buffer);
        alBufferData(buffer, format, data, ALsizei(length), ALsizei(spec.freq));
    }
    SDL_FreeWAV(data);
    return buffer;
}

void OpenAlOutput::render(const ListenerState& listener, const std::vector<Voice>& voices) {
    Vec3 forward = listener.rotation * Vec3(0, 0, 1), up = listener.rotation * Vec3(0, 1, 0);
    // OpenAL looks down -Z with a right-handed frame; the game's forward is +Z.
    float orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, listener.volume);

    // Voices seen this frame are marked with it; the sources of the others stop.
    ++frame_;
    for (const auto& voice : voices) {
        // A voice skipped here is not marked, so a source it already had is removed by the last
        // loop.
        if (!voice.clip) continue;
        unsigned buffer = bufferFor(*voice.clip);
        if (!buffer) continue;
        auto it = sources_.find(voice.id);
        bool fresh = it == sources_.end();
        unsigned source = 0;
        if (fresh) {
            alGenSources(1, &source);
            alSourcei(source, AL_BUFFER, ALint(buffer));
            sources_[voice.id] = {source, frame_};
        } else {
            source = it->second.source;
            it->second.seenInFrame = frame_;
        }
        alSourcef(source, AL_GAIN, voice.gain);
        // OpenAL accepts only pitches above zero, so 0 or a negative value becomes 0.01.
        alSourcef(source, AL_PITCH, voice.pitch > 0.01f ? voice.pitch : 0.01f);
        alSourcei(source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
        bool positioned = voice.spatialBlend > 0.5f;
        alSourcei(source, AL_SOURCE_RELATIVE, positioned ? AL_FALSE : AL_TRUE);
        if (positioned) alSource3f(source, AL_POSITION, voice.position.x, voice.position.y, -voice.position.z);
        else alSource3f(source, AL_POSITION, 0, 0, 0);
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        bool hold = voice.paused || listener.paused;
        if (fresh) {
            // The offset is set only for a new source; after that OpenAL keeps the playing
            // position itself.
            alSourcef(source, AL_SEC_OFFSET, float(voice.time));
            if (!hold) alSourcePlay(source);
        } else if (hold && state == AL_PLAYING) {
            alSourcePause(source);
        } else if (!hold && state == AL_PAUSED) {
            alSourcePlay(source);
        }
    }
    for (auto it = sources_.begin(); it != sources_.end();) {
        if (it->second.seenInFrame == frame_) { ++it; continue; }
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
        it = sources_.erase(it);
    }
}

}  // namespace platform::audio
