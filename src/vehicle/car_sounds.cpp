/*
 * Creates seven audio sources below the car's sound holder and drives them from the controller's
 * state. On each presented frame lateUpdate() gets targets from the pure functions engineMix(),
 * windVolume() and turboStep(); the engine layers ease towards theirs, while wind and turbo take
 * theirs directly. turbo_ carries the spool and the last throttle from one frame to the next. Hits
 * come in separately through onContactStay().
 */
#include "vehicle/car_sounds.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/scene.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"

namespace vehicle {

using platform::audio::AudioSource;

CarSounds::EngineMix CarSounds::engineMix(float rpm, float maxRpm, float throttle) {
    // The floor of 1 keeps the divisions below defined when the maximum is 0.
    const float top = std::max(maxRpm, 1.0f);
    const float gas = std::clamp(throttle, 0.0f, 1.0f);
    EngineMix m{};
    m.pitch = lerp01(kMinPitch, kMaxPitch, rpm / top);
    // Idle fades out by half the top revs, and the off-throttle layer takes what the other two
    // leave. At 1750 of 7000 rpm with throttle 0.2, pitch is 1.0, idle 0.5, on 0.2 and off 0.3.
    m.idle = lerp01(1.0f, 0.0f, rpm / (top * 0.5f));
    m.on = gas;
    m.off = std::clamp(1.0f - gas - m.idle, 0.0f, 1.0f);
    return m;
}

float CarSounds::windVolume(float speedKmh) {
    // Reversing counts like driving forwards. At 140 km/h the volume is 80 / 160 = 0.5.
    return std::clamp((std::abs(speedKmh) - kWindStartSpeed) / (kWindFullSpeed - kWindStartSpeed), 0.0f, 1.0f);
}

bool CarSounds::turboStep(Turbo& turbo, float throttle, float rpm, float maxRpm, float dt) {
    const float gas = std::clamp(throttle, 0.0f, 1.0f);
    const float revs = std::clamp((rpm / std::max(maxRpm, 1.0f) - kTurboRevs) / (1.0f - kTurboRevs), 0.0f, 1.0f);
    // A lift is a drop from above 0.5 to at most 0.1 between two calls, so the old throttle must
    // be read before the next line overwrites it.
    const bool lifted = turbo.lastThrottle > 0.5f && gas <= 0.1f;
    turbo.lastThrottle = gas;
    if (lifted && turbo.spool >= kBlowOffSpool) {
        // Emptying the spool means it has to build up to kBlowOffSpool again before another lift
        // can vent.
        turbo.spool = 0;
        return true;
    }
    const float target = gas * revs;
    const float rate = target > turbo.spool ? 1.5f : 8.0f;
    // Covers a share of the remaining gap: with dt 0.02 that is 3% going up and 16% going down.
    // The clamp stops a long frame from overshooting the target.
    turbo.spool += (target - turbo.spool) * std::clamp(dt * rate, 0.0f, 1.0f);
    return false;
}

void CarSounds::load() {
    car_ = gameObject().getComponent<Trelk_CarControllerV3>();
    if (!car_ || !car_->allAudioSources) {
        platform::log::error("CarSounds on '" + name() + "' has no car controller with its sound holder; the car stays silent");
        return;
    }
    const auto& settings = Trelk_Settings::Instance(engine());
    auto make = [&](const char* objectName, const std::string& clip, bool loop) {
        auto& object = scene().createObject(objectName, &car_->allAudioSources->transform());
        auto& source = object.addComponent<AudioSource>();
        if (!clip.empty()) source.setClip(clip);
        source.setLoop(loop);
        // Looping sources start silent and are raised by the frame steps; the two one-shot sources
        // are set to full volume below, as their loudness is chosen per shot.
        source.setVolume(0.0f);
        source.setSpatialBlend(1.0f);
        return &source;
    };
    engineSoundOn = make("Engine On Sound", settings.engineClipOn, true);
    engineSoundOff = make("Engine Off Sound", settings.engineClipOff, true);
    engineSoundIdle = make("Engine Idle Sound", settings.engineClipIdle, true);
    windSound = make("Wind Sound", settings.windClip, true);
    crashSound = make("Crash Sound", "", false);
    crashSound->setVolume(1.0f);
    turboSound = make("Turbo Sound", settings.turboClip, true);
    blowOffSound = make("Turbo Blow Off Sound", "", false);
    blowOffSound->setVolume(1.0f);
}

void CarSounds::lateUpdate() {
    if (!car_ || !engine().presenting()) return;
    // The engine layers follow unscaled time, so they keep easing while game time stands still;
    // the turbo follows game time.
    followEngine(float(engine().time().unscaledDeltaTime));
    followTurbo(float(engine().time().deltaTime));
    if (windSound) {
        windSound->setVolume(windVolume(car_->speed));
        if (windSound->volume() > 0 && !windSound->isPlaying()) windSound->play();
    }
}

void CarSounds::followEngine(float dt) {
    AudioSource* layers[3] = {engineSoundOn, engineSoundOff, engineSoundIdle};
    const float follow = std::clamp(dt * 10.0f, 0.0f, 1.0f);
    if (!car_->engineRunning) {
        // An engine that is off winds down and then stops.
        for (auto* s : layers) {
            s->setPitch(lerp01(s->pitch(), 0.0f, follow));
            // Easing only approaches 0, so the layer is stopped once its pitch is down to 0.1.
            if (s->pitch() <= 0.1f) s->stop();
        }
        return;
    }
    const EngineMix m = engineMix(car_->engineRPM, car_->maxEngineRPM, car_->gasInput);
    const float volumes[3] = {m.on, m.off, m.idle};
    for (int i = 0; i < 3; ++i) {
        AudioSource* s = layers[i];
        if (!s->isPlaying()) s->play();
        s->setVolume(lerp01(s->volume(), volumes[i], follow));
        s->setPitch(lerp01(s->pitch(), m.pitch, follow));
    }
}

void CarSounds::followTurbo(float dt) {
    if (dt <= 0) return;  // paused: the turbo holds
    // An engine that is off counts as zero throttle, so cutting it under load with enough spool
    // also vents the turbo.
    const float throttle = car_->engineRunning ? car_->effectiveThrottle() : 0.0f;
    if (turboStep(turbo_, throttle, car_->engineRPM, car_->maxEngineRPM, dt)) {
        const auto& clip = Trelk_Settings::Instance(engine()).turboBlowOffClip;
        if (blowOffSound && !clip.empty()) blowOffSound->playOneShot(clip, 0.8f);
    }
    if (!turboSound || !turboSound->clip()) return;
    turboSound->setVolume(turbo_.spool * kWhistleVolume);
    turboSound->setPitch(0.8f + 0.6f * turbo_.spool);
    // The spool eases towards 0 without quite reaching it, so 0.02 serves as the point where the
    // whistle starts and stops.
    if (turbo_.spool > 0.02f && !turboSound->isPlaying()) turboSound->play();
    else if (turbo_.spool <= 0.02f && turboSound->isPlaying()) turboSound->stop();
}

// A hit: a new contact with anything but the ground that takes a good part of the car's
// speed in one step. Scraping along a wall (a contact that goes on) makes no new hits.
void CarSounds::onContactStay(const platform::ContactEvent& e) {
    if (!e.began || !crashSound || !car_ || !car_->rigid) return;
    if (e.normal.y > kGroundNormalY) return;
    const float mass = std::max(car_->rigid->mass, 1.0f);
    // Impulse over mass is the change in speed: 3600 N s on 1200 kg is 3 m/s, twice the threshold,
    // and plays at 3 / 4.5 = 0.67.
    const float speedChange = e.impulse / mass;
    if (speedChange < kHitSpeedChange) return;
    const auto& clips = Trelk_Settings::Instance(engine()).crashClips;
    if (clips.empty()) return;
    // Louder for harder hits, full at three times the threshold.
    const float loudness = std::clamp(speedChange / (3.0f * kHitSpeedChange), 0.3f, 1.0f);
    crashSound->playOneShot(clips.front(), loudness);
}

}  // namespace vehicle
