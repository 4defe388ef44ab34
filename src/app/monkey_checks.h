#pragma once
// What must hold after every action of the monkey player:
//   - gold and diamonds never fall below 0;
//   - they fall only with a press or key of the player (spending), or one action after it
//     (a confirm that lands on the next frame);
//   - they rise only with a press, key, advert or purchase answer (or one action after
//     it), while an advert plays, or in the race scene (the race reward);
//   - a car the player owns ("CarP#" not 0) stays owned;
//   - no error-level log line and no failed step.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace app {

enum class MonkeyActionKind { Press, Key, Wait, Clock, Advert, Purchase };

// The player's record the checks compare between actions.
struct RecordSnapshot {
    int gold = 0;
    int diamonds = 0;
    std::set<int> ownedCars;

    static RecordSnapshot read(const platform::Prefs& prefs);
};

// What the loop saw around one action, for the wallet rules.
struct ActionContext {
    MonkeyActionKind kind = MonkeyActionKind::Wait;
    std::optional<MonkeyActionKind> previous;  // the action before it, if any
    bool advertPlayed = false;                 // an advert was on screen before or after it
    bool inRace = false;                       // the race scene before or after it
};

// Why the record broke a rule between `before` and `after`, or nothing.
std::optional<std::string> checkRecord(const RecordSnapshot& before, const RecordSnapshot& after,
                                       const ActionContext& context);

// The highest car index the checks look at for ownership.
constexpr int kMonkeyCarSlots = 64;

}  // namespace app
