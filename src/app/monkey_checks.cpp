/*
 * Reads gold, diamonds and owned cars from the player's store and judges whether the change
 * between two such snapshots is allowed. The first broken rule is returned as text, with gold
 * tested before diamonds and both before cars. How large a change is does not matter here, only
 * its direction and what could have caused it.
 */
#include "app/monkey_checks.h"

#include "garage/shop_manager.h"

namespace app {
namespace {

bool isPlayerInput(MonkeyActionKind kind) { return kind == MonkeyActionKind::Press || kind == MonkeyActionKind::Key; }

bool mayEarn(MonkeyActionKind kind) {
    return isPlayerInput(kind) || kind == MonkeyActionKind::Advert || kind == MonkeyActionKind::Purchase;
}

std::optional<std::string> checkBalance(const char* what, int before, int after, const ActionContext& c) {
    if (after < 0) return std::string(what) + " is below 0: " + std::to_string(before) + " -> " + std::to_string(after);
    // After a press, a wait that takes gold from 500 to 300 passes; after another wait the same
    // fall is reported.
    if (after < before && !isPlayerInput(c.kind) && !(c.previous && isPlayerInput(*c.previous)))
        return std::string(what) + " fell without a press or key: " + std::to_string(before) + " -> " + std::to_string(after);
    if (after > before && !mayEarn(c.kind) && !(c.previous && mayEarn(*c.previous)) && !c.advertPlayed && !c.inRace)
        return std::string(what) + " rose with nothing that earns it: " + std::to_string(before) + " -> " +
               std::to_string(after);
    return std::nullopt;
}

}  // namespace

RecordSnapshot RecordSnapshot::read(const platform::Prefs& prefs) {
    RecordSnapshot s;
    s.gold = ShopManager::getGoldAmmount(prefs);
    s.diamonds = ShopManager::getDiamondAmmount(prefs);
    for (int car = 0; car < kMonkeyCarSlots; ++car) {
        const std::string key = "CarP#" + std::to_string(car);
        // The kind is tested first, so a key that holds something other than an integer counts as
        // not owned.
        if (prefs.kindOf(key) == platform::PrefKind::Int && prefs.getInt(key, 0) != 0) s.ownedCars.insert(car);
    }
    return s;
}

std::optional<std::string> checkRecord(const RecordSnapshot& before, const RecordSnapshot& after,
                                       const ActionContext& context) {
    if (auto broken = checkBalance("gold", before.gold, after.gold, context)) return broken;
    if (auto broken = checkBalance("diamonds", before.diamonds, after.diamonds, context)) return broken;
    for (int car : before.ownedCars)
        if (!after.ownedCars.count(car)) return "car " + std::to_string(car) + " was owned and is not any more";
    return std::nullopt;
}

}  // namespace app
