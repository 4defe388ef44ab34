#pragma once
// The computer driver: drives its car along the level's route. Every physics step, once the
// race has started: it steers towards the route's current waypoint with the help of a
// path-finding agent ("Navigator", at the front axle), swerves from walls seen by six rays
// (cast every `glanceSeconds`, not at every step), sets throttle and brake from its speed,
// steering and the brake zone it is in, advances to the next waypoint when close enough, and
// backs up when stuck. Its decisions go into the car controller's inputs.
//
// Until the race's start signal (RaceStartSignal) it holds its car with the handbrake; on the
// car tagged "Player" (the hand-over at the end of a race) it drives at once.
#include <cstdint>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"
#include "vehicle/ai_corner_plan.h"
#include "vehicle/track_layers.h"

namespace platform {
class NavMeshAgent;
class NavigationService;
class PhysicsService;
class Rigidbody;
}  // namespace platform

namespace vehicle {

class Trelk_AIWaypointsContainer;
class Trelk_CarControllerV3;

class Trelk_AICarController : public platform::Component {
public:
    Trelk_CarControllerV3* carController = nullptr;
    platform::Rigidbody* rigid = nullptr;
    Trelk_AIWaypointsContainer* waypointsContainer = nullptr;
    int currentWaypoint = 0;
    uint32_t obstacleLayers = kObstacleLayers;  // walls and cars, not the ground
    int wideRayLength = 20;
    int tightRayLength = 20;
    int sideRayLength = 3;
    float rayInput = 0.0f;
    bool raycasting = false;
    float resetTime = 0.0f;
    float steerInput = 0.0f;
    float gasInput = 0.0f;
    float brakeInput = 0.0f;
    bool limitSpeed = false;
    float maximumSpeed = 60.0f;
    bool smoothedSteer = true;
    float maximumSpeedInBrakeZone = 0.0f;
    bool inBrakeZone = false;
    int lap = 0;
    int totalWaypointPassed = 0;
    int nextWaypointPassRadius = 40;
    bool ignoreWaypointNow = false;
    platform::NavMeshAgent* navigator = nullptr;
    platform::GameObject* navigatorObject = nullptr;
    bool _startRace = false;

    // Planned from the car it drives (ai_corner_plan.h), on the first driving step: what the
    // car holds in a bend and sheds under the brake, and the share of it the driver uses
    // (the settings' "aiCornerGrip" and "aiBraking").
    CarHandling handling;
    DriverMargins margins;
    // km/h: the fastest it may go now and still make every corner ahead (infinite: none).
    float plannedSpeedLimit = CornerPlan::kNoLimit;
    // km/h: its own speed through the brake zone it is in (0: the zone's target speed).
    float ownZoneSpeed = 0.0f;

    // Leaves the class-wide start signal, also when the engine goes without destroy steps.
    ~Trelk_AICarController() override;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;
    void onDestroy() override;
    void onTriggerEnter(const platform::TriggerEvent& e) override;
    void onTriggerExit(const platform::TriggerEvent& e) override;

    // The race's start: `_startRace` on, the handbrake off.
    void startRace();

    // The parts of one driving step, in their order (public for tests).
    void navigation();
    void rays();
    void torqueCommands();
    void stuckRecovery();

    // How often the driver looks along its rays, s: at this interval whatever the physics step
    // (at 0.01 s, every other step); between glances it steers by what it last saw.
    float glanceSeconds = 0.02f;

    // Where the rays start, above the car's origin: the middle of the body, so a road
    // rising ahead is not taken for a wall.
    static constexpr float kRayHeight = 0.5f;
    // Stuck recovery: a car that backs up and is still this close (m) to where it got stuck
    // tries the other way round next time.
    static constexpr float kStillStuckDistance = 4.0f;
    // Above the planned limit the brake goes on fully this far over it (a share of the limit).
    static constexpr float kOverLimitBand = 0.05f;
    // The steering the recovery adds while it backs up after a failed attempt (-1, 0, 1).
    float recoverySteer() const { return recoverySteer_; }

private:
    void hold(const char* why);
    bool navigationReady();
    float castRay(float degrees, float length, float weight) const;

    void planCorners();

    CornerPlan plan_;
    platform::PhysicsService* physics_ = nullptr;
    platform::NavigationService* navigation_ = nullptr;
    platform::Event<>::Id startSubscription_ = 0;
    bool holding_ = false;          // the error that holds the car was logged
    bool backingUp_ = false;        // the stuck recovery is backing up
    platform::Vec3 stuckAt_{0.0f};  // where it got stuck
    float recoverySteer_ = 0.0f;    // full lock one way for the next attempt, after a failed one
    float reverseSteerSum_ = 0.0f;  // the steering of the attempt under way
    int stepsToGlance_ = 0;         // physics steps until it looks along its rays again
};

}  // namespace vehicle
