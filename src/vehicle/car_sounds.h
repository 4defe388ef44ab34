#pragma once
// A race car's own sounds beside the NOS and skid sources: the engine's three layers
// (on throttle, off throttle, idle) whose pitch follows the engine speed, the wind that
// rises with speed, and a hit when the body strikes something hard. The controller adds
// it to the car at load; its sources hang below "All Audio Sources" so the race routes
// them into its Cars group.
//
// A turbo whistles as it spools up on throttle at revs and vents (the blow-off) when the
// throttle lifts after it has built boost: at a gear change, on the brake. The gear-shift
// clunk and the reversing whine are the controller's own (its gearbox step plays them).
//
// The layers, the wind and the turbo only follow the car while the game is shown (headless
// has nothing to hear); a hit is an event and plays either way.
#include "platform/component.h"

namespace platform::audio { class AudioSource; }

namespace vehicle {

class Trelk_CarControllerV3;

class CarSounds : public platform::Component {
public:
    // Speed the body loses in one contact for it to count as a hit, m/s.
    static constexpr float kHitSpeedChange = 1.5f;
    // Contacts whose normal is steeper than this (y of the unit normal) are the ground.
    static constexpr float kGroundNormalY = 0.7f;
    // Wind is silent below this speed and full at kWindFullSpeed, km/h.
    static constexpr float kWindStartSpeed = 60.0f;
    static constexpr float kWindFullSpeed = 220.0f;
    static constexpr float kMinPitch = 0.75f, kMaxPitch = 1.75f;
    // The turbo builds boost only above this share of the top revs, and vents on a lift
    // only with at least kBlowOffSpool of it.
    static constexpr float kTurboRevs = 0.3f;
    static constexpr float kBlowOffSpool = 0.5f;
    static constexpr float kWhistleVolume = 0.35f;

    void load() override;
    void lateUpdate() override;
    void onContactStay(const platform::ContactEvent& e) override;

    platform::audio::AudioSource* engineSoundOn = nullptr;
    platform::audio::AudioSource* engineSoundOff = nullptr;
    platform::audio::AudioSource* engineSoundIdle = nullptr;
    platform::audio::AudioSource* windSound = nullptr;
    platform::audio::AudioSource* crashSound = nullptr;
    platform::audio::AudioSource* turboSound = nullptr;    // the whistle, by the spool
    platform::audio::AudioSource* blowOffSound = nullptr;  // the vent on a lift

    // The layers' target pitch and volumes for an engine state (pure, for the frame step).
    struct EngineMix {
        float pitch, on, off, idle;
    };
    static EngineMix engineMix(float rpm, float maxRpm, float throttle);
    static float windVolume(float speedKmh);
    // One frame of the turbo: `spool` (0..1) follows throttle times revs, up in about a
    // second and down fast; true when this frame's lift vents it (spool is then 0).
    struct Turbo {
        float spool = 0, lastThrottle = 0;
    };
    static bool turboStep(Turbo& turbo, float throttle, float rpm, float maxRpm, float dt);
    float turboSpool() const { return turbo_.spool; }

private:
    void followEngine(float dt);
    void followTurbo(float dt);

    Turbo turbo_;

    Trelk_CarControllerV3* car_ = nullptr;
};

}  // namespace vehicle
