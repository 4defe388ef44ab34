#pragma once
// The race's start, as the car side sees it. The race's central object (`Gamemanager`,
// src/race) cannot be included by the vehicle library, so it raises this class-wide signal
// in the same moment as its own start event `_startGame`; the computer drivers subscribe to
// it when they load and leave it when they go. A race runner without a `Gamemanager` (the
// headless race) raises it itself.
#include "platform/event.h"

namespace vehicle {

class RaceStartSignal {
public:
    // Every subscriber, in subscription order, in this very call.
    static void raise() { event().raise(); }
    static platform::Event<>& event() {
        static platform::Event<> startGame;
        return startGame;
    }
};

}  // namespace vehicle
