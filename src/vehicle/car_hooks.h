#pragma once
// The points where the race logic plugs into a car's controller. Each is an interface a
// component on the car implements; the controller finds them on its own object when it
// loads and calls them from its steps, in this order:
//
//   every frame, while canControl and not AIController (and the settings' controller type
//   is Custom):                 CarInputSource::inputStep
//   every physics step, after the rev limiter and before steering, while useNOS:
//                               CarNosHooks::nosStep
//   end of every physics step, the player's car only:
//                               CarEndOfStepHook::playerEndProcessing
//                               (other cars get the angular velocity limit 8 instead)
//   entering a trigger volume:  "Check Point" (other than the last one reported)
//                               -> CarTrackHooks::OnWaypointTrigger
//                               "Blue NoS" -> CarNosHooks::playBlueNoSSound
//                               "Gold NoS" -> CarNosHooks::playGoldNoSSound
//   touching a "Border" at a speed of at most 10 km/h, every physics step of the contact:
//                               CarTrackHooks::respwan
#include "platform/game_object.h"

namespace vehicle {

class Trelk_CarControllerV3;

// The car's driving inputs: copies throttle, steering and handbrake into the controller.
class CarInputSource {
public:
    virtual ~CarInputSource() = default;
    virtual void inputStep(Trelk_CarControllerV3& controller) = 0;
};

// The car's NOS system.
class CarNosHooks {
public:
    virtual ~CarNosHooks() = default;
    virtual void nosStep(Trelk_CarControllerV3& controller) = 0;
    virtual void playBlueNoSSound(platform::GameObject& pickup) = 0;
    virtual void playGoldNoSSound(platform::GameObject& pickup) = 0;
    // Boosting on or off (the handbrake ends it).
    virtual void setNosUsed(bool used) = 0;
};

// The car's progress along the track.
class CarTrackHooks {
public:
    virtual ~CarTrackHooks() = default;
    virtual void OnWaypointTrigger(platform::GameObject& waypoint) = 0;
    virtual void respwan() = 0;
};

// Work at the end of the player's car's physics step (the drift assist).
class CarEndOfStepHook {
public:
    virtual ~CarEndOfStepHook() = default;
    virtual void playerEndProcessing(Trelk_CarControllerV3& controller) = 0;
};

}  // namespace vehicle
