// The exact amounts the random player holds the wallet to, from the shipped data: a race's
// reward, a car's price at the player's VIP percentage, a pack's size.
#include <gtest/gtest.h>

#include "app/game.h"
#include "app/monkey_ledger.h"

namespace {

using app::PricedEvents;
using app::RecordSnapshot;

struct ExactCase {
    const char* what;
    RecordSnapshot after;
    PricedEvents events;
    const char* fault;  // a part of the message, or nullptr when the change is right
};

TEST(MonkeyLedger, TheWalletMovesByExactlyTheDataAmountOfWhatHappened) {
    std::string error;
    auto ledger = app::MonkeyLedger::load(app::GameOptions{}.assetsDir, error);
    ASSERT_TRUE(ledger) << error;
    // From the shipped data: record 2 pays 1000 to the winner; car 4 costs 8000 gold, car 9
    // 24000 gold or 250 diamonds; the 100-diamond pack.
    ASSERT_EQ(ledger->winScores.at(2), 1000);
    ASSERT_EQ(ledger->cars.at(4).gold, 8000);
    ASSERT_EQ(ledger->packs.at("Diamonds100"), 100);

    const RecordSnapshot before{.gold = 50000, .diamonds = 500, .ownedCars = {0}};
    const ExactCase cases[] = {
        {"the winner's reward", {51000, 500, {0}}, {.decidedPlace = 1, .levelRecord = 2}, nullptr},
        {"third place, cut toward zero", {50333, 500, {0}}, {.decidedPlace = 3, .levelRecord = 2}, nullptr},
        {"a reward one short", {50999, 500, {0}}, {.decidedPlace = 1, .levelRecord = 2}, "race reward on record 2"},
        {"a reward with diamonds on top", {51000, 501, {0}}, {.decidedPlace = 1, .levelRecord = 2}, "wanted gold +1000"},
        {"car 4 at full price", {42000, 500, {0, 4}}, {}, nullptr},
        {"car 4 at 15 % off", {43200, 500, {0, 4}}, {.carBuyVipPercent = 15}, nullptr},
        {"car 4 at full price despite VIP", {42000, 500, {0, 4}}, {.carBuyVipPercent = 15}, "car 4 bought"},
        {"car 9 for diamonds", {50000, 250, {0, 9}}, {}, nullptr},
        {"car 9 for both", {26000, 250, {0, 9}}, {}, "car 9 bought"},
        {"the second offer's three cars", {50000, -500, {0, 14, 15, 16}}, {}, nullptr},
        {"three cars for less", {50000, 0, {0, 14, 15, 16}}, {}, "given together"},
        {"a pack granted", {50000, 600, {0}}, {.packConfirmed = "Diamonds100"}, nullptr},
        {"a pack kept for later", {50000, 500, {0}}, {.packConfirmed = "Diamonds100"}, nullptr},
        {"a pack granted twice", {50000, 700, {0}}, {.packConfirmed = "Diamonds100"}, "Diamonds100 confirmed"},
        {"nothing priced happened", {49000, 480, {0}}, {}, nullptr},
    };
    for (const auto& c : cases) {
        auto fault = app::checkExactAmounts(*ledger, before, c.after, c.events);
        if (!c.fault) {
            EXPECT_FALSE(fault) << c.what << ": " << fault.value_or("");
        } else {
            ASSERT_TRUE(fault) << c.what;
            EXPECT_NE(fault->find(c.fault), std::string::npos) << c.what << ": " << *fault;
        }
    }
}

TEST(MonkeyLedger, VipPricesAreCutTowardZeroInSinglePrecision) {
    EXPECT_EQ(app::vipPrice(2500, 15), 2125);
    EXPECT_EQ(app::vipPrice(999, 15), 850);
    EXPECT_EQ(app::vipPrice(8000, 0), 8000);
}

TEST(MonkeyLedger, UnreadableDataIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(app::MonkeyLedger::load("/nonexistent-gridline-assets", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
