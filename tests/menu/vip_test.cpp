// The VIP page: browsing the five levels, buying them in order, and the bonuses stored.
#include "menu/vip_handler.h"
#include "menu_game.h"

namespace {

using menu_test::MenuTest;

class Vip : public MenuTest {
protected:
    VIPHandler& vip() { return component<VIPHandler>(); }
    // The VIP button of the menu opens the shop window directly on its VIP page.
    void openShopVipPage() { press("Vip Button"); }
};

TEST_F(Vip, AFreshPlayerSeesLevelOneAndItsPrice) {
    open();
    openShopVipPage();
    EXPECT_TRUE(shown("Shop Vip Page"));
    // This text shows the level the player owns, 0 for now, while the header below names the level
    // on display.
    EXPECT_EQ(text("Vip Level Text"), "0\nVIP");
    EXPECT_EQ(text("Vip Header Text"), "VIP 1");
    EXPECT_EQ(text("Vip Level Reward Text"), "+5 %") << "a reward grows";
    EXPECT_EQ(text("Vip Upgrade Off Text"), "-5 %") << "a price falls";
    EXPECT_EQ(text("Vip Car Off Text"), "-5 %");
    EXPECT_EQ(text("Vip Damage Off Text"), "-5 %");
    EXPECT_EQ(text("Vip Task Reward Text"), "-") << "a bonus of 0 on rewards shows as a dash";
    EXPECT_EQ(text("Vip Paint Text"), "-");
    EXPECT_EQ(text("Vip Cost Text"), "30");
}

TEST_F(Vip, BrowsingWrapsAndThePriceStaysTheNextLevels) {
    open();
    openShopVipPage();
    // Going back from level 1 wraps round to level 5, and the next button wraps the other way.
    press("Vip Previous Button");
    EXPECT_EQ(text("Vip Header Text"), "VIP 5");
    EXPECT_EQ(text("Vip Level Reward Text"), "+30 %");
    EXPECT_EQ(text("Vip Task Reward Text"), "+50 %");
    EXPECT_EQ(text("Vip Paint Text"), "Free");
    // The cost is that of the next level to buy, not of the one on display: the page shows VIP 5,
    // but a player at level 0 still pays 30 for level 1.
    EXPECT_EQ(text("Vip Cost Text"), "30");
    press("Vip Next Button");
    EXPECT_EQ(text("Vip Header Text"), "VIP 1");
    // Three steps from VIP 1 lead to VIP 4, without wrapping.
    for (int i = 0; i < 3; ++i) press("Vip Next Button");
    EXPECT_EQ(text("Vip Header Text"), "VIP 4");
}

TEST_F(Vip, LevelsAreBoughtInOrderWhicheverIsOnDisplay) {
    open([](platform::Prefs& p) { p.setInt("Diamonds", 2000); });
    openShopVipPage();
    press("Vip Next Button");
    press("Vip Next Button");  // VIP 3 on display
    newSounds();
    press("Vip Buy Button");
    press("Spend Confirm Button");
    EXPECT_EQ(prefs().getInt("Vip Level", 0), 1);
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 2000 - 30);
    EXPECT_EQ(newSounds(), (std::vector<InterfaceClips>{InterfaceClips::Open, InterfaceClips::Reward}));
    struct Key { const char* key; int value; };
    // The default of -1 tells a stored 0 from a missing key, so a purchase must write the bonuses
    // that level 1 does not give as well.
    for (auto k : {Key{"Level Reward VIP", 5}, Key{"Upgrade Fee VIP", 5}, Key{"Car Buy VIP", 5}, Key{"Car Demage VIP", 5},
                   Key{"Task Reward VIP", 0}, Key{"Paint VIP", 0}, Key{"Achievement Reward VIP", 0}})
        EXPECT_EQ(prefs().getInt(k.key, -1), k.value) << k.key;
    EXPECT_EQ(text("Vip Header Text"), "VIP 3") << "the page stays where it was";
    EXPECT_EQ(text("Vip Level Text"), "1\nVIP");
    // The cost moves on to level 2 as soon as level 1 is owned, though VIP 3 is still on display.
    EXPECT_EQ(text("Vip Cost Text"), "100");

    press("Vip Buy Button");
    press("Spend Confirm Button");
    EXPECT_EQ(prefs().getInt("Vip Level", 0), 2);
    // The bonuses are set, not added up: after 5 at level 1, the car discount below reads 10 at
    // level 2, not 15.
    EXPECT_EQ(prefs().getInt("Task Reward VIP", -1), 10) << "each level replaces the last one's bonuses";
    EXPECT_EQ(prefs().getInt("Car Buy VIP", -1), 10);
}

TEST_F(Vip, TheFifthLevelHidesTheBuyButton) {
    open([](platform::Prefs& p) {
        p.setInt("Diamonds", 5000);
        // Starting at level 4 leaves one level to buy, at 1000 diamonds, so 5000 must end at 4000.
        p.setInt("Vip Level", 4);
    });
    openShopVipPage();
    EXPECT_EQ(text("Vip Cost Text"), "1000");
    press("Vip Buy Button");
    press("Spend Confirm Button");
    EXPECT_EQ(prefs().getInt("Vip Level", 0), 5);
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 4000);
    EXPECT_EQ(prefs().getInt("Paint VIP", 0), 1);
    EXPECT_FALSE(shown("Vip Buy Button"));
    // The buy button is hidden by now, so the handler is called directly to show that it has its
    // own limit at level 5 and does not rely on the hidden button. The 4000 diamonds left would
    // pay for another level at the last price.
    vip().OnPurchseVipLevel();
    EXPECT_EQ(prefs().getInt("Vip Level", 0), 5) << "there is no sixth level";
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 4000);
}

TEST_F(Vip, TooFewDiamondsOpenTheShopAndChangeNothing) {
    open([](platform::Prefs& p) { p.setInt("Diamonds", 29); });
    openShopVipPage();
    press("Vip Buy Button");
    // One diamond short of 30, the purchase must not write the level at all, not even as 0.
    EXPECT_FALSE(prefs().hasKey("Vip Level"));
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 29);
    EXPECT_TRUE(shown("Shop Get Page")) << "the shop opens on its diamond page";
    EXPECT_FALSE(shown("Shop Vip Page"));
}

}  // namespace
