// The race's repair dialog after a level race: prices with what the wallet really holds,
// the timed repair (damage / 10 minutes rounded up) and the instant one, the error sound
// when the wallet is short, the video offer, and the way back through the loading screen.
#include <gtest/gtest.h>

#include "../car/race_fixture.h"
#include "damage/gameplay_demage_handler.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"

namespace {

using car::UIClips;

// Runs the repair dialog on a bare central object, without a car or a track. Each open makes a new
// game with its own prefs, so the cases of one test do not share a wallet or a running repair.
// Tests then press the dialog's buttons by calling the handler and read the outcome from prefs,
// texts and the recorded clips.
class RaceRepair : public ::testing::Test {
protected:
    // A race scene's central object with the repair dialog, after a race that left `damage`.
    void open(int damage, std::optional<int> gold, std::optional<int> diamonds, bool demoDone = true) {
        // Without a boot no start scene is loaded, which is why sceneName is empty until the
        // dialog leaves for another scene.
        testing_support::HeadlessOptions options;
        options.boot = false;
        game_ = std::make_unique<testing_support::HeadlessGame>(options);
        auto& prefs = game_->prefs();
        prefs.setInt("Car Demage#3", damage);
        // Must match the number in the damage key above, since the repair keys the tests read also
        // end in #3.
        prefs.setInt("Selected Car", 3);
        // An absent amount writes no key at all, so the dialog falls back on the wallet's default
        // and not on 0.
        if (gold) prefs.setInt("Gold", *gold);
        if (diamonds) prefs.setInt("Diamonds", *diamonds);
        if (demoDone) prefs.setInt("Demo", 1);
        auto& central = game_->scene().createObject("Gamemanager");
        central.setTag("Gamemanager");
        race = &central.addComponent<car_test::FakeRace>();
        // A failed ASSERT returns from open only, not from the test that called it, which would go
        // on with handler unset.
        ASSERT_NE(game_->engine().instantiate("Race UI\\Repair Dialog"), nullptr);
        handler = &central.addComponent<GameplayDemageHandler>();
        // The dialog's parts are wired by hand, and all of them before updateDemageVisuals runs,
        // because that call draws into them.
        handler->_repairCostObject = object("Race Repair Cost");
        handler->_repairCostText = object("Race Repair Cost Text")->getComponent<platform::ui::Text>();
        handler->_demageBar = object("Race Repair Damage Bar");
        handler->_repairTimer = object("Race Repair Timer")->getComponent<platform::ui::Text>();
        handler->_repairButton = object("Race Repair Button");
        handler->_repairNowButton = object("Race Repair Now Button");
        handler->_coin = "UI/Icons/Gold";
        handler->_diamond = "UI/Icons/Diamond";
        handler->_costImage = object("Race Repair Cost Icon")->getComponent<platform::ui::RawImage>();
        handler->_demageArrow = object("Race Repair Arrow");
        handler->_loading = object("Race Loading Screen");
        // The race end, after it added the damage, calls it by name (the race holds it as a component).
        ASSERT_TRUE(handler->call("updateDemageVisuals"));
    }
    // Also finds switched-off objects, which the checks for hidden buttons need. The name must
    // exist, as text and shown use the result without a null check.
    platform::GameObject* object(const std::string& name) { return game_->scene().findIncludingInactive(name); }
    std::string text(const std::string& name) { return object(name)->getComponent<platform::ui::Text>()->text(); }
    // Reads the object's own switch only, so a hidden parent does not count.
    bool shown(const std::string& name) { return object(name)->activeSelf(); }
    std::string icon() { return handler->_costImage->texture(); }
    platform::Prefs& prefs() { return game_->prefs(); }

    std::unique_ptr<testing_support::HeadlessGame> game_;
    car_test::FakeRace* race = nullptr;
    GameplayDemageHandler* handler = nullptr;
};

// The price is 15 gold per point of damage: 15 points cost 225. With no gold stored the text shows
// the default of 250, and with 40 stored it shows 40, though that is too little to pay.
TEST_F(RaceRepair, PricesShowWhatTheWalletHoldsWithTheWalletsOwnDefaults) {
    struct Case { std::optional<int> gold; const char* text; };
    for (auto c : {Case{std::nullopt, "225(Owned Gold 250)"}, Case{40, "225(Owned Gold 40)"}}) {
        open(15, c.gold, std::nullopt);
        EXPECT_EQ(text("Race Repair Cost Text"), c.text);
        EXPECT_EQ(icon(), "UI/Icons/Gold");
        EXPECT_TRUE(shown("Race Repair Button"));
        EXPECT_FALSE(shown("Race Repair Now Button")) << "instant repair only while a timed one runs";
        // The bar's x scale is the damage out of 100, so 15 gives 0.15.
        EXPECT_FLOAT_EQ(object("Race Repair Damage Bar")->transform().localScale().x, 0.15f);
    }
    // With no damage there is nothing to sell, so the buttons, the price and the arrow are all
    // hidden.
    open(0, std::nullopt, std::nullopt);
    for (auto* name : {"Race Repair Button", "Race Repair Now Button", "Race Repair Cost", "Race Repair Arrow"})
        EXPECT_FALSE(shown(name)) << "an undamaged car: " << name;
}

// Follows one repair from payment to its end: 15 / 10 = 1.5 minutes, rounded up to 2.
TEST_F(RaceRepair, ATimedRepairTakesDamageOver10MinutesRoundedUpOfTheDeviceClock) {
    open(15, 250, 4);
    handler->OnRepair();
    // 250 - 225 = 25, taken when the repair starts and not when it ends.
    EXPECT_EQ(prefs().getInt("Gold", 0), 25);
    EXPECT_EQ(handler->REPAIR_TIME, 2) << "the garage would say 1";
    EXPECT_EQ(race->clips, std::vector<UIClips>{UIClips::GPButtonClick});
    // The timer text and the buttons are checked only after frames have run, as the running repair
    // redraws them.
    game_->frames(2);
    EXPECT_TRUE(prefs().hasKey("Repairing#3"));
    EXPECT_EQ(text("Race Repair Timer"), "Repairing 01:59");
    EXPECT_TRUE(shown("Race Repair Now Button"));
    EXPECT_TRUE(shown("Race Repair Arrow"));
    EXPECT_FALSE(shown("Race Repair Button"));
    EXPECT_EQ(icon(), "UI/Icons/Diamond");
    // While the repair runs, the same cost field turns to the instant price, 2 diamonds, with the
    // 4 owned.
    EXPECT_EQ(text("Race Repair Cost Text"), "2(Owned Diamonds 4)");

    // The repair is due by the device clock, but the step that notices it repeats in game time, so
    // both are moved: two minutes on the clock, then 5.1 s of frames.
    game_->clock().advance(2 * 60);
    game_->advance(5.1);
    EXPECT_FALSE(prefs().hasKey("Repairing#3"));
    EXPECT_FALSE(prefs().hasKey("Repairing#3R"));
    EXPECT_EQ(prefs().getInt("Car Demage#3", -1), 0);
    EXPECT_EQ(text("Race Repair Timer"), "No damage");
    EXPECT_EQ(race->clips.back(), UIClips::InstantRepair);
    EXPECT_FALSE(shown("Race Repair Now Button"));
}

// 40 points cost 600 gold, leaving 400 of 1000; the instant finish then takes 2 of the 5 diamonds,
// leaving 3.
TEST_F(RaceRepair, TwoDiamondsFinishARunningRepairAtOnce) {
    open(40, 1000, 5);
    handler->OnRepair();
    game_->frames(2);
    handler->OnRepairNow();
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 3);
    EXPECT_EQ(prefs().getInt("Gold", 0), 400) << "the gold paid is not refunded";
    EXPECT_EQ(prefs().getInt("Car Demage#3", -1), 0);
    EXPECT_FALSE(prefs().hasKey("Repairing#3"));
    EXPECT_FALSE(prefs().hasKey("Repairing#3R"));
    EXPECT_EQ(race->clips.back(), UIClips::InstantRepair);
    EXPECT_FALSE(shown("Race Repair Now Button"));
    // Lets game time run on after the finish, so a repeating step that was not cancelled would
    // still show up as invoking.
    game_->advance(6);
    EXPECT_FALSE(handler->isInvoking("repairing")) << "the repeating step ends with the repair";
}

// Both prices are tried one unit short: 224 gold against 225, then 1 diamond against 2. A refused
// payment must leave the wallet, the damage and the repair keys as they were.
TEST_F(RaceRepair, TooLittleCurrencyPlaysTheErrorAndChangesNothing) {
    open(15, 224, std::nullopt);
    handler->OnRepair();
    EXPECT_EQ(race->clips, std::vector<UIClips>{UIClips::Error});
    EXPECT_EQ(prefs().getInt("Gold", 0), 224);
    EXPECT_FALSE(prefs().hasKey("Repairing#3"));

    // The wallet's own default is 1 diamond: not enough for the instant repair.
    open(15, 1000, std::nullopt);
    // Gold is ample here, so the timed repair starts and only the diamonds fall short.
    handler->OnRepair();
    game_->frames(2);
    EXPECT_EQ(text("Race Repair Cost Text"), "2(Owned Diamonds 1)");
    handler->OnRepairNow();
    EXPECT_EQ(race->clips.back(), UIClips::Error);
    // The refused instant repair does not disturb the timed one: its key stays and the damage is
    // still 15.
    EXPECT_TRUE(prefs().hasKey("Repairing#3"));
    EXPECT_EQ(prefs().getInt("Car Demage#3", -1), 15);
}

// The target depends on the "Demo" key at the time of leaving: present leads to the menu, absent
// to the splash.
TEST_F(RaceRepair, NextLeavesAfterTheLoadingScreenForTheMenuOrAfterTheDemoForTheSplash) {
    struct Case { bool demoDone; const char* scene; };
    for (auto c : {Case{true, "Main Menu"}, Case{false, "Splash"}}) {
        open(0, std::nullopt, std::nullopt, c.demoDone);
        handler->OnNext();
        EXPECT_TRUE(shown("Race Loading Screen"));
        // Still no scene after 1.9 s, then one within the next second, so the loading screen stays
        // up for about 2 s.
        game_->advance(1.9);
        EXPECT_EQ(game_->sceneName(), "") << c.scene;
        EXPECT_TRUE(game_->waitForScene(c.scene, 1.0)) << c.scene;
        // The key was absent in the splash case, so reading 1 here shows that it was stored on the
        // way out.
        EXPECT_EQ(prefs().getInt("Demo", 0), 1) << c.scene;
    }
}

TEST_F(RaceRepair, MenuLeavesAtOnceAndTheVideoAsksFor100Gold) {
    open(0, std::nullopt, std::nullopt);
    std::vector<std::pair<int, int>> asked;
    // The hook is shared by all handlers and captures the local list by reference, so it is
    // cleared below before the list goes out of scope.
    GameplayDemageHandler::showRewardedVideo = [&](platform::Engine&, int gold, int diamonds) { asked.push_back({gold, diamonds}); };
    handler->OnVideoCash();
    GameplayDemageHandler::showRewardedVideo = nullptr;
    // One request, for 100 gold and 0 diamonds.
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{100, 0}}));
    EXPECT_EQ(race->clips, std::vector<UIClips>{UIClips::Coin});
    handler->OnMenu();
    EXPECT_TRUE(shown("Race Loading Screen"));
    // A wait of 0.1 s is enough here, unlike OnNext with its delay of about 2 s.
    EXPECT_TRUE(game_->waitForScene("Main Menu", 0.1));
}

}  // namespace
