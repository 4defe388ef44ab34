/*
 * Keeps the car's tuning, driver inputs and running state in one object that the setup, physics,
 * chassis and sound code all work on. A driver writes the raw inputs; each physics step turns
 * them, with the wheel readings and gear tables, into engine speed, drive torque and sound. The
 * getters with a leading underscore give the effective pedals, after pedal swapping, gear changes
 * and fuel are taken into account, while the drive torque is computed from the raw throttle.
 * load() and start() must both have run before a step can drive the wheels.
 */
#pragma once
// The game's own compact car controller: rear-wheel drive through four C_WheelCollider
// wheels, a torque curve per gear, an engine speed model, traction control, an engine that
// is started and stopped by a two-second routine, a visible body that sways on a spring
// joint while copies of its colliders stay on the car, and a three-layer engine sound.
// Whoever drives the car sets its driver inputs; it neither steers nor brakes the wheels.
#include <string>
#include <vector>

#include "car/c_wheel_collider.h"
#include "platform/component.h"
#include "platform/physics_scene/rigidbody.h"
#include "vehicle/gear_tables.h"
#include "vehicle/trelk_settings.h"

namespace platform::audio { class AudioSource; }

namespace car {

// The raw pointers refer to scene objects that this class never deletes. Many are optional and
// stay null when the scene leaves them out, so check them before use.
class Controller : public platform::Component {
public:
    enum class RaceType { Racing = 0, Drift = 1 };

    RaceType _raceType = RaceType::Racing;
    platform::Rigidbody* _rigidBody = nullptr;
    // True while speed, turning, steering and effective throttle are all below 0.01.
    bool _sleepRigid = false;
    platform::GameObject* _frontLeftWheelTransform = nullptr;
    platform::GameObject* _frontRightWheelTransfrom = nullptr;
    platform::GameObject* _rearLeftWheelTransform = nullptr;
    platform::GameObject* _rearRightWheelTransform = nullptr;
    C_WheelCollider* _frontLeftWheelCollider = nullptr;
    C_WheelCollider* _frontRightWheelCollider = nullptr;
    C_WheelCollider* _rearLeftWheelCollider = nullptr;
    C_WheelCollider* _rearRightWheelCollider = nullptr;
    C_WheelCollider* FrontLeftCCWheelCollider = nullptr;
    C_WheelCollider* FrontRightCCWheelCollider = nullptr;
    std::vector<C_WheelCollider*> _allWheelCollider;
    float _biasedWheelTorque = 100.0f;
    // Its position marks the centre of mass; when null, the controller leaves the body's own
    // centre alone.
    platform::GameObject* _com = nullptr;
    bool _canControl = true;
    // Together with _engineStarting this gives the start phases: only starting in the first
    // second, both flags in the next, then only running.
    bool _engineRunning = false;
    bool _semiAutomaticGear = false;
    bool _automaticClutch = true;
    // Keeps its last value between the conditions that grant and withdraw it in Engine.
    bool _canGoReverseNow = false;
    float _engineTorque = 3000.0f;
    // The raw engine speed may exceed this by a tenth, so 7000 allows 7700.
    float _maxEngineRPM = 7000.0f;
    float _minEngineRPM = 1000.0f;
    // A larger value makes the engine speed change faster: it is multiplied by 100 to give the
    // most rpm the raw speed can move in one physics step.
    float _engineIntertia = 1.0f;
    bool _useReverseLimiter = true, _useExaustLimiter = true;
    // Recomputed on every physics step from the speed; to change the full lock after loading,
    // change _orgSteerAngle.
    float _steerAngle = 40.0f;
    float _highSpeedSteerAngle = 15.0f;
    float _highSpeedSteerAngleAtSpeed = 100.0f;
    float _antiRollFrontHorizontalForce = 5000.0f;
    float _antiRollRearHorizontalForce = 5000.0f;
    float _antiRollVertical = 5000.0f;
    float _downForce = 25.0f;
    // In km/h and without a sign, so reversing also gives a positive value.
    float _speed = 0.0f;
    float _brake = 2500.0f;
    // The top speed the gear tables were last built for; 0 until the first build.
    float _defMaxSpeed = 0.0f;
    float _maxSpeed = 220.0f;
    float _restTime = 0.0f;
    float _orgSteerAngle = 0.0f;
    float _fuelInput = 1.0f;
    // Zero-based index into the gear tables, clamped to their size where it is read.
    int _currentGear = 0;
    int _totalGears = 6;
    float _gearShiftingDelay = 0.35f;
    bool _changingGear = false;
    // 1 is forward. It multiplies wheel speed and torque, so -1 turns both round for reverse.
    int _direction = 1;
    bool _autoGenrateGearCurve = true;
    bool _autoGenrateTargetSpeedForChangingGear = true;
    bool _engineStarting = false;
    // Raw values as the driver wrote them, with no clamping here. A clutch of 1 cuts the engine
    // off from the wheels and 0 couples them fully.
    float _gasInput = 0.0f, _steerInput = 0.0f, _brakeInput = 0.0f, _clutchInput = 0.0f, _handBrakeInput = 0.0f;
    float _boostInput = 1.0f;
    bool _cutGas = false;
    float _idleInput = 0.0f;
    float _engineRPM = 0.0f;
    float _rawEngineRPM = 0.0f;
    platform::GameObject* _chassis = nullptr;
    bool ABS = true, TCS = true, ESP = true, steeringHelper = true, tractionHelper = true;
    bool ABSAct = false, TCSAct = false, ESPAct = false;
    float ABSThreshold = 0.35f, TCSThreshold = 0.25f, TCSStrength = 1.0f, ESPThreshold = 0.25f, ESPStrength = 0.5f;
    float steerHelperStrength = 0.1f, tractionHelperStrength = 0.1f;
    bool overSteering = false, underSteering = false;
    float driftAngle = 0.0f;
    bool driftingNow = false, applyCounterSteering = false;
    float frontCamber = 0.0f, rearCamber = 0.0f, frontSlip = 0.0f, rearSlip = 0.0f, angle = 0.0f, angularVelo = 0.0f;
    float _turboBoost = 0.0f;
    float _NoS = 100.0f, _NoSConsumption = 25.0f, _NosRegenrateTime = 10.0f;
    bool _useNOS = false, _useTurbo = false;

    // Sound: the engine's start, on-throttle, off-throttle and idle layers, and the effects.
    platform::audio::AudioSource* engineStartSound = nullptr;
    // An empty clip name leaves the source with the clip from its own data; the same goes for the
    // other three engine clips.
    std::string engineStartClip;
    platform::audio::AudioSource* engineSoundOn = nullptr;
    std::string engineClipOn;
    platform::audio::AudioSource* engineSoundOff = nullptr;
    std::string engineClipOff;
    platform::audio::AudioSource* engineSoundIdle = nullptr;
    std::string engineClipIdle;
    platform::audio::AudioSource *gearShiftingSound = nullptr, *crashSound = nullptr, *reversingSound = nullptr,
                                 *windSound = nullptr, *brakeSound = nullptr, *NOSSound = nullptr, *turboSound = nullptr,
                                 *blowSound = nullptr;
    // The pitch runs between these over 0 to 7000 rpm, so 3500 rpm aims at 1.25 with these
    // defaults.
    float minEngineSoundPitch = 0.75f, maxEngineSoundPitch = 1.75f;
    float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f;
    platform::GameObject* allAudioSources = nullptr;
    platform::GameObject* allContactParticles = nullptr;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void onEnable() override;
    void fixedUpdate() override;

    // Effective inputs.
    float _GasInput() const;
    void set_GasInput(float value) { _gasInput = value; }
    float _BrakeInput() const;
    void set_BrakeInput(float value) { _brakeInput = value; }
    float _BoostInput() const;
    void set_BoostInput(float value) { _boostInput = value; }

    void TorqueCurve();
    void applyMotorTorque(C_WheelCollider& _wheelCollider, float _torque);
    bool overTorque() const;
    void Braking() {}
    void KillorStartEngine();
    void chasisJoint();
    void applyEngineSound(float _frequeny);
    void SoundInitialize() {}

    const std::vector<float>& gearSpeed() const { return gears_.gearSpeed; }
    const std::vector<vehicle::AnimationCurve>& engineTorqueCurve() const { return gears_.torqueCurve; }

private:
    void Engine();
    void applyPreset();
    platform::Routine StartEngine();
    platform::Routine reEnable();
    platform::Vec3 comInCarSpace() const;
    const vehicle::Trelk_Settings& settings() const;
    vehicle::GearTables gears_;
    mutable const vehicle::Trelk_Settings* settings_ = nullptr;
    bool started_ = false;
};

}  // namespace car
