#pragma once
// The monkey player's next move, as a script line: a press on one of the widgets the
// player can use now, a key, a wait, a move of the device clock, an advert or purchase
// answer. Drawn from a seeded generator, so a seed gives the same moves on the same game.
#include <cstdint>
#include <random>
#include <string>

#include "app/monkey_checks.h"
#include "platform/engine.h"

namespace app {

struct MonkeyAction {
    MonkeyActionKind kind;
    std::string line;  // the script line that does it
};

class MonkeyMoves {
public:
    explicit MonkeyMoves(uint64_t seed) : random_(seed) {}
    MonkeyAction next(platform::Engine& engine);

private:
    uint64_t below(uint64_t n) { return random_() % n; }
    std::optional<MonkeyAction> pressSomething(platform::Engine& engine);
    std::mt19937_64 random_;
};

// The kind of action a script line is, for the checks when a list is replayed.
MonkeyActionKind actionKindOf(const std::string& line);

}  // namespace app
