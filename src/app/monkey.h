#pragma once
// gridline --headless --monkey SECONDS --seed N: a seeded random player. It presses shown,
// interactable widgets and keys, waits, moves the device clock, answers adverts and
// purchases, and races with the autoplay driver, for SECONDS of wall time. After every
// action it checks the player's record (monkey_checks.h). A failure prints the seed and
// every action as a script; `--monkey-replay FILE` plays that script back with the same
// checks, the same clock and the same seed.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace app {

struct MonkeyOptions {
    double seconds = 60;                    // wall-clock seconds of play
    uint64_t seed = 1;
    std::optional<std::string> dataDir;     // a fresh temporary one when empty
    std::optional<std::string> assetsDir;
    std::optional<std::string> replay;      // a script of actions instead of random ones
    std::optional<long> maxActions;         // stop after this many actions (a run that does not
                                            // depend on the machine's speed)
};

int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
