// How the computer driver drives, one physics step: navigation (steering, brake, throttle,
// waypoints), the obstacle rays, the commands into the car controller and the stuck recovery.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/transform.h"
#include "vehicle/ai_car_controller.h"
#include "vehicle/ai_route.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

namespace {
// A ray hit on a face tilted less than this from level is road, not an obstacle.
constexpr float kDrivableNormalY = 0.7f;
}  // namespace

void Trelk_AICarController::hold(const char* why) {
    carController->gasInput = 0.0f;
    carController->brakeInput = 0.0f;
    carController->steerInput = 0.0f;
    carController->handbrakeInput = 1.0f;
    if (holding_) return;
    holding_ = true;
    platform::log::error(std::string(why) + " (computer driver of '" + gameObject().name() + "'; the car is held)");
}

bool Trelk_AICarController::navigationReady() {
    if (navigation_->mesh()) {
        if (holding_) {
            // The surface came after all: drive on.
            holding_ = false;
            carController->handbrakeInput = 0.0f;
        }
        return true;
    }
    hold("No navigation mesh: the level has no NavMeshSurface the car can drive on");
    return false;
}

void Trelk_AICarController::navigation() {
    if (!waypointsContainer) {
        hold("Waypoints Container Couldn't Found!");
        setEnabled(false);
        return;
    }
    const int count = waypointsContainer->count();
    if (count == 0) {
        hold("Waypoints Container Doesn't Have Any Waypoints!");
        setEnabled(false);
        return;
    }
    if (!navigationReady()) return;
    if (!plan_.built()) planCorners();

    const platform::Transform& car = transform();
    currentWaypoint = std::clamp(currentWaypoint, 0, count - 1);
    const platform::Vec3 waypoint = waypointsContainer->position(currentWaypoint);
    const platform::Vec3 target(waypoint.x, car.position().y, waypoint.z);
    const platform::Vec3 t = car.inverseTransformPoint(target);

    const platform::Vec3 wanted = car.inverseTransformDirection(navigator->desiredVelocity());
    float s = std::clamp(wanted.x * 1.5f, -1.0f, 1.0f);
    // The way on lies behind the car (turned round by a spin or a recovery): full lock
    // towards it, or it would drive on the wrong way with the wheel nearly straight.
    if (wanted.z < -0.1f * glm::length(wanted)) s = wanted.x >= 0.0f ? 1.0f : -1.0f;
    navigator->setDestination(waypoint);

    const float speed = carController->speed;
    if (carController->direction == 1) {
        steerInput = std::clamp(ignoreWaypointNow ? rayInput : s + rayInput, -1.0f, 1.0f);
    } else {
        steerInput = recoverySteer_ != 0.0f ? recoverySteer_ : std::clamp(-s - rayInput, -1.0f, 1.0f);
        reverseSteerSum_ += steerInput;
    }

    // The fastest this car may go now, for the corners ahead; in a zone the car's own speed
    // for it (a zone without a radius keeps its target speed).
    plannedSpeedLimit = plan_.speedLimit(car.position(), car.forward(), currentWaypoint, speed, handling, margins);
    float zoneTarget = maximumSpeedInBrakeZone;
    if (ownZoneSpeed > 0.0f) zoneTarget = std::isfinite(plannedSpeedLimit) ? plannedSpeedLimit : ownZoneSpeed;
    // A zone target of 0 means stop: the divisions are kept finite.
    const float zoneSpeed = std::max(zoneTarget, 1e-3f);
    if (inBrakeZone) brakeInput = lerp01(0.0f, 1.0f, (speed - zoneSpeed) / zoneSpeed);
    else brakeInput = speed < 25.0f ? 0.0f : lerp01(0.0f, 0.25f, std::abs(steerInput));
    const bool overLimit = speed > plannedSpeedLimit;
    if (overLimit) brakeInput = std::max(brakeInput, clamp01((speed - plannedSpeedLimit) / (kOverLimitBand * plannedSpeedLimit)));

    if (carController->changingGear || overLimit) gasInput = 0.0f;
    else if (inBrakeZone) gasInput = lerp01(1.0f, 0.0f, speed / zoneSpeed);
    else if (speed < 10.0f) gasInput = 1.0f;
    else gasInput = std::clamp(1.0f - (std::abs(s) / 5.0f - std::abs(rayInput) / 5.0f), 0.5f, 1.0f);

    if (glm::length(t) < float(nextWaypointPassRadius)) {
        ++currentWaypoint;
        ++totalWaypointPassed;
        if (currentWaypoint >= count) {
            currentWaypoint = 0;
            ++lap;
        }
    }
}

float Trelk_AICarController::castRay(float degrees, float length, float weight) const {
    if (length <= 0.0f || !physics_) return 0.0f;
    const platform::Transform& car = transform();
    const platform::Vec3 up = car.up();
    const platform::Vec3 direction = glm::angleAxis(glm::radians(degrees), up) * car.forward();
    const platform::Vec3 origin = car.position() + up * kRayHeight;
    // Everything on the layers but this car's own colliders: walls and the other cars.
    const auto hit = physics_->shortRaycast(origin, direction, length, obstacleLayers, rigid);
    if (!hit || glm::dot(hit->normal, up) > kDrivableNormalY) return 0.0f;
    return lerp01(weight, 0.0f, hit->distance / length);
}

void Trelk_AICarController::rays() {
    struct Ray {
        float degrees;
        int length;
        float weight;
    };
    const Ray table[] = {
        {25.0f, wideRayLength, -0.5f}, {-25.0f, wideRayLength, 0.5f},  // wide right, wide left
        {7.0f, tightRayLength, -1.0f}, {-7.0f, tightRayLength, 1.0f},  // tight right, tight left
        {90.0f, sideRayLength, -1.0f}, {-90.0f, sideRayLength, 1.0f},  // side right, side left
    };
    float sum = 0.0f;
    raycasting = false;
    for (const Ray& ray : table) {
        const float contribution = castRay(ray.degrees, float(ray.length), ray.weight);
        if (contribution != 0.0f) raycasting = true;
        sum += contribution;
    }
    rayInput = raycasting ? sum : 0.0f;
    ignoreWaypointNow = raycasting && std::abs(rayInput) > 0.5f;
}

void Trelk_AICarController::torqueCommands() {
    const float speed = carController->speed;
    if (carController->direction == 1) {
        float throttle = gasInput;
        if (limitSpeed) throttle *= maximumSpeed > 0.0f ? lerp01(10.0f, 0.0f, speed / maximumSpeed) : 0.0f;
        carController->gasInput = std::clamp(throttle, 0.0f, 1.0f);
        carController->brakeInput = brakeInput;
    } else {
        carController->gasInput = 0.0f;
        carController->brakeInput = gasInput;
    }
    const float dt = float(engine().time().stepDelta());
    carController->steerInput = smoothedSteer ? carController->steerInput + (steerInput - carController->steerInput) * clamp01(dt * 20.0f)
                                              : steerInput;
}

void Trelk_AICarController::stuckRecovery() {
    const float dt = float(engine().time().stepDelta());
    const float speed = carController->speed;
    // Once it backs up, the clock runs on until the recovery ends, so it always ends by 6 s.
    if ((speed <= 5.0f && carController->localForwardVelocity() < 1.0f) || backingUp_) resetTime += dt;
    if (resetTime >= 4.0f) {
        if (!backingUp_) {
            backingUp_ = true;
            stuckAt_ = transform().position();
            reverseSteerSum_ = 0.0f;
        }
        carController->direction = -1;
    }
    // Well away from where it was stuck, a later stop starts afresh.
    if (!backingUp_ && recoverySteer_ != 0.0f && glm::distance(transform().position(), stuckAt_) > 3.0f * kStillStuckDistance)
        recoverySteer_ = 0.0f;
    if (resetTime < 6.0f && speed < 25.0f) return;
    if (backingUp_) {
        // Still where it got stuck: the next attempt turns the wheel the other way.
        const bool stillStuck = glm::distance(transform().position(), stuckAt_) < kStillStuckDistance;
        if (!stillStuck) recoverySteer_ = 0.0f;
        else if (recoverySteer_ != 0.0f) recoverySteer_ = -recoverySteer_;
        else recoverySteer_ = reverseSteerSum_ > 0.0f ? -1.0f : 1.0f;
        backingUp_ = false;
    }
    carController->direction = 1;
    resetTime = 0.0f;
}

}  // namespace vehicle
