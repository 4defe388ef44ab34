/*
 * Takes the car controller from scene data to a state its physics step can run on, and works out
 * which throttle, brake and boost values count at a given moment. The scene values come in through
 * fields(); load() then finds the body and wheels and bends the tuning to the race type, and
 * start() builds the gear tables, the engine state and the sprung body from the result. That order
 * matters, because the preset has to work on values already read and the gear tables depend on the
 * final top speed. The input getters change nothing and can be called at any point.
 */
#include "car/controller.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_settings.h"

namespace car {

// The strings are the keys of the scene data, so their spelling has to match the data even where
// it looks odd. Members not visited here, such as _direction and _fuelInput, begin with their
// initial values from the class.
void Controller::fields(platform::FieldVisitor& v) {
    v.enumeration("_raceType", _raceType, {{"Racing", RaceType::Racing}, {"Drift", RaceType::Drift}});
    v.ref("_frontLeftWheelTransform", _frontLeftWheelTransform);
    v.ref("_frontRightWheelTransfrom", _frontRightWheelTransfrom);
    v.ref("_rearLeftWheelTransform", _rearLeftWheelTransform);
    v.ref("_rearRightWheelTransform", _rearRightWheelTransform);
    v.ref("_frontLeftWheelCollider", _frontLeftWheelCollider);
    v.ref("_frontRightWheelCollider", _frontRightWheelCollider);
    v.ref("_rearLeftWheelCollider", _rearLeftWheelCollider);
    v.ref("_rearRightWheelCollider", _rearRightWheelCollider);
    v.field("_biasedWheelTorque", _biasedWheelTorque);
    v.ref("_com", _com);
    v.field("_canControl", _canControl);
    v.field("_semiAutomaticGear", _semiAutomaticGear);
    v.field("_automaticClutch", _automaticClutch);
    v.field("_engineTorque", _engineTorque);
    v.field("_maxEngineRPM", _maxEngineRPM);
    v.field("_minEngineRPM", _minEngineRPM);
    v.field("_engineIntertia", _engineIntertia);
    v.field("_useReverseLimiter", _useReverseLimiter);
    v.field("_useExaustLimiter", _useExaustLimiter);
    v.field("_steerAngle", _steerAngle);
    v.field("_highSpeedSteerAngle", _highSpeedSteerAngle);
    v.field("_highSpeedSteerAngleAtSpeed", _highSpeedSteerAngleAtSpeed);
    v.field("_antiRollFrontHorizontalForce", _antiRollFrontHorizontalForce);
    v.field("_antiRollRearHorizontalForce", _antiRollRearHorizontalForce);
    v.field("_antiRollVertical", _antiRollVertical);
    v.field("_downForce", _downForce);
    v.field("_brake", _brake);
    v.field("_maxSpeed", _maxSpeed);
    v.field("_totalGears", _totalGears);
    v.field("_gearShiftingDelay", _gearShiftingDelay);
    v.field("_autoGenrateGearCurve", _autoGenrateGearCurve);
    v.field("_autoGenrateTargetSpeedForChangingGear", _autoGenrateTargetSpeedForChangingGear);
    v.ref("_chassis", _chassis);
    v.field("ABS", ABS);
    v.field("TCS", TCS);
    v.field("ESP", ESP);
    v.field("steeringHelper", steeringHelper);
    v.field("tractionHelper", tractionHelper);
    v.field("ABSThreshold", ABSThreshold);
    v.field("TCSThreshold", TCSThreshold);
    v.field("TCSStrength", TCSStrength);
    v.field("ESPThreshold", ESPThreshold);
    v.field("ESPStrength", ESPStrength);
    v.field("steerHelperStrength", steerHelperStrength);
    v.field("tractionHelperStrength", tractionHelperStrength);
    v.field("applyCounterSteering", applyCounterSteering);
    v.field("_NoS", _NoS);
    v.field("_NoSConsumption", _NoSConsumption);
    v.field("_NosRegenrateTime", _NosRegenrateTime);
    v.field("_useNOS", _useNOS);
    v.field("_useTurbo", _useTurbo);
    v.ref("engineStartSound", engineStartSound);
    v.field("engineStartClip", engineStartClip);
    v.ref("engineSoundOn", engineSoundOn);
    v.field("engineClipOn", engineClipOn);
    v.ref("engineSoundOff", engineSoundOff);
    v.field("engineClipOff", engineClipOff);
    v.ref("engineSoundIdle", engineSoundIdle);
    v.field("engineClipIdle", engineClipIdle);
    v.field("minEngineSoundPitch", minEngineSoundPitch);
    v.field("maxEngineSoundPitch", maxEngineSoundPitch);
    v.field("minEngineSoundVolume", minEngineSoundVolume);
    v.field("maxEngineSoundVolume", maxEngineSoundVolume);
}

void Controller::load() {
    settings_ = &vehicle::Trelk_Settings::Instance(engine());
    const auto& settings = *settings_;
    // This sets the physics step of the whole engine, not just of this car.
    engine().time().fixedDeltaTime = settings.fixedTimeStep;

    _rigidBody = gameObject().getComponent<platform::Rigidbody>();
    // Loading goes on without a body; Engine, chasisJoint and start each check the pointer before
    // using it.
    if (!_rigidBody) platform::log::error("Controller on '" + name() + "' has no Rigidbody; the car will not drive");
    else {
        _rigidBody->setMaxAngularVelocity(settings.maxAngularVelocity);
        _rigidBody->setDrag(0.05f);
        _rigidBody->setAngularDrag(0.5f);
    }

    _allWheelCollider = gameObject().getComponentsInChildren<C_WheelCollider>();
    FrontLeftCCWheelCollider = _frontLeftWheelCollider;
    FrontRightCCWheelCollider = _frontRightWheelCollider;
    // An unassigned wheel object gives a null model instead of a dereferenced null pointer.
    auto model = [](platform::GameObject* node) { return node ? &node->transform() : nullptr; };
    if (_frontLeftWheelCollider) _frontLeftWheelCollider->_wheelModel = model(_frontLeftWheelTransform);
    if (_frontRightWheelCollider) _frontRightWheelCollider->_wheelModel = model(_frontRightWheelTransfrom);
    if (_rearLeftWheelCollider) _rearLeftWheelCollider->_wheelModel = model(_rearLeftWheelTransform);
    if (_rearRightWheelCollider) _rearRightWheelCollider->_wheelModel = model(_rearRightWheelTransform);

    // Engine overwrites _steerAngle on every physics step, so the configured full lock is kept
    // here as the fixed end of that calculation.
    _orgSteerAngle = _steerAngle;
    allAudioSources = &scene().createObject("All Audio Sources", &transform());
    allContactParticles = &scene().createObject("All Contact Particles", &transform());
    applyPreset();
}

// Pushes the scene's tuning into the range each race type needs; values already inside it stay, so
// a second run changes nothing. With the class defaults, Drift raises _highSpeedSteerAngle from 15
// to 40 and cuts the shifting delay from 0.35 to 0.1, while Racing lifts both helper strengths
// from 0.1 to 0.25 and leaves ABS, TCS and ESP as configured.
void Controller::applyPreset() {
    switch (_raceType) {
        case RaceType::Drift:
            tractionHelper = ABS = TCS = ESP = steeringHelper = false;
            _highSpeedSteerAngle = std::clamp(_highSpeedSteerAngle, 40.0f, 50.0f);
            // The inner max keeps the upper bound at 100 or more when _maxSpeed is lower;
            // std::clamp has undefined behaviour if its upper bound is below its lower one.
            _highSpeedSteerAngleAtSpeed = std::clamp(_highSpeedSteerAngleAtSpeed, 100.0f, std::max(_maxSpeed, 100.0f));
            applyCounterSteering = true;
            _engineTorque = std::max(_engineTorque, 5000.0f);
            _antiRollFrontHorizontalForce = std::max(_antiRollFrontHorizontalForce, 3500.0f);
            _antiRollRearHorizontalForce = std::max(_antiRollRearHorizontalForce, 3500.0f);
            _gearShiftingDelay = std::clamp(_gearShiftingDelay, 0.0f, 0.1f);
            break;
        case RaceType::Racing:
            steeringHelper = tractionHelper = true;
            steerHelperStrength = std::clamp(steerHelperStrength, 0.25f, 1.0f);
            tractionHelperStrength = std::clamp(tractionHelperStrength, 0.25f, 1.0f);
            _antiRollFrontHorizontalForce = std::max(_antiRollFrontHorizontalForce, 10000.0f);
            _antiRollRearHorizontalForce = std::max(_antiRollRearHorizontalForce, 10000.0f);
            break;
    }
}

void Controller::start() {
    // The sources have read their own data by now; the controller's clips go on top.
    for (auto [source, clip] : {std::pair{engineStartSound, &engineStartClip}, std::pair{engineSoundOn, &engineClipOn},
                                std::pair{engineSoundOff, &engineClipOff}, std::pair{engineSoundIdle, &engineClipIdle}})
        if (source && !clip->empty()) source->setClip(*clip);
    // Engine returns early while the gear tables are empty, so they are built here even when
    // automatic generation is off.
    if (_autoGenrateGearCurve || gears_.gearSpeed.empty()) TorqueCurve();
    // The engine is off at this point, so the toggle starts it.
    if (settings().runEngineAtAwake) KillorStartEngine();
    chasisJoint();
    // The mass centre is measured after chasisJoint has rearranged the body and its colliders.
    if (_rigidBody && _com) _rigidBody->setCenterOfMass(comInCarSpace());
    started_ = true;
}

// Fetches the settings on first use, so the const getters also work before load() has run; that is
// why the cached pointer is mutable.
const vehicle::Trelk_Settings& Controller::settings() const {
    if (!settings_) settings_ = &vehicle::Trelk_Settings::Instance(engine());
    return *settings_;
}

// Needs a non-null _com, which both callers check first. The result is in the car's local space.
platform::Vec3 Controller::comInCarSpace() const { return transform().inverseTransformPoint(_com->transform().position()); }

float Controller::_GasInput() const {
    // A stopped engine has _fuelInput at 0, so the throttle counts for nothing until StartEngine
    // sets it back to 1.
    if (_fuelInput <= 0.25f) return 0.0f;
    const bool automatic = settings().useAutomaticGear && !_semiAutomaticGear;
    if (_changingGear || _cutGas) return 0.0f;
    // With automatic gears the pedals swap roles when the car is not in forward direction. For
    // example, with _direction -1, gas 0 and brake 0.8, this returns 0.8 and _BrakeInput returns
    // 0.
    if (automatic && _direction != 1) return std::clamp(_brakeInput, 0.0f, 1.0f);
    return std::clamp(_gasInput, 0.0f, 1.0f);
}

float Controller::_BrakeInput() const {
    const bool automatic = settings().useAutomaticGear && !_semiAutomaticGear;
    if (automatic) {
        if (_cutGas) return 0.0f;
        if (_direction != 1) return std::clamp(_gasInput, 0.0f, 1.0f);
    }
    return std::clamp(_brakeInput, 0.0f, 1.0f);
}

// Boost counts only with NOS enabled, more than 5 left in _NoS and at least half throttle.
// Otherwise the result is 1, which changes nothing when used as a multiplier.
float Controller::_BoostInput() const { return _useNOS && _NoS > 5.0f && _gasInput >= 0.5f ? _boostInput : 1.0f; }

}  // namespace car
