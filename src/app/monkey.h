#pragma once
// gridline --headless --monkey SECONDS --seed N: a seeded random player. It presses shown,
// interactable widgets and keys, moves the device clock, answers adverts and purchases, and
// waits, for SECONDS of game time, and after every action checks what must always hold:
// gold and diamonds never below 0, an owned car stays owned, no error-level log line.
// Its actions are script lines, so a failure prints the seed and a script that replays it.
#include <cstdint>
#include <ostream>

#include "platform/clock.h"
#include "platform/engine.h"

namespace app {

struct MonkeyOptions {
    double seconds = 60;
    uint64_t seed = 1;
};

// Returns 0 when every check held, 1 (after printing the seed and the actions) otherwise.
int runMonkey(platform::Engine& engine, platform::FakeClock& clock, const MonkeyOptions& options, std::ostream& out,
              std::ostream& err);

}  // namespace app
