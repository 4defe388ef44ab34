#pragma once
// NOS, on every race car. Each press of the NOS control raises the boost level by one, up
// to two; while boosting the drive torque is multiplied (2.5 at level 1, 3 at level 2) and
// the amount drains at the level's rate. The boost ends when the amount is 5 or less, on
// the handbrake and on a respawn. The amount refills slowly while the car drifts, and at
// once through the track's pick-ups (blue +30, gold +50), which the NOS manager returns.
//
// The controller runs `nosStep` every physics step and reports the pick-ups; the frame step
// (player's car only) takes the presses and drives the overlay, camera and flames.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "vehicle/car_hooks.h"

namespace platform {
class GameObject;
class MeshRenderer;
namespace audio { class AudioSource; }
namespace ui { class Graphic; }
}  // namespace platform

namespace vehicle {
class Trelk_Camera;
class Trelk_Exhaust;
}  // namespace vehicle

namespace car {

class CustomInputs;
class Nospickups;
class RaceCentral;

class NosHandler : public platform::Component, public vehicle::CarNosHooks {
public:
    static constexpr float kEmpty = 5.0f;              // at or below this the boost ends
    static constexpr float kBlueGain = 30.0f;
    static constexpr float kGoldGain = 50.0f;
    static constexpr float kRefillDelay = 3.0f;         // s since the last boosting step
    static constexpr float kRefillDivisor = 1.5f;       // refill rate = consumption / 1.5
    static constexpr float kLevel1Boost = 2.5f;
    static constexpr float kLevel2Boost = 3.0f;
    static constexpr float kParticleSpeed = 100.0f;     // km/h

    // --- scene data ---
    float _maxNosAmmount = 100;
    float _currentNosAmmount = 100;
    float _nosRegenrateTime = 0;
    platform::Color _normalColor{1, 1, 1, 0};
    platform::Color _nosFirstLevelColor{0.2f, 0.6f, 1, 0.35f};
    platform::Color _nosSecondLevelColor{0.7f, 0.3f, 1, 0.45f};
    float _colorTransitionTime = 4;
    float _smoothingFOV = 2;
    // The speed and wind effects are particle emitters on objects switched on and off; the
    // speed particles' start colour is `speedParticlesColor` (its alpha fades them in).
    platform::GameObject* _localParticleSystem = nullptr;
    platform::GameObject* _localUpwardsWindSystem = nullptr;
    platform::GameObject* _mainWindSystem = nullptr;
    float _particlesAlphaSmoothIn = 2;
    float _particlesAlphaSmoothOut = 4;
    std::vector<vehicle::Trelk_Exhaust*> _trelkExaust;
    std::vector<float> _targetFOV{75, 85};           // [0] level 1, [1] level 2
    std::vector<float> _cameraShake{0, 0.05f, 0.1f}; // [0] none, [1] level 1, [2] level 2
    std::vector<float> _nosConsumption{25, 35};      // per second: [0] level 1, [1] level 2
    std::string _blueNOSPickupSound;
    std::string _goldNOSPickupSound;
    std::string _blueNOSEffect;     // template of the blue burst
    std::string _yellowNOSEffect;   // template of the gold burst
    platform::MeshRenderer* _carBodyMeshRenderer = nullptr;
    platform::GameObject* _mapSprite = nullptr;   // carries the car's minimap marker

    // --- run time ---
    bool _enableWindEffects = false;
    vehicle::Trelk_CarControllerV3* _localControllerReference = nullptr;
    vehicle::Trelk_Camera* _trelkCamera = nullptr;
    platform::ui::Graphic* _nosImage = nullptr;
    int _nosLevel = 0;          // requested level
    bool _nosUsed = false;      // boosting is on
    int _currentNosLevel = 0;   // applied level
    CustomInputs* _localCustomInputs = nullptr;
    platform::audio::AudioSource* _localAudioSource = nullptr;
    platform::GameObject* _blueNOS = nullptr;
    platform::GameObject* _yellowNOS = nullptr;
    bool _isPlayer = false;
    Nospickups* _nosManager = nullptr;
    RaceCentral* _globalGamemanager = nullptr;
    platform::Color speedParticlesColor{1, 1, 1, 0};
    platform::Color mapMarkerColor{1, 1, 1, 1};
    platform::audio::AudioSource* nosLoopSource = nullptr;   // the boost's sound loop
    platform::audio::AudioSource* blowSource = nullptr;      // the release's blow-off

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void onDestroy() override;
    void update() override;

    // vehicle::CarNosHooks
    void nosStep(vehicle::Trelk_CarControllerV3& controller) override;
    void playBlueNoSSound(platform::GameObject& pickup) override;
    void playGoldNoSSound(platform::GameObject& pickup) override;
    void setNosUsed(bool used) override { _nosUsed = used; }

    // Re-reads the graphics quality ("Graphics Quality" 1 is high: wind effects on).
    void QualityHandler();

    // The frame's steps, in order (public for the tests).
    void takeNosPress();
    void boostState();

private:
    void pickUp(platform::GameObject& pickup, float gain, const std::string& clip, platform::GameObject* burst);
    void overlay(float dt);
    void speedParticles(float dt);
    void paint();
    void makeSounds();
    void setCameraShake(float shake);
    Nospickups* nosManager();

    platform::Event<>* qualityEvent_ = nullptr;
    platform::Event<>::Id qualitySubscription_ = 0;
};

}  // namespace car
