#pragma once
// The exact amounts the monkey holds the wallet to, read from the game's data: a race's
// reward (the level record's win score over the place), a car's price (the catalogue's,
// less the player's VIP percentage), a diamond pack's size (as the store lists it) and the
// gift offers' prices (named by their product ids). Where one of these happened in an
// action, gold and diamonds must change by exactly its amount, and by nothing else.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/monkey_checks.h"

namespace app {

struct MonkeyLedger {
    struct CarPrice {
        int gold = 0;
        int diamonds = 0;
        bool calendarPrize = false;  // won on a calendar day, never sold
    };
    std::vector<int> winScores;      // by level record
    std::vector<CarPrice> cars;      // by car index
    std::map<std::string, int> packs;  // product id -> diamonds

    // Reads the data under `assetsDir`; nothing (with `error`) when a file is unusable.
    static std::optional<MonkeyLedger> load(const std::string& assetsDir, std::string& error);
};

// What happened in one action that has an exact amount.
struct PricedEvents {
    std::optional<int> decidedPlace;     // a race was decided in it, with the player's place
    int levelRecord = 0;                 // the record that race ran on
    std::optional<std::string> packConfirmed;  // the pack the action confirmed (its grant, if a
                                               // shop is there, lands within the action)
    int carBuyVipPercent = 0;            // "Car Buy VIP" before the action
};

// How many actions were held to an exact amount, by kind, for the monkey's summary.
struct ExactChecks {
    int raceRewards = 0, carsBought = 0, packs = 0;
};

// Why the wallet's change does not match the exact amounts of what happened, or nothing
// (also when nothing with an exact amount happened). Counts the checks made in `done`.
std::optional<std::string> checkExactAmounts(const MonkeyLedger& ledger, const RecordSnapshot& before,
                                             const RecordSnapshot& after, const PricedEvents& events,
                                             ExactChecks* done = nullptr);

// A price less a VIP percentage, as the shop works it out: in single precision, the
// discount cut toward zero.
int vipPrice(int price, int percent);

}  // namespace app
