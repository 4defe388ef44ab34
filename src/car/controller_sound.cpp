// The own controller's engine sound: on-throttle, off-throttle and idle layers whose pitch
// follows the engine speed and whose volumes follow the throttle and the idle.
#include "car/controller.h"

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "vehicle/car_math.h"

namespace car {

using platform::audio::AudioSource;
using vehicle::lerp01;

void Controller::applyEngineSound(float) {
    const float dt = float(engine().time().stepDelta());
    AudioSource* layers[3] = {engineSoundOn, engineSoundOff, engineSoundIdle};
    if (_engineRunning) {
        for (auto* s : layers)
            if (s && !s->isPlaying()) s->play();
    } else {
        bool allLow = true;
        for (auto* s : layers) {
            if (!s) continue;
            s->setPitch(lerp01(s->pitch(), 0.0f, dt * 50.0f));
            allLow = allLow && s->pitch() <= 0.1f;
        }
        if (allLow)
            for (auto* s : layers)
                if (s) s->stop();
        // Following the engine speed now would pull the pitch back up and the layers would
        // never fade out: an engine that is off only fades.
        return;
    }
    // The pitch follows a 7000 rpm scale whatever the engine's own top speed.
    const float pitch = lerp01(minEngineSoundPitch, maxEngineSoundPitch, _engineRPM / 7000.0f);
    if (engineSoundOn) {
        engineSoundOn->setVolume(_gasInput);
        engineSoundOn->setPitch(lerp01(engineSoundOn->pitch(), pitch, dt * 50.0f));
    }
    if (engineSoundOff) {
        engineSoundOff->setVolume(1.0f - _gasInput - (engineSoundIdle ? engineSoundIdle->volume() : 0.0f));
        engineSoundOff->setPitch(lerp01(engineSoundOff->pitch(), pitch, dt * 50.0f));
    }
    if (engineSoundIdle) {
        engineSoundIdle->setVolume(lerp01(1.0f, 0.0f, _engineRPM / (_maxEngineRPM * 0.5f)));
        engineSoundIdle->setPitch(lerp01(engineSoundIdle->pitch(), pitch, dt * 50.0f));
    }
}

}  // namespace car
