// The menu's buttons reach the handlers the scene binds them to: each opens its window or
// shop page, and the diamond packs go through the store's confirmation.
#include "menu_game.h"

namespace {

using menu_test::MenuTest;
using Clip = InterfaceClips;

// Presses buttons by their scene names, so a button bound to the wrong handler fails here even if
// the handler itself works.
class Bindings : public MenuTest {};

TEST_F(Bindings, TopBarAndShopButtonsOpenTheirWindowsAndPages) {
    struct Case { std::vector<const char*> presses; std::vector<const char*> shownAfter; Clip sound; };
    // Each row gives the presses in order, what must be visible afterwards and the sound to
    // expect. The two-step rows start from a window that opens on another page or lacks the
    // target, so the second press has to do the work.
    const Case cases[] = {
        {{"Shop Button"}, {"Shop Window", "Shop Get Page"}, Clip::Open},
        {{"More Coins Button"}, {"Shop Window", "Shop Get Page"}, Clip::Open},
        {{"More Diamonds Button"}, {"Shop Window", "Shop Get Page"}, Clip::Open},
        {{"Vip Button"}, {"Shop Window", "Shop Vip Page"}, Clip::Open},
        {{"Shop Button", "Shop Gift Tab"}, {"Shop Gift Page", "1st Offer", "2nd Offer"}, Clip::Click},
        {{"Vip Button", "Shop Get Tab"}, {"Shop Get Page", "Pack 50"}, Clip::Click},
        {{"Shop Button", "Shop Vip Tab"}, {"Shop Vip Page"}, Clip::Click},
        {{"Free Button"}, {"Free Window", "Free Coins Button"}, Clip::Open},
        {{"Daily Task Button"}, {"Achievements Window", "Daily Task Page"}, Clip::Open},
        {{"Daily Task Button", "Achievements Tab"}, {"Achievements Page"}, Clip::Click},
        {{"Profile Button"}, {"Profile Window"}, Clip::Open},
        {{"Calendar Button"}, {"Reward Window"}, Clip::Open},
        {{"Settings Button"}, {"Settings Dialog"}, Clip::Click},
        {{"Next"}, {"Level Selection Window"}, Clip::Open},
        {{"Next", "Club League Button"}, {"Club League Panel", "Level 12 Button"}, Clip::Open},
        {{"Shop Button", "Video Diamonds Offer"}, {"Video Diamond Popup"}, Clip::Open},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("pressing ") + c.presses.front() + (c.presses.size() > 1 ? std::string(", ") + c.presses[1] : ""));
        open();
        // Drops the sounds made while the menu opened, leaving only those of the presses.
        newSounds();
        for (auto* name : c.presses) press(name);
        for (auto* name : c.shownAfter) EXPECT_TRUE(shown(name)) << name;
        auto sounds = newSounds();
        ASSERT_FALSE(sounds.empty());
        // A single press is judged by its first sound, as others may follow it. With two presses
        // the first sound belongs to the window, so the last one is compared.
        if (c.presses.size() == 1) EXPECT_EQ(sounds.front(), c.sound);
        else EXPECT_EQ(sounds.back(), c.sound);
    }
}

TEST_F(Bindings, ADiamondPackIsGrantedOnlyWhenThePurchaseIsConfirmed) {
    open();
    press("Shop Button");
    newSounds();
    press("Pack 220");
    // This sound answers the press on the pack and comes before any purchase is confirmed, so it
    // is no sign of a grant.
    EXPECT_EQ(newSounds(), std::vector<Clip>{Clip::Reward});
    // A missing key is a stricter check than a balance of 1: it shows that nothing was written at
    // all, not even the starting value.
    EXPECT_FALSE(prefs().hasKey("Diamonds")) << "nothing before the player confirms";
    game->run("purchase cancel");
    game->frames(2);
    EXPECT_FALSE(prefs().hasKey("Diamonds"));
    press("Pack 220");
    game->run("purchase confirm");
    game->frames(2);
    // The starting diamond counts although it was never stored: 1 + 220 makes 221.
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 1 + 220);
    EXPECT_EQ(text("Diamond Text"), "221");
}

TEST_F(Bindings, TheDiamondForGoldDealsPayTheirGold) {
    // 54 is chosen so that deal 2, at 50 diamonds, leaves 4, one short of the 5 that deal 1 costs.
    // One balance thus covers both a paid and a refused deal.
    open([](platform::Prefs& p) { p.setInt("Diamonds", 54); });
    press("Shop Button");
    press("Deal 2 Button");
    press("Spend Confirm Button");
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 4);
    EXPECT_EQ(prefs().getInt("Gold", 0), 250 + 25000);
    newSounds();
    // With too few diamonds the press is refused at once with the error sound, and no confirmation
    // is pressed.
    press("Deal 1 Button");
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 4) << "5 diamonds are needed";
    EXPECT_EQ(newSounds(), std::vector<Clip>{Clip::Error});
}

}  // namespace
