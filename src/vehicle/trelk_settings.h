#pragma once
// The one settings record all cars share, read once per engine from
// assets/vehicle/Trelk_Settings.json. A missing or damaged file leaves the defaults below
// in force, with a log line.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace vehicle {

class Trelk_Settings {
public:
    enum class ControllerType { Keyboard = 0, Mobile = 1, Custom = 2 };
    enum class BehaviorType { Simulator = 0, Racing = 1, SemiArcade = 2, Drift = 3, Fun = 4, Custom = 5 };

    float fixedTimeStep = 0.01f;            // s, the physics step applied when a car loads
    float maxAngularVelocity = 6.0f;        // rad/s, the car bodies' limit
    ControllerType controllerType = ControllerType::Custom;
    BehaviorType behaviorType = BehaviorType::Racing;
    bool useAutomaticGear = true;
    bool runEngineAtAwake = true;
    bool autoReverse = false;
    // N*m of a race car's engineTorque per N*m of the garage's torque figures: a car's
    // template torque is its catalogue torque times this, and so is a torque upgrade.
    float garageTorqueScale = 10.0f;
    // The computer drivers' shares of their car: of its tyres' sideways grip in a bend and of
    // its deceleration when braking for one.
    float aiCornerGrip = 0.65f;
    float aiBraking = 0.75f;

    // Sound clips by resource path.
    std::vector<std::string> gearShiftingClips;
    std::vector<std::string> crashClips;
    std::string reversingClip;
    std::string windClip;
    std::string brakeClip;
    std::string NOSClip;
    std::string turboClip;           // the turbo's whistle (CarSounds)
    std::string turboBlowOffClip;    // its vent when the throttle lifts
    std::vector<std::string> blowoutClip;
    std::vector<std::string> exhaustFlameClips;
    // The race cars' engine layers (on throttle, off throttle, idle) and tyre skid loop.
    std::string engineClipOn;
    std::string engineClipOff;
    std::string engineClipIdle;
    std::string skidClip;

    void fields(platform::FieldVisitor& v);

    // The engine's shared record, loaded on first use.
    static Trelk_Settings& Instance(platform::Engine& engine);
    // Reads the record from a JSON document; errors are logged and leave the defaults.
    static Trelk_Settings fromJson(const nlohmann::json& data, const std::string& source);
};

}  // namespace vehicle
