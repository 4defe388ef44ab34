#pragma once
// A car on a test track with the scripted driver at the wheel and the chase camera behind
// it: what the drive tool, the lap tests and the benchmarks run.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"

namespace vehicle {

class ScriptedDriver;
class TestTrack;
class Trelk_CarControllerV3;
class Trelk_Camera;

struct DriveSetup {
    std::string car;                                    // resource path of the car template
    std::string track = "Test Tracks\\Test Loop";
    bool asPlayer = true;                               // tagged "Player": drift assist, upgrades
    float lateralOffset = 0.0f;                         // m to the right of the line at the start
    float startBack = 0.0f;                             // m further back from the start
    // Called with the car before it loads, to add components of one's own.
    std::function<void(platform::GameObject&)> beforeLoad;
};

// The car template for what the drive tool was given: a car index 0-16, a race car's name
// ("Camaro"), "default" (the car of the controller's initial values) or a resource path.
// Nothing, with a log line, when it names no car.
std::optional<std::string> resolveCarTemplate(platform::Engine& engine, const std::string& car);

class DriveSession {
public:
    // The track (made when it is not in the scene yet), the camera and the car. Nothing, with a
    // log line, when a template is missing or the car has no controller.
    static std::unique_ptr<DriveSession> start(platform::Engine& engine, const DriveSetup& setup);

    platform::GameObject& car() const { return *car_; }
    Trelk_CarControllerV3& controller() const { return *controller_; }
    ScriptedDriver& driver() const { return *driver_; }
    TestTrack& track() const { return *track_; }

private:
    platform::GameObject* car_ = nullptr;
    Trelk_CarControllerV3* controller_ = nullptr;
    ScriptedDriver* driver_ = nullptr;
    TestTrack* track_ = nullptr;
};

}  // namespace vehicle
