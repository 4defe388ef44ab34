#pragma once
// Putting a race car under a computer driver: the opponents from their creation (held at
// the start until the start signal), the player's car once the race is decided, and the
// player's car from the start when the race plays itself (--autoplay).
//
// The driver is the computer driver (`vehicle::Trelk_AICarController`) on a level's route,
// or the scripted driver on a test track's line (the practice levels). A level with neither
// gets no driver: the car stays where it is, with a log line. Held cars wait for
// `releaseAll`, which the race calls with its start signal.
namespace platform {
class GameObject;
class Scene;
}  // namespace platform

class ComputerDriver {
public:
    // What the driver does once the race is decided.
    struct AfterDecision {
        int routeWaypoint = 3;   // where on its route it carries on
        bool limitSpeed = true;  // keeps to the speeds of the route
        bool stop = false;       // comes to a stop (elimination races)
    };

    // A driver for `car` with a top speed of `maxSpeed` km/h (0: the car's own), holding the
    // car until `releaseAll`. False when the level has no driving line.
    static bool attachHeld(platform::GameObject& car, float maxSpeed);
    // The start signal: every held car may go.
    static void releaseAll(platform::Scene& scene);
    // The car drives on by itself (or stops) after the decision.
    static void takeOver(platform::GameObject& car, const AfterDecision& after);
    // Whether a computer drives the car.
    static bool drives(const platform::GameObject& car);
};
