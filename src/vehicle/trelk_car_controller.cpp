/*
 * Sets a car up, runs its frame and physics steps in a fixed order and passes trigger and contact
 * events on to the race's hooks. load() has to come first: it fills in the settings, body, wheel
 * list and hooks that the later calls read. start() then builds the gear tables and adds the
 * player's upgrades. After that update() does the driver's side, and fixedUpdate() turns the
 * resulting inputs into forces, both steps sharing their state through the controller's members.
 */
#include "vehicle/trelk_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "vehicle/car_sounds.h"
#include "vehicle/trelk_camera.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "record/session_variables.h"

namespace vehicle {

void Trelk_CarControllerV3::fields(platform::FieldVisitor& v) {
    v.ref("FrontLeftWheelCollider", FrontLeftWheelCollider);
    v.ref("FrontRightWheelCollider", FrontRightWheelCollider);
    v.ref("RearLeftWheelCollider", RearLeftWheelCollider);
    v.ref("RearRightWheelCollider", RearRightWheelCollider);
    v.refs("ExtraRearWheelsCollider", ExtraRearWheelsCollider);
    v.field("applyEngineTorqueToExtraRearWheelColliders", applyEngineTorqueToExtraRearWheelColliders);
    v.ref("COM", COM);
    v.ref("SteeringWheel", SteeringWheel);
    v.enumeration("_wheelTypeChoise", _wheelTypeChoise,
                  {{"FWD", WheelType::FWD}, {"RWD", WheelType::RWD}, {"AWD", WheelType::AWD}, {"BIASED", WheelType::BIASED}});
    v.field("biasedWheelTorque", biasedWheelTorque);
    v.field("engineTorque", engineTorque);
    v.field("maxEngineRPM", maxEngineRPM);
    v.field("minEngineRPM", minEngineRPM);
    v.field("engineInertia", engineInertia);
    v.field("useRevLimiter", useRevLimiter);
    v.field("steerAngle", steerAngle);
    v.field("highspeedsteerAngle", highspeedsteerAngle);
    v.field("highspeedsteerAngleAtspeed", highspeedsteerAngleAtspeed);
    v.field("antiRollFrontHorizontal", antiRollFrontHorizontal);
    v.field("antiRollRearHorizontal", antiRollRearHorizontal);
    v.field("antiRollVertical", antiRollVertical);
    v.field("brake", brake);
    v.field("maxspeed", maxspeed);
    v.field("totalGears", totalGears);
    v.field("gearShiftingDelay", gearShiftingDelay);
    v.field("autoGenerateGearCurves", autoGenerateGearCurves);
    v.field("semiAutomaticGear", semiAutomaticGear);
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
    v.field("canControl", canControl);
    v.field("useNOS", useNOS);
    v.field("NoS", NoS);
    v.field("NoSConsumption", NoSConsumption);
    v.field("NoSRegenerateTime", NoSRegenerateTime);
    v.field("MaxNoSAmmount", MaxNoSAmmount);
}

namespace {

// Takes the first enabled component that implements the interface, so component order decides
// between two candidates. The result may be null, and callers test the hook before each use.
// load() asks just once, so a component enabled later is not picked up here.
template <class Interface>
Interface* ownHook(platform::GameObject& object) {
    // A component switched off when the car loads does not serve.
    for (auto& c : object.components())
        if (auto* hook = dynamic_cast<Interface*>(c.get()); hook && c->enabled()) return hook;
    return nullptr;
}

}  // namespace

void Trelk_CarControllerV3::load() {
    settings_ = &Trelk_Settings::Instance(engine());
    // This is the engine's own clock setting, not the car's, so it affects everything that runs on
    // the fixed step.
    engine().time().fixedDeltaTime = settings_->fixedTimeStep;

    rigid = gameObject().getComponent<platform::Rigidbody>();
    if (!rigid) platform::log::error("Trelk_CarControllerV3 on '" + name() + "' has no Rigidbody; the car will not drive");
    else {
        rigid->setMaxAngularVelocity(settings_->maxAngularVelocity);
        // The marker's world position is converted to the car's frame once; moving the marker
        // afterwards does not shift the centre of mass.
        if (COM) rigid->setCenterOfMass(transform().inverseTransformPoint(COM->transform().position()));
    }
    // Keeps the configured limit, because steerAngle itself is overwritten while driving.
    orgSteerAngle = steerAngle;
    engineRunning = settings_->runEngineAtAwake;
    fuelInput = engineRunning ? 1.0f : 0.0f;

    // Null wheels are left out, so loops over allWheels_ need no test. Clearing first keeps a
    // repeated load from listing a wheel twice.
    allWheels_.clear();
    for (auto* w : {FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider})
        if (w) allWheels_.push_back(w);
    for (auto* w : ExtraRearWheelsCollider)
        if (w) allWheels_.push_back(w);
    if (!wheelsReady())
        platform::log::error("Trelk_CarControllerV3 on '" + name() + "' lacks one of its four wheels; the car will not drive");

    // The race's additions.
    _isPlayer = gameObject().compareTag("Player");
    _trackManager = ownHook<CarTrackHooks>(gameObject());
    _nosHandler = ownHook<CarNosHooks>(gameObject());
    _customInputs = ownHook<CarInputSource>(gameObject());
    _endOfStepProcessing = ownHook<CarEndOfStepHook>(gameObject());
    _angleReferenceObject = nullptr;
    if (auto* camera = scene().findWithTag("MainCamera"); camera && !camera->transform().children().empty())
        _angleReferenceObject = camera->transform().children().front();
    // The rig is searched for upwards from the reference node. Without one, angleReference()
    // returns the node as it stands.
    angleReferenceRig_ = _angleReferenceObject ? _angleReferenceObject->gameObject().getComponentInParent<Trelk_Camera>() : nullptr;
    // Must exist before the makeSoundSource() calls below, which hang their objects under it.
    allAudioSources = &scene().createObject("All Audio Sources", &transform());
    allContactParticles = &scene().createObject("All Contact Particles", &transform());
    reversingSound_ = makeSoundSource("Reversing AudioSource", settings_->reversingClip, true);
    gearShiftingSound = makeSoundSource("Gear Shifting AudioSource", "", false);
    if (!gameObject().getComponent<CarSounds>()) gameObject().addComponent<CarSounds>();
}

// A source below "All Audio Sources". The race routes the car's sources into its mixer's
// Cars group.
platform::audio::AudioSource* Trelk_CarControllerV3::makeSoundSource(const std::string& name, const std::string& clip, bool loop) {
    // The new object owns the source; the car only keeps the pointer. Volume starts at 0, so the
    // source is silent until something raises it.
    auto& object = scene().createObject(name, &allAudioSources->transform());
    auto& source = object.addComponent<platform::audio::AudioSource>();
    if (!clip.empty()) source.setClip(clip);
    source.setLoop(loop);
    source.setVolume(0.0f);
    return &source;
}

void Trelk_CarControllerV3::start() {
    // Even with automatic generation off the tables are built once if empty, since fixedUpdate()
    // does nothing without them.
    if (autoGenerateGearCurves || gearTables_.gearSpeed.empty()) TorqueCurve();
    _globalGamemanager = nullptr;
    if (auto* central = scene().findWithTag("Gamemanager"))
        for (auto& c : central->components())
            if (c->typeName() == "Gamemanager") _globalGamemanager = c.get();
    raceCarSetUp();
}

// The player's car gets the upgrades bought for the selected car.
void Trelk_CarControllerV3::raceCarSetUp() {
    // Other cars keep their scene values. The upgrades are added onto the current figures, so this
    // may run only once per load: a maxspeed of 220 with an increment of 10 becomes 230, and a
    // second run would make it 240.
    if (!_isPlayer) return;
    auto& prefs = engine().prefs();
    const int car = SessionVariables::getSelecteCar(prefs);
    maxspeed += SessionVariables::getIncrementedAttribute(prefs, SessionVariables::CAR_SPEED_INCREMENT, car);
    // The garage's torque figures are a tenth (garageTorqueScale) of the race car's.
    engineTorque += SessionVariables::getIncrementedAttribute(prefs, SessionVariables::CAR_TORQUE_INCREMENT, car) *
                    settings_->garageTorqueScale;
    // One grip figure feeds both aids: 0.05 would raise each from the default 0.1 to 0.15.
    const float grip = SessionVariables::getIncrementedAttribute(prefs, SessionVariables::CAR_GRIP_INCREMET, car);
    steerHelperStrength += grip;
    tractionHelperStrength += grip;
}

bool Trelk_CarControllerV3::wheelsReady() const {
    return FrontLeftWheelCollider && FrontRightWheelCollider && RearLeftWheelCollider && RearRightWheelCollider;
}

void Trelk_CarControllerV3::update() {
    // Comes before the early return and the canControl test, because the throttle reads 0 until
    // the change is finished. The tiny slack keeps rounding from delaying it by a frame.
    if (changingGear && engine().time().time >= gearChangeDue_ - 1e-9) finishGearChange();
    if (!wheelsReady()) return;
    if (canControl) {
        // Inputs are read before gearbox() and clutch(), so both work with this frame's values.
        if (!AIController && _customInputs && settings_->controllerType == Trelk_Settings::ControllerType::Custom)
            _customInputs->inputStep(*this);
        gearbox();
        clutch();
    }
    resetCheck();
}

// A car left on its side or roof, nearly still, for three seconds is put back on its wheels.
void Trelk_CarControllerV3::resetCheck() {
    if (!rigid || !rigid->hasBody()) return;
    // up().y is the cosine of the tilt, so 0.3 means leaning more than about 72 degrees.
    const bool overturned = speed < 5.0f && transform().up().y < 0.3f;  // the cheap test first
    // A single upright or faster frame sets the timer back to zero; the three seconds must be
    // unbroken.
    overturnedFor_ = overturned ? overturnedFor_ + float(engine().time().deltaTime) : 0.0f;
    if (overturnedFor_ < 3.0f) return;
    overturnedFor_ = 0.0f;
    const platform::Vec3 forward = transform().forward();
    // Only the yaw is kept, pitch and roll are dropped: a forward of (1, 0, 0) gives 90 degrees.
    const float heading = std::atan2(forward.x, forward.z);
    // The lift gives the car room to turn upright; clearing both velocities below stops it from
    // tumbling on.
    transform().setPosition(transform().position() + platform::Vec3(0, 1.0f, 0));
    transform().setRotation(glm::angleAxis(heading, platform::Vec3(0, 1, 0)));
    rigid->setVelocity(platform::Vec3(0.0f));
    rigid->setAngularVelocity(platform::Vec3(0.0f));
}

// One physics step, in this order (the hooks are the race's, see car_hooks.h).
void Trelk_CarControllerV3::fixedUpdate() {
    if (!rigid || !rigid->body() || !wheelsReady()) return;
    if (gearTables_.gearSpeed.empty()) TorqueCurve();
    if (gearTables_.gearSpeed.empty()) return;
    // Comes first, so all the parts below work from the same wheel readings.
    for (auto* w : allWheels_) w->refreshFromPhysics();

    engineStep(float(engine().time().fixedDeltaTime));
    // Has to precede stabilityControl(): it clears ABSAct and sets every main wheel's brake, and
    // the stability control then overwrites single wheels.
    braking();
    const platform::Quat pose = rigid->rotation();
    antiRollBars(pose);
    // Sets driftAngle for steering() and the rear right slip for stabilityControl(), so it runs
    // before both.
    driftVariables();
    revLimiter();
    if (useNOS && _nosHandler) _nosHandler->nosStep(*this);
    steering(*FrontLeftWheelCollider);
    steering(*FrontRightWheelCollider);
    if (steeringHelper) steerHelper(pose);
    // Compares the car's slip angle with the front wheels' steer angle, hence after steering().
    if (tractionHelper) tractionHelperStep(pose);
    if (ESP) stabilityControl();
    if (autoGenerateGearCurves) TorqueCurve();
    behaviorAdjustment();
    endOfStep();
    // Last, so that the sideways stiffness set by the traction helper is already in place.
    for (auto* w : allWheels_) w->applyGrip();
}

void Trelk_CarControllerV3::endOfStep() {
    if (!_isPlayer) {
        // Replaces the limit from the settings for cars other than the player's; the comparison
        // skips the call once it is set.
        if (rigid->maxAngularVelocity != 8.0f) rigid->setMaxAngularVelocity(8.0f);
        return;
    }
    if (_endOfStepProcessing) _endOfStepProcessing->playerEndProcessing(*this);
}

void Trelk_CarControllerV3::onTriggerEnter(const platform::TriggerEvent& e) {
    if (!e.other) return;
    if (e.otherTag == "Check Point") {
        // Repeated entries into the same check point count once: A, A, B reports A and B. Going
        // back to A after B reports it again.
        if (e.other == _lastpassed) return;
        _lastpassed = e.other;
        if (_trackManager) _trackManager->OnWaypointTrigger(*e.other);
    } else if (e.otherTag == "Blue NoS") {
        if (_nosHandler) _nosHandler->playBlueNoSSound(*e.other);
    } else if (e.otherTag == "Gold NoS") {
        if (_nosHandler) _nosHandler->playGoldNoSSound(*e.other);
    }
}

void Trelk_CarControllerV3::onContactStay(const platform::ContactEvent& e) {
    // Speed is in km/h, so brushing a border faster than 10 does not respawn the car.
    if (e.otherTag == "Border" && speed <= 10.0f && _trackManager) _trackManager->respwan();
}

void Trelk_CarControllerV3::KillOrStartEngine() {
    if (engineRunning) KillEngine();
    else StartEngine();
}

// Flag and fuel change together: effectiveThrottle() looks at fuelInput, while the exhaust looks
// at engineRunning.
void Trelk_CarControllerV3::StartEngine() {
    engineRunning = true;
    fuelInput = 1.0f;
}

void Trelk_CarControllerV3::KillEngine() {
    engineRunning = false;
    fuelInput = 0.0f;
}

float Trelk_CarControllerV3::physicsStep() const { return float(engine().time().fixedDeltaTime); }

platform::Transform* Trelk_CarControllerV3::angleReference() const {
    // Although const, this moves the camera rig, so the caller reads a current placement whatever
    // the update order.
    if (angleReferenceRig_) angleReferenceRig_->placeNow();
    return _angleReferenceObject;
}

float Trelk_CarControllerV3::localForwardVelocity() const {
    if (!rigid || !rigid->hasBody()) return 0.0f;
    // Signed: negative when rolling backwards, and a purely sideways slide gives 0.
    return glm::dot(rigid->velocity(), transform().forward());
}

}  // namespace vehicle
