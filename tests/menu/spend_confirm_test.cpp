// Diamonds are spent only after the player confirmed: every diamond purchase of the menu
// asks first with its price and the balance after, Cancel keeps everything, Confirm spends
// once. A purchase short of currency opens the shop saying which currency was short.
#include "menu/spend_confirm_dialog.h"
#include "menu_game.h"

namespace {

using menu_test::MenuTest;

class SpendConfirm : public MenuTest {
protected:
    // A missing key reads as 1, an amount that none of the tests using this helper expects, so a
    // lost balance cannot pass as a right one.
    int diamonds() { return prefs().getInt("Diamonds", 1); }
    SpendConfirmDialog& dialog() { return component<SpendConfirmDialog>(); }
};

// One diamond purchase: what the store holds before, the presses that lead to the buy
// button, what the dialog says, and the key that shows the purchase was made.
struct Spend {
    const char* name;
    // Runs on the store before the menu loads, so the menu starts with these amounts already in
    // place.
    std::function<void(platform::Prefs&)> setup;
    // The names are pressed in order, and the last one is the button that must bring up the
    // question.
    std::vector<const char*> presses;
    const char* question;
    int price;
    // Read with a default of -1, so a key that was never written counts as a purchase not made.
    const char* doneKey;
    // This is the stored total after the purchase, not the amount gained: for diamonds traded for
    // gold, 2750 is the 2500 from the deal on top of the 250 already held. The key must not hold
    // this value before the confirmation, or the check that nothing was bought yet would fail.
    int doneValue;
};

// The table is built once, on the first call, and shared by the cancel and confirm tests, so a
// purchase added here is covered by both. Car rows depend on the order of the garage: six presses
// of the next button lead from car 0 to car 6.
const std::vector<Spend>& spends() {
    static const std::vector<Spend> table = {
        {"car purchase", [](platform::Prefs& p) { p.setInt("Diamonds", 500); },
         {"Next Car Button", "Next Car Button", "Next Car Button", "Next Car Button", "Next Car Button", "Next Car Button",
          "Unlock Button"},
         "Buy the Sable RS?", 120, "CarP#6", 1},
        {"last upgrade step",
         [](platform::Prefs& p) {
             p.setInt("Diamonds", 100);
             // At level 4 the next step is the last one, to 5, and that is the step this row
             // expects to be paid in diamonds. The gold upgrade case further down starts without a
             // stored level and runs short of gold instead.
             p.setInt("Car Speed#0", 4);
         },
         {"Upgrade Car Button", "Speed Upgrade Button"}, "Upgrade top speed to the top level?", 5, "Car Speed#0", 5},
        {"maximise all", [](platform::Prefs& p) { p.setInt("Diamonds", 100); }, {"Upgrade Car Button", "Max All Button"},
         "Upgrade everything on the Pelican Hatch to the top?", 30, "Car Grip#0", 5},
        {"VIP level", [](platform::Prefs& p) { p.setInt("Diamonds", 100); }, {"Vip Button", "Vip Buy Button"},
         "Buy VIP level 1?", 30, "Vip Level", 1},
        {"instant repair",
         [](platform::Prefs& p) {
             p.setInt("Diamonds", 100);
             // Starting the repair costs gold, and only a started repair can be finished at once
             // for diamonds. Without enough gold the presses would end in the shop and the
             // question would never appear.
             p.setInt("Gold", 1000);
             p.setInt("Car Demage#0", 20);
         },
         {"Repair Car Button", "Start Repair Button", "Repair Now Button"}, "Finish the repair now?", 2, "Car Demage#0", 0},
        {"paint", [](platform::Prefs& p) { p.setInt("Diamonds", 100); }, {"Paint Car Button", "Paint 0", "Apply Paint Button"},
         "Unlock this paint for this car?", 2, "CarPaint0P0", 1},
        {"diamonds for gold", [](platform::Prefs& p) { p.setInt("Diamonds", 100); }, {"Shop Button", "Deal 1 Button"},
         "Trade 5 diamonds for 2500 gold?", 5, "Gold", 2750},
        {"gift offer", [](platform::Prefs& p) { p.setInt("Diamonds", 500); }, {"Shop Button", "Shop Gift Tab", "1st Offer"},
         "Buy the 1st Offer?", 200, "CarP#10", 1},
    };
    return table;
}

TEST_F(SpendConfirm, EveryDiamondPurchaseAsksFirstAndCancelKeepsEverything) {
    for (auto& s : spends()) {
        SCOPED_TRACE(s.name);
        // Each purchase gets a newly opened game, so the diamonds and cars of one row do not reach
        // the next.
        open(s.setup);
        int before = diamonds();
        for (auto* name : s.presses) press(name);
        ASSERT_TRUE(shown("Spend Dialog"));
        EXPECT_EQ(text("Spend Dialog What"), s.question);
        EXPECT_EQ(text("Spend Dialog Price"), std::to_string(s.price) + " diamonds");
        // For the car purchase this is 500 - 120, so the dialog must promise 380 diamonds left.
        EXPECT_EQ(text("Spend Dialog Balance"), "You will have " + std::to_string(before - s.price) + " diamonds left");
        EXPECT_EQ(diamonds(), before) << "nothing is spent before the answer";
        EXPECT_NE(prefs().getInt(s.doneKey, -1), s.doneValue);

        press("Spend Cancel Button");
        EXPECT_FALSE(shown("Spend Dialog"));
        EXPECT_EQ(diamonds(), before);
        EXPECT_NE(prefs().getInt(s.doneKey, -1), s.doneValue);
        // The dialog is already hidden, so its handler is called directly. Cancelling must have
        // dropped the pending purchase, or this call would still carry it out.
        dialog().OnConfirmSpend();  // a late answer to a question that was cancelled
        EXPECT_EQ(diamonds(), before);
    }
}

TEST_F(SpendConfirm, ConfirmSpendsTheShownPriceOnceAndNeverTwice) {
    for (auto& s : spends()) {
        SCOPED_TRACE(s.name);
        open(s.setup);
        int before = diamonds();
        for (auto* name : s.presses) press(name);
        press("Spend Confirm Button");
        EXPECT_FALSE(shown("Spend Dialog"));
        EXPECT_EQ(diamonds(), before - s.price);
        EXPECT_EQ(prefs().getInt(s.doneKey, -1), s.doneValue);
        // The balance on screen must follow the stored one without a reload of the menu.
        EXPECT_EQ(text("Diamond Text"), std::to_string(before - s.price));

        // The first confirmation must use up the pending purchase. If it stayed, the price would
        // be taken again: 380 would become 260 for the car.
        dialog().OnConfirmSpend();  // a second press of Confirm
        EXPECT_EQ(diamonds(), before - s.price);
    }
}

TEST_F(SpendConfirm, AskingTwiceBeforeTheAnswerSpendsOnce) {
    open([](platform::Prefs& p) { p.setInt("Diamonds", 100); });
    press("Vip Button");
    press("Vip Buy Button");
    // The handler is called directly to ask a second time while the first question is still open.
    // However the two requests are merged, a single confirmation may buy only one level: 100 - 30
    // = 70.
    shell().OnUpdateVipStatus();  // the buy button again, under the dialog
    press("Spend Confirm Button");
    EXPECT_EQ(prefs().getInt("Vip Level", 0), 1);
    EXPECT_EQ(diamonds(), 70);
    // No second question may be left waiting behind the one just answered.
    EXPECT_FALSE(dialog().asking());
}

TEST_F(SpendConfirm, TheBackKeyCancels) {
    open([](platform::Prefs& p) { p.setInt("Diamonds", 100); });
    press("Vip Button");
    press("Vip Buy Button");
    ASSERT_TRUE(shown("Spend Dialog"));
    game->run("key Escape");
    // The extra frames give a key press that also reached the window below time to show its effect
    // before the checks.
    game->frames(2);
    EXPECT_FALSE(shown("Spend Dialog"));
    EXPECT_TRUE(shown("Shop Window")) << "the back key answered the dialog, not the window under it";
    EXPECT_EQ(diamonds(), 100);
}

TEST_F(SpendConfirm, GoldIsSpentWithoutAsking) {
    open([](platform::Prefs& p) { p.setInt("Gold", 2000); });
    press("Next Car Button");
    press("Unlock Button");
    EXPECT_FALSE(shown("Spend Dialog"));
    EXPECT_EQ(prefs().getInt("CarP#1", 0), 1);
    // Car 1 costs 1500 gold here, so 2000 leaves 500.
    EXPECT_EQ(prefs().getInt("Gold", 0), 500);
}

TEST_F(SpendConfirm, TheShopSaysWhichCurrencyWasShort) {
    struct Case {
        const char* name;
        std::function<void(platform::Prefs&)> setup;
        std::vector<const char*> presses;
        const char* message;
    };
    // The amounts are below the price in each case, and the two cases with 29 diamonds are exactly
    // one short of 30. The expected message names the currency of the purchase that failed.
    const Case cases[] = {
        {"gold car", [](platform::Prefs& p) { p.setInt("Gold", 100); }, {"Next Car Button", "Unlock Button"}, "Not enough gold"},
        {"gold upgrade", [](platform::Prefs& p) { p.setInt("Gold", 10); }, {"Upgrade Car Button", "Speed Upgrade Button"},
         "Not enough gold"},
        {"timed repair",
         [](platform::Prefs& p) {
             p.setInt("Gold", 10);
             p.setInt("Car Demage#0", 20);
         },
         {"Repair Car Button", "Start Repair Button"}, "Not enough gold"},
        {"paint", [](platform::Prefs& p) { p.setInt("Diamonds", 1); }, {"Paint Car Button", "Paint 0", "Apply Paint Button"},
         "Not enough diamonds"},
        {"VIP level", [](platform::Prefs& p) { p.setInt("Diamonds", 29); }, {"Vip Button", "Vip Buy Button"},
         "Not enough diamonds"},
        {"maximise all", [](platform::Prefs& p) { p.setInt("Diamonds", 29); }, {"Upgrade Car Button", "Max All Button"},
         "Not enough diamonds"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.setup);
        for (auto* name : c.presses) press(name);
        // The balance is checked before the question is asked, so the player never confirms a
        // purchase that cannot be paid.
        EXPECT_FALSE(shown("Spend Dialog"));
        EXPECT_TRUE(shown("Shop Get Page"));
        EXPECT_TRUE(shown("Shop Message"));
        EXPECT_EQ(text("Shop Message"), c.message);
    }
    // Opened by the player, the shop has nothing to explain.
    press("Shop Back Button");
    // The last case left the shop open with its message showing. Closing it and opening it by its
    // own button must not bring the old message back.
    press("Shop Button");
    EXPECT_TRUE(shown("Shop Get Page"));
    EXPECT_FALSE(shown("Shop Message"));
}

}  // namespace
