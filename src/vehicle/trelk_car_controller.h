#pragma once
// The race car's controller: every frame the driver-side steps (inputs, gearbox, clutch),
// every physics step the car's speed, engine speed and the drive torque of its driven
// wheels, brakes with anti-lock, anti-roll bars, the drift state, the rev limiter, NOS,
// steering and the stability aids. The race logic plugs in through the hooks of
// car_hooks.h. Speeds are km/h, torques N*m, angles degrees unless a name says otherwise.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/physics_scene/rigidbody.h"
#include "vehicle/car_hooks.h"
#include "vehicle/gear_tables.h"
#include "vehicle/trelk_settings.h"
#include "vehicle/trelk_wheel_collider.h"

namespace platform::audio { class AudioSource; }

namespace vehicle {

class Trelk_CarControllerV3 : public platform::Component {
public:
    enum class WheelType { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };
    // engineInertia is the engine speed change in this many seconds (s).
    static constexpr float kEngineInertiaPer = 0.01f;

    // --- scene data: the car's parts ---
    Trelk_WheelCollider* FrontLeftWheelCollider = nullptr;
    Trelk_WheelCollider* FrontRightWheelCollider = nullptr;
    Trelk_WheelCollider* RearLeftWheelCollider = nullptr;
    Trelk_WheelCollider* RearRightWheelCollider = nullptr;
    std::vector<Trelk_WheelCollider*> ExtraRearWheelsCollider;
    bool applyEngineTorqueToExtraRearWheelColliders = true;
    platform::GameObject* COM = nullptr;                // centre of mass marker
    platform::GameObject* SteeringWheel = nullptr;      // optional steering wheel model

    // --- scene data: tuning ---
    WheelType _wheelTypeChoise = WheelType::RWD;
    float biasedWheelTorque = 100.0f;                   // percent of the torque to the rear axle in BIASED
    float engineTorque = 3000.0f;                       // drive torque per driven wheel at full throttle
    float maxEngineRPM = 7000.0f;
    float minEngineRPM = 1000.0f;
    float engineInertia = 1.0f;                         // engine speed change per 0.01 s, hundreds of rpm
    bool useRevLimiter = true;
    float steerAngle = 40.0f;                           // steering limit; recomputed every step
    float highspeedsteerAngle = 15.0f;
    float highspeedsteerAngleAtspeed = 100.0f;
    float antiRollFrontHorizontal = 5000.0f;
    float antiRollRearHorizontal = 5000.0f;
    float antiRollVertical = 500.0f;
    float brake = 2500.0f;                              // brake torque at full brake
    float maxspeed = 220.0f;
    int totalGears = 6;
    float gearShiftingDelay = 0.35f;                    // s
    bool autoGenerateGearCurves = true;
    bool semiAutomaticGear = false;
    bool ABS = true, TCS = true, ESP = true, steeringHelper = true, tractionHelper = true;
    float ABSThreshold = 0.35f, TCSThreshold = 0.25f, TCSStrength = 1.0f, ESPThreshold = 0.25f, ESPStrength = 0.5f;
    float steerHelperStrength = 0.1f, tractionHelperStrength = 0.1f;
    bool applyCounterSteering = false;
    bool canControl = true;
    bool useNOS = false;
    float NoS = 100.0f, NoSConsumption = 25.0f, NoSRegenerateTime = 10.0f, MaxNoSAmmount = 100.0f;

    // --- driver inputs ---
    bool AIController = false;
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;
    float boostInput = 1.0f;
    float fuelInput = 1.0f;                             // 0 while the engine is off

    // --- run-time state ---
    platform::Rigidbody* rigid = nullptr;
    bool engineRunning = false;
    float speed = 0.0f;
    float engineRPM = 0.0f, rawEngineRPM = 0.0f;
    int currentGear = 0;
    int direction = 1;                                  // 1 forward, -1 reverse
    bool changingGear = false;
    bool cutGas = false;
    float clutchInput = 0.0f;                           // 0 engaged, 1 open
    float idleInput = 0.0f;
    bool canGoReverseNow = false;
    bool sleepingRigid = false;
    float defMaxSpeed = 0.0f;                           // the maxspeed the gear tables were built for
    float orgSteerAngle = 0.0f;
    bool ABSAct = false, TCSAct = false, ESPAct = false;
    bool overSteering = false, underSteering = false;
    float frontSlip = 0.0f, rearSlip = 0.0f;
    float driftAngle = 0.0f;
    bool driftingNow = false;
    float angle = 0.0f, angularVelo = 0.0f;
    float oldRotation = 0.0f;
    platform::audio::AudioSource* reversingSound_ = nullptr;    // plays while in reverse
    platform::audio::AudioSource* gearShiftingSound = nullptr;  // a click at each gear change

    // --- added for the race ---
    platform::GameObject* allAudioSources = nullptr;
    platform::GameObject* allContactParticles = nullptr;
    bool _isPlayer = false;
    platform::Transform* _angleReferenceObject = nullptr;
    // The camera's level node as its rig last placed it (the rig places it when it is read).
    platform::Transform* angleReference() const;
    float _accurateYValue = 0.0f;
    CarInputSource* _customInputs = nullptr;
    CarNosHooks* _nosHandler = nullptr;
    CarTrackHooks* _trackManager = nullptr;
    CarEndOfStepHook* _endOfStepProcessing = nullptr;
    platform::Component* _globalGamemanager = nullptr;
    platform::GameObject* _lastpassed = nullptr;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(const platform::TriggerEvent& e) override;
    void onContactStay(const platform::ContactEvent& e) override;

    // Effective inputs, as every step uses them (inline: the steps, the exhaust and the NOS
    // read them many times a step).
    float effectiveThrottle() const;
    float effectiveBrake() const;
    float effectiveBoost() const;
    bool automaticGearbox() const { return settings_->useAutomaticGear && !semiAutomaticGear; }
    bool engineIsRunning() const { return engineRunning; }

    void KillOrStartEngine();
    void StartEngine();
    void KillEngine();
    // Starts the gear change: the throttle reads 0 and the clutch opens until it is done.
    void ChangingGear(int gear);
    // Rebuilds the gear speeds and torque curves when maxspeed changed.
    void TorqueCurve();

    // Top speed of each gear (km/h) and its torque curve (speed to torque factor).
    const std::vector<float>& gearSpeed() const { return gearTables_.gearSpeed; }
    const std::vector<AnimationCurve>& engineTorqueCurve() const { return gearTables_.torqueCurve; }

    // The car's forward velocity in its own frame, m/s.
    float localForwardVelocity() const;
    const Trelk_Settings& settings() const { return *settings_; }

private:
    // Physics step parts, in order.
    void engineStep(float step);
    // throttle and boost: effectiveThrottle() and effectiveBoost(), the same all through a step.
    void driveTorque(Trelk_WheelCollider& wheel, float torque, float throttle, float boost);
    void braking();
    void applyBrakeTorque(Trelk_WheelCollider& wheel, float torque);
    float physicsStep() const;
    // The body's rotation is read once a step: nothing in the step turns the body before
    // the stability aids are done.
    void antiRollBars(const platform::Quat& pose);
    void driftVariables();
    void revLimiter();
    void steering(Trelk_WheelCollider& wheel);
    void steerHelper(const platform::Quat& pose);
    void tractionHelperStep(const platform::Quat& pose);
    void stabilityControl();
    void behaviorAdjustment();
    void endOfStep();
    // Frame step parts.
    void gearbox();
    void clutch();
    void reversingSound();
    void finishGearChange();
    void resetCheck();
    void raceCarSetUp();
    platform::audio::AudioSource* makeSoundSource(const std::string& name, const std::string& clip, bool loop);
    bool wheelsReady() const;

    class Trelk_Camera* angleReferenceRig_ = nullptr;  // the chase camera that turns _angleReferenceObject
    const Trelk_Settings* settings_ = nullptr;
    GearTables gearTables_;
    int pendingGear_ = 0;
    double gearChangeDue_ = 0;
    float overturnedFor_ = 0.0f;   // s the car has lain on its side or roof
    float rearRightSlip_ = 0.0f;   // the rear right wheel's sideways slip, read by driftVariables()
    std::vector<Trelk_WheelCollider*> allWheels_;
};

inline float Trelk_CarControllerV3::effectiveThrottle() const {
    if (fuelInput <= 0.25f || changingGear || cutGas) return 0.0f;
    if (automaticGearbox() && direction == -1) return std::clamp(brakeInput, 0.0f, 1.0f);  // in reverse the brake pedal drives
    return std::clamp(gasInput, 0.0f, 1.0f);
}

inline float Trelk_CarControllerV3::effectiveBrake() const {
    if (automaticGearbox()) {
        if (cutGas) return 0.0f;
        if (direction == -1) return std::clamp(gasInput, 0.0f, 1.0f);
    }
    return std::clamp(brakeInput, 0.0f, 1.0f);
}

inline float Trelk_CarControllerV3::effectiveBoost() const {
    return useNOS && NoS > 5.0f && effectiveThrottle() >= 0.5f ? boostInput : 1.0f;
}

}  // namespace vehicle
