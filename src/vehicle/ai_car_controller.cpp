// The computer driver's life: load, start gating, the per-frame navigator placement, brake
// zones and the order of its physics step. How it drives is in ai_driving.cpp.
#include "vehicle/ai_car_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "vehicle/ai_route.h"
#include "vehicle/race_start_signal.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

void Trelk_AICarController::fields(platform::FieldVisitor& v) {
    v.field("currentWaypoint", currentWaypoint);
    // The mask is unsigned but is visited as an int, so it passes through a copy that is written
    // back afterwards; without that, a value set by the visitor would be lost.
    int layers = int(obstacleLayers);
    v.field("obstacleLayers", layers);
    obstacleLayers = uint32_t(layers);
    v.field("wideRayLength", wideRayLength);
    v.field("tightRayLength", tightRayLength);
    v.field("sideRayLength", sideRayLength);
    v.field("limitSpeed", limitSpeed);
    v.field("maximumSpeed", maximumSpeed);
    v.field("smoothedSteer", smoothedSteer);
    v.field("nextWaypointPassRadius", nextWaypointPassRadius);
}

void Trelk_AICarController::load() {
    carController = gameObject().getComponent<Trelk_CarControllerV3>();
    if (!carController) {
        platform::log::error("Trelk_AICarController on '" + gameObject().name() + "': the car has no Trelk_CarControllerV3; it does not drive");
        // Leaves before anything is subscribed or created, so carController and navigatorObject
        // stay unset and the other methods must test for them.
        setEnabled(false);
        return;
    }
    rigid = gameObject().getComponent<platform::Rigidbody>();
    physics_ = &engine().service<platform::PhysicsService>();
    navigation_ = &engine().service<platform::NavigationService>();
    carController->AIController = true;
    waypointsContainer = scene().findComponent<Trelk_AIWaypointsContainer>();
    // The callback captures this, so the subscription must be removed before the object goes; the
    // id is kept for onDestroy.
    startSubscription_ = RaceStartSignal::event().add([this] { startRace(); });
    // The handbrake holds the car on the grid until startRace releases it.
    carController->handbrakeInput = 1.0f;

    // The agent lives on a child object, which update can move within the car's frame without
    // moving the car.
    navigatorObject = &scene().createObject("Navigator", &transform());
    navigatorObject->transform().setLocalPosition(platform::Vec3(0.0f));
    navigator = &navigatorObject->addComponent<platform::NavMeshAgent>();
    navigator->radius = 1.0f;
    navigator->speed = 1.0f;
    navigator->height = 1.0f;
    navigator->avoidancePriority = 99;
}

// Before load has run carController is null, so an enable that early starts nothing.
void Trelk_AICarController::onEnable() {
    // The hand-over of the player's car at the end of a race: it drives at once.
    if (carController && gameObject().tag() == "Player") startRace();
}

// onDestroy may already have run by now; the id it sets to zero makes the second call do nothing.
Trelk_AICarController::~Trelk_AICarController() { onDestroy(); }

void Trelk_AICarController::onDestroy() {
    if (startSubscription_) RaceStartSignal::event().remove(startSubscription_);
    startSubscription_ = 0;
}

// Reached from the start signal or from onEnable; calling it twice does no harm.
void Trelk_AICarController::startRace() {
    _startRace = true;
    if (carController) carController->handbrakeInput = 0.0f;
}

void Trelk_AICarController::update() {
    // On the car's centre line at the front axle.
    if (!navigatorObject || !carController || !carController->FrontLeftWheelCollider) return;
    // The wheel's world position becomes car-local and its x is dropped: a wheel at (-0.8, 0.3,
    // 1.4) puts the navigator at (0, 0.3, 1.4).
    const platform::Vec3 wheel = transform().inverseTransformPoint(carController->FrontLeftWheelCollider->transform().position());
    navigatorObject->transform().setLocalPosition(platform::Vec3(0.0f, wheel.y, wheel.z));
}

void Trelk_AICarController::fixedUpdate() {
    if (!carController || !carController->canControl || !_startRace) return;
    navigation();
    // Tested after navigation, so a change made there to either condition already stops this step.
    if (!enabled() || holding_) return;
    if (--stepsToGlance_ <= 0) {
        rays();
        const double dt = engine().time().stepDelta();
        // Turns the glance interval into whole steps: 0.1 s at 0.02 s a step casts rays on every
        // fifth step, while torque and recovery run on each. The minimum is one step, and a zero
        // step time never reaches the division.
        stepsToGlance_ = dt > 0.0 ? std::max(1, int(std::lround(glanceSeconds / dt))) : 1;
    }
    torqueCommands();
    stuckRecovery();
}

void Trelk_AICarController::onTriggerEnter(const platform::TriggerEvent& e) {
    if (!e.other) return;
    if (auto* zone = e.other->getComponent<Trelk_AIBrakeZone>()) {
        inBrakeZone = true;
        maximumSpeedInBrakeZone = zone->targetSpeed;
        // A zone with a radius also gets a speed worked out from this car's handling and margins,
        // which planCorners fills in; a radius of zero leaves it at 0.
        ownZoneSpeed = zone->radius > 0.0f ? CornerPlan::cornerSpeedKmh(zone->radius, handling, margins) : 0.0f;
    }
}

void Trelk_AICarController::onTriggerExit(const platform::TriggerEvent& e) {
    if (!e.other || !e.other->getComponent<Trelk_AIBrakeZone>()) return;
    inBrakeZone = false;
    maximumSpeedInBrakeZone = 0.0f;
    ownZoneSpeed = 0.0f;
}

// Dereferences both the car controller and the waypoint container, so it may only be called once
// both have been found.
void Trelk_AICarController::planCorners() {
    handling = handlingOf(*carController);
    const Trelk_Settings& settings = Trelk_Settings::Instance(engine());
    margins.cornerGrip = settings.aiCornerGrip;
    margins.braking = settings.aiBraking;
    plan_.build(*waypointsContainer, scene().findComponents<Trelk_AIBrakeZone>());
}

}  // namespace vehicle
