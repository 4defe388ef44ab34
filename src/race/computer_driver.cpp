#include "race/computer_driver.h"

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "vehicle/ai_car_controller.h"
#include "vehicle/ai_route.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "vehicle/test_driving/test_track.h"
#include "vehicle/trelk_car_controller.h"

namespace {

// Marks a car held at the start by its computer driver.
class StartHold : public platform::Component {
public:
    bool held = true;
};

// The car's computer driver, made when it has none: the scripted driver on a test track's
// line, the computer driver (`Trelk_AICarController`) on a level's route; nothing (logged)
// when the level has neither.
struct Driver {
    vehicle::CarInputSource* inputs = nullptr;       // a driver that is the car's inputs
    vehicle::Trelk_AICarController* ai = nullptr;    // or the computer driver
    float* speedLimit = nullptr;
};

Driver driverOf(platform::GameObject& car) {
    const bool player = car.compareTag("Player");
    if (auto* d = car.getComponent<vehicle::ScriptedDriver>()) return {d, nullptr, &d->speedLimit};
    if (auto* d = car.getComponent<vehicle::Trelk_AICarController>()) {
        d->setEnabled(true);
        return {nullptr, d, nullptr};
    }
    if (auto* track = car.scene().findComponent<vehicle::TestTrack>()) {
        auto& driver = car.addComponent<vehicle::ScriptedDriver>();
        driver.track = track;
        // The player's car turns no faster than its drift assist lets it.
        driver.yawRateLimit = player ? 0.45f : 7.0f;
        return {&driver, nullptr, &driver.speedLimit};
    }
    if (car.scene().findComponent<vehicle::Trelk_AIWaypointsContainer>())
        return {nullptr, &car.addComponent<vehicle::Trelk_AICarController>(), nullptr};
    platform::log::error("race: the level has no driving line or route, so no computer drives \"" + car.name() + "\"");
    return {};
}

}  // namespace

bool ComputerDriver::attachHeld(platform::GameObject& car, float maxSpeed) {
    auto* controller = car.getComponent<vehicle::Trelk_CarControllerV3>();
    if (!controller) {
        platform::log::error("race: \"" + car.name() + "\" has no car controller to drive");
        return false;
    }
    auto driver = driverOf(car);
    if (!driver.inputs && !driver.ai) return false;
    if (maxSpeed > 0) {
        controller->maxspeed = maxSpeed;
        if (driver.speedLimit) *driver.speedLimit = maxSpeed;
    }
    if (driver.inputs) {
        controller->AIController = false;
        controller->_customInputs = driver.inputs;
    }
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
    auto driver = after.stop ? Driver{} : driverOf(car);
    if (!driver.inputs && !driver.ai) {
        // Told to stop, or nobody to drive: the car brakes to a stop.
        if (auto* ai = car.getComponent<vehicle::Trelk_AICarController>()) ai->setEnabled(false);
        controller->AIController = false;
        controller->_customInputs = nullptr;
        controller->canControl = false;
        controller->gasInput = 0;
        controller->brakeInput = 1;
        return;
    }
    if (driver.ai) {
        driver.ai->currentWaypoint = after.routeWaypoint;
        driver.ai->limitSpeed = after.limitSpeed;
        driver.ai->startRace();
    } else {
        controller->AIController = false;
        controller->_customInputs = driver.inputs;
    }
    controller->canControl = true;
    controller->handbrakeInput = 0;
}

bool ComputerDriver::drives(const platform::GameObject& car) {
    if (car.getComponent<vehicle::ScriptedDriver>()) return true;
    auto* ai = car.getComponent<vehicle::Trelk_AICarController>();
    return ai && ai->enabled();
}
