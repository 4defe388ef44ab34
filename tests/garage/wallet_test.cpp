// The wallet: balances with their read defaults, the balance texts, the VIP discount, the
// diamond-for-gold deals and the shop tabs.
#include <gtest/gtest.h>

#include "garage/vip_discount.h"
#include "garage_world.h"
#include "platform/ui/image.h"

namespace {

using garage_test::GarageWorld;

// Checks the money side of the garage: the rounding of discounted prices, the balances with their
// defaults of 250 gold and 1 diamond, the diamond-for-gold deals and the shop's tabs. Balances
// live in the prefs and the texts are copies of them, which the shop's instance calls refresh and
// the class-wide ones leave alone. Tests therefore check the record and the text separately.
TEST(VipDiscount, CutsTheDiscountTowardZeroInSinglePrecision) {
    struct Case { float price; int percent; int expected; };
    const Case cases[] = {
        {2500, 15, 2125},  // 375 exactly
        {999, 15, 850},    // 149.85 -> 149: never more than the exact percentage
        {10000, 20, 8000},
        {500, 10, 450},
        {1500, 10, 1350},
        {20, 25, 15},
        {7, 0, 7},
        {0, 50, 0},
        {1, 99, 1},        // 0.99 off is nothing
    };
    for (auto c : cases)
        EXPECT_EQ(garage::discountedPrice(c.price, c.percent), c.expected) << c.price << " at " << c.percent << "%";
}

TEST(Wallet, AFreshStoreReads250GoldAnd1Diamond) {
    GarageWorld world;
    EXPECT_EQ(world.text("Gold Text"), "250");
    EXPECT_EQ(world.text("Diamond Text"), "1");
    world.shop().addDiamonds(50);
    // The default of 1 counts as a real balance and is included in the first write: 1 + 50 = 51.
    EXPECT_EQ(world.prefs().getInt("Diamonds", -1), 51);
    EXPECT_EQ(world.text("Diamond Text"), "51");
}

TEST(Wallet, InstanceOperationsRefreshTheTextsAndClassWideOnesDoNot) {
    GarageWorld world;
    ShopManager::addCoins(world.prefs(), 100, true);
    EXPECT_EQ(world.prefs().getInt("Gold", -1), 350);
    EXPECT_EQ(world.text("Gold Text"), "250") << "the class-wide add writes the record alone";
    // Brings the text level with the record after a class-wide change.
    world.shop().updateMarketVariables();
    EXPECT_EQ(world.text("Gold Text"), "350");

    world.shop().deduceCurrency(ShopManager::GameCurrency::Diamonds, 1);
    EXPECT_EQ(world.prefs().getInt("Diamonds", -1), 0);
    EXPECT_EQ(world.text("Diamond Text"), "0");
    world.shop().deduceCurrency(ShopManager::GameCurrency::Gold, 50);
    EXPECT_EQ(world.prefs().getInt("Gold", -1), 300);
    EXPECT_EQ(world.text("Gold Text"), "300");
}

TEST(Wallet, DeductionsDoNotCheckTheBalanceAndAdditionsDoNotWrapRound) {
    GarageWorld world;
    world.shop().subtractDiamonds(200);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 0), -199) << "callers check affordability; the wallet only subtracts";
    // 1000 more would pass the largest int by 353, so the balance has to stop at 2147483647.
    world.prefs().setInt("Gold", 2147483000);
    world.shop().addCoins(1000);
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 2147483647);
}

TEST(Wallet, DiamondForGoldDeals) {
    struct Case { int diamonds, dealDiamonds, dealGold; int diamondsAfter, goldAfter; InterfaceClips sound; };
    // A deal goes through whole or not at all. 5 diamonds for 2500 gold gives 250 + 2500 = 2750;
    // with 4 diamonds neither balance moves and the error sound plays.
    const Case cases[] = {
        {5, 5, 2500, 0, 2750, InterfaceClips::Reward},
        {4, 5, 2500, 4, 250, InterfaceClips::Error},
        {50, 50, 25000, 0, 25250, InterfaceClips::Reward},
        {49, 50, 25000, 49, 250, InterfaceClips::Error},
    };
    for (auto c : cases) {
        GarageWorld world([&](platform::Prefs& p) { p.setInt("Diamonds", c.diamonds); });
        // Clears what was heard while the garage opened, so that one sound remains to compare.
        world.takeClips();
        world.shop().diamondToGoldDeal(c.dealDiamonds, c.dealGold);
        EXPECT_EQ(world.prefs().getInt("Diamonds", -1), c.diamondsAfter) << c.diamonds << " for " << c.dealDiamonds;
        // A refused deal may leave no gold record, and the default of 250 then stands for the
        // untouched balance.
        EXPECT_EQ(world.prefs().getInt("Gold", 250), c.goldAfter) << c.diamonds << " for " << c.dealDiamonds;
        EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{c.sound});
        EXPECT_EQ(world.text("Gold Text"), std::to_string(c.goldAfter));
    }
}

TEST(Wallet, OpeningATabLeavesOnePageShownAndOneTabOpaque) {
    GarageWorld world;
    const char* tabs[] = {"Shop Get Tab", "Shop Vip Tab", "Shop Gift Tab"};
    const char* pages[] = {"Shop Get Page", "Shop Vip Page", "Shop Gift Page"};
    for (int open = 0; open < 3; ++open) {
        // The number is cast to the tab type, so both arrays have to list tabs and pages in that
        // type's order.
        world.shop().openWindow(ShopManager::ShopWindowsTabs(open));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(world.shown(pages[i]), i == open) << pages[i];
            // An inactive tab stays visible but faded: its alpha is 0.3, against 1 for the open
            // one.
            float alpha = world.object(tabs[i])->getComponent<platform::ui::Image>()->color().a;
            EXPECT_FLOAT_EQ(alpha, i == open ? 1.0f : 0.3f) << tabs[i];
        }
    }
}

}  // namespace
