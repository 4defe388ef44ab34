/*
 * Loads win scores, car prices and pack sizes from the game's own data and compares them with the
 * change one action made to the balances. checkExactAmounts looks for a decided race, then new
 * cars, then a confirmed pack, and the first that applies settles the answer. An action with none
 * of these, or one the data gives no amount for, passes without being counted.
 */
#include "app/monkey_ledger.h"

#include <cmath>
#include <cstdlib>

#include "platform/resources.h"

namespace app {
namespace {

struct Change {
    int gold = 0;
    int diamonds = 0;
    bool operator==(const Change&) const = default;
};

std::string text(const Change& c) {
    auto signedText = [](int v) { return (v > 0 ? "+" : "") + std::to_string(v); };
    return "gold " + signedText(c.gold) + ", diamonds " + signedText(c.diamonds);
}

// Gold and diamonds must both match the same entry; a mix of two allowed entries fails.
std::optional<std::string> mismatch(const std::string& what, const Change& found, const std::vector<Change>& allowed) {
    for (const Change& c : allowed)
        if (c == found) return std::nullopt;
    std::string wanted;
    for (const Change& c : allowed) wanted += (wanted.empty() ? "" : " or ") + text(c);
    return what + ": " + text(found) + ", wanted " + wanted;
}

// A pack's size as the store shows it: the number its title begins with ("50 Diamonds").
std::optional<int> leadingNumber(const std::string& title) {
    // "50 Diamonds" gives 50. A title with no number in front leaves `end` at the start and gives
    // nullopt, as does a number of 0 or less.
    char* end = nullptr;
    const long n = std::strtol(title.c_str(), &end, 10);
    if (end == title.c_str() || n <= 0) return std::nullopt;
    return int(n);
}

}  // namespace

// The discount is cut to a whole number before it is subtracted, so fractions go against the
// buyer: 999 at 10 percent takes off 99, not 99.9, and costs 900.
int vipPrice(int price, int percent) {
    const float discount = float(percent) / 100.0f * float(price);
    return price - int(std::trunc(discount));
}

std::optional<MonkeyLedger> MonkeyLedger::load(const std::string& assetsDir, std::string& error) {
    MonkeyLedger ledger;
    // A missing field or a wrong type throws inside this block. It becomes an error text and
    // nullopt, so a half-filled ledger is never returned.
    try {
        auto levels = platform::readJsonFile(assetsDir + "/race/levels.json");
        auto cars = platform::readJsonFile(assetsDir + "/garage/cars.json");
        auto store = platform::readJsonFile(assetsDir + "/menu/store.json");
        if (!levels || !cars || !store) {
            error = "the level records, car catalogue or store list cannot be read";
            return std::nullopt;
        }
        // The position in this list is the record number that levelRecord later indexes, so the
        // order must be kept.
        for (const auto& record : levels->at("_localGameModesHandler")) ledger.winScores.push_back(record.at("_winScore").get<int>());
        for (const auto& car : cars->at("_cars")) {
            const size_t index = car.at("_carIndex").get<size_t>();
            // Cars are stored by their own index, not by file order, so the list grows to fit
            // whichever index comes next.
            if (ledger.cars.size() <= index) ledger.cars.resize(index + 1);
            ledger.cars[index] = {car.value("_carCoinPrice", 0), car.value("_carDiamondPrice", 0), car.value("_dailyPrize", false)};
        }
        // Products whose title does not begin with a number are left out, and confirming one is
        // then not checked.
        for (const auto& product : store->at("products"))
            if (auto size = leadingNumber(product.at("title").get<std::string>()))
                ledger.packs[product.at("sku").get<std::string>()] = *size;
    } catch (const std::exception& e) {
        error = std::string("unexpected data: ") + e.what();
        return std::nullopt;
    }
    return ledger;
}

std::optional<std::string> checkExactAmounts(const MonkeyLedger& ledger, const RecordSnapshot& before,
                                             const RecordSnapshot& after, const PricedEvents& events,
                                             ExactChecks* done) {
    // Lets the caller pass null for the counters without a test at each increment.
    ExactChecks ignored;
    ExactChecks& count = done ? *done : ignored;
    const Change found{after.gold - before.gold, after.diamonds - before.diamonds};

    if (events.decidedPlace && events.levelRecord >= 0 && size_t(events.levelRecord) < ledger.winScores.size()) {
        // Whole-number division: a win score of 500 in third place pays 166. The place must not be
        // 0.
        const int reward = ledger.winScores[size_t(events.levelRecord)] / *events.decidedPlace;
        ++count.raceRewards;
        return mismatch("race reward on record " + std::to_string(events.levelRecord) + " in place " +
                            std::to_string(*events.decidedPlace),
                        found, {{reward, 0}});
    }

    std::vector<int> bought;
    for (int car : after.ownedCars)
        if (!before.ownedCars.count(car)) bought.push_back(car);
    const auto priced = [&](int car) { return car >= 0 && size_t(car) < ledger.cars.size(); };
    if (bought.size() > 1) {
        // Only the second gift offer gives several cars at once.
        ++count.carsBought;
        return mismatch("cars " + std::to_string(bought.front()) + ".. given together", found, {{0, -1000}});
    }
    if (bought.size() == 1 && priced(bought[0]) && !ledger.cars[size_t(bought[0])].calendarPrize) {
        const auto& price = ledger.cars[size_t(bought[0])];
        // Each price above 0 is one way to pay. A car at 5000 gold or 100 diamonds with 20 percent
        // off accepts exactly -4000 gold or exactly -80 diamonds, never part of each.
        std::vector<Change> allowed;
        if (price.gold > 0) allowed.push_back({-vipPrice(price.gold, events.carBuyVipPercent), 0});
        if (price.diamonds > 0) allowed.push_back({0, -vipPrice(price.diamonds, events.carBuyVipPercent)});
        if (bought[0] == 10) allowed.push_back({0, -200});  // the first gift offer
        // The last of the second offer's three cars, when the player owned the other two.
        if (bought[0] == 14 || bought[0] == 15 || bought[0] == 16) allowed.push_back({0, -1000});
        if (allowed.empty()) return std::nullopt;  // a car the catalogue gives away: no sale
        ++count.carsBought;
        return mismatch("car " + std::to_string(bought[0]) + " bought", found, allowed);
    }

    if (events.packConfirmed) {
        // Granted at once in a shop, or kept (nothing yet) until a shop is there.
        auto pack = ledger.packs.find(*events.packConfirmed);
        // A pack without a known size cannot be judged, so it passes and is not counted.
        if (pack == ledger.packs.end()) return std::nullopt;
        ++count.packs;
        return mismatch(*events.packConfirmed + " confirmed", found, {{0, pack->second}, {0, 0}});
    }
    return std::nullopt;
}

}  // namespace app
