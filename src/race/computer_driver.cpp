#include "race/computer_driver.h"

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_car_controller.h"

namespace {

// Marks a car held at the start by its computer driver.
class StartHold : public platform::Component {
public:
    bool held = true;
};

vehicle::ScriptedDriver* driverOf(platform::GameObject& car) {
    if (auto* driver = car.getComponent<vehicle::ScriptedDriver>()) return driver;
    auto* track = car.scene().findComponent<vehicle::TestTrack>();
    if (!track) {
        platform::log::error("race: the level has no driving line, so no computer drives \"" + car.name() + "\"");
        return nullptr;
    }
    auto& driver = car.addComponent<vehicle::ScriptedDriver>();
    driver.track = track;
    // The player's car turns no faster than its drift assist lets it.
    driver.yawRateLimit = car.compareTag("Player") ? 0.45f : 7.0f;
    return &driver;
}

}  // namespace

bool ComputerDriver::attachHeld(platform::GameObject& car, float maxSpeed) {
    auto* controller = car.getComponent<vehicle::Trelk_CarControllerV3>();
    if (!controller) {
        platform::log::error("race: \"" + car.name() + "\" has no car controller to drive");
        return false;
    }
    auto* driver = driverOf(car);
    if (!driver) return false;
    if (maxSpeed > 0) {
        controller->maxspeed = maxSpeed;
        driver->speedLimit = maxSpeed;
    }
    controller->AIController = false;
    controller->_customInputs = driver;
    controller->canControl = false;
    controller->gasInput = 0;
    controller->handbrakeInput = 1;
    if (!car.getComponent<StartHold>()) car.addComponent<StartHold>();
    return true;
}

void ComputerDriver::releaseAll(platform::Scene& scene) {
    for (auto& object : scene.objects()) {
        auto* hold = object->getComponent<StartHold>();
        if (!hold || !hold->held || object->isDestroyed()) continue;
        hold->held = false;
        if (auto* controller = object->getComponent<vehicle::Trelk_CarControllerV3>()) {
            controller->canControl = true;
            controller->handbrakeInput = 0;
        }
    }
}

void ComputerDriver::takeOver(platform::GameObject& car, const AfterDecision& after) {
    auto* controller = car.getComponent<vehicle::Trelk_CarControllerV3>();
    if (!controller || car.isDestroyed()) return;
    auto* driver = after.stop ? nullptr : driverOf(car);
    if (!driver) {
        // Told to stop, or nobody to drive: the car brakes to a stop.
        controller->_customInputs = nullptr;
        controller->canControl = false;
        controller->gasInput = 0;
        controller->brakeInput = 1;
        return;
    }
    controller->AIController = false;
    controller->_customInputs = driver;
    controller->canControl = true;
    controller->handbrakeInput = 0;
}

bool ComputerDriver::drives(const platform::GameObject& car) {
    return car.getComponent<vehicle::ScriptedDriver>() != nullptr;
}
