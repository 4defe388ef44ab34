#pragma once
// The player's side of the game played unattended (--autoplay), for soak runs, benchmarks
// and demos. In the race it taps to start, picks the control mode, answers the tutorial's
// hints, lets a computer driver drive the player's car from the start signal, presses Next
// on the result and leaves the repair dialog without repairing. Elsewhere it does nothing,
// so a first launch ends in the menu after the demo race.
#include <cstdint>

#include "platform/component.h"

class Demogameplay;
class Gamemanager;

namespace app {

class Autoplay : public platform::Component {
public:
    void update() override;

    // Puts an autoplay object into the engine's scene, kept across scene loads.
    static Autoplay& attach(platform::Engine& engine);

private:
    void playRace();
    void useNos();
    Demogameplay* demoTutorial(const Gamemanager& manager);
    uint64_t seatedCar_ = 0;  // the player's car it handed to a computer driver
    double nextAction_ = 0;   // real seconds: it acts at most this often, like a player
    uint64_t tutorialRace_ = 0;   // the race (its central object) whose tutorial was looked up
    Demogameplay* tutorial_ = nullptr;
};

}  // namespace app
