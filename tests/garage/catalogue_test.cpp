// The garage view of one car: the first load, browsing, locked and owned cars, prices with
// the VIP car discount, purchase (diamonds before gold), calendar cars and the models.
#include <gtest/gtest.h>

#include "garage_world.h"
#include "platform/ui/raw_image.h"

namespace {

using garage_test::GarageWorld;

// An owned car shows the three action buttons and no lock, a car not owned the reverse. The
// streamed name tells which button failed.
void expectOwnedView(GarageWorld& world, bool owned) {
    for (auto* button : {"Upgrade Car Button", "Paint Car Button", "Repair Car Button"})
        EXPECT_EQ(world.shown(button), owned) << button;
    EXPECT_EQ(world.shown("Garage Lock"), !owned);
    EXPECT_EQ(world.shown("Unlock Panel"), !owned);
}

TEST(Garage, ANewPlayerSeesTheFirstCarOwnedAndSelected) {
    GarageWorld world;
    // The count text starts at 1, while the stored and internal car indexes start at 0.
    EXPECT_EQ(world.text("Garage Car Count"), "1/6");
    EXPECT_EQ(world.text("Garage Car Name"), "Starter");
    EXPECT_EQ(world.text("Garage Car Class"), "D");
    expectOwnedView(world, true);
    EXPECT_EQ(world.prefs().getInt("CarP#0", 0), 1);
    EXPECT_EQ(world.prefs().kindOf("Selected Car"), platform::PrefKind::Int);
    // The fallback of -1 differs from the expected 0, so a selection that was never written fails
    // the check.
    EXPECT_EQ(world.prefs().getInt("Selected Car", -1), 0);
    EXPECT_EQ(world.shop()._selectedCarClass, "D");
}

TEST(Garage, BrowsingWrapsAtBothEnds) {
    GarageWorld world;
    // One step back from index 0 must land on index 5, shown as 6/6, and one step on from there
    // returns to 0.
    world.shop().previousCar();
    EXPECT_EQ(world.text("Garage Car Count"), "6/6");
    EXPECT_EQ(world.shop()._realCarIndex, 5);
    world.shop().nextCar();
    EXPECT_EQ(world.text("Garage Car Count"), "1/6");
    world.shop().nextCar();
    EXPECT_EQ(world.text("Garage Car Count"), "2/6");
    EXPECT_EQ(world.text("Garage Car Name"), "Gold Car");
}

TEST(Garage, ALockedCarShowsItsPriceAndKeepsTheLastOwnedCarSelected) {
    GarageWorld world;
    world.shop().nextCar();  // Gold Car, 10000 gold
    expectOwnedView(world, false);
    EXPECT_EQ(world.text("Unlock Price Text"), "10000");
    EXPECT_EQ(world.object("Unlock Price Icon")->getComponent<platform::ui::RawImage>()->texture(), "UI/Icons/Gold");
    // Price modes met in this test: 1 for the gold car, 2 for the diamond car and 3 for the
    // calendar car, which has neither a price text nor an icon.
    EXPECT_EQ(world.shop().currentPriceMode(), 1);
    // Browsing changes the class on display but not the saved selection, which moves only to a car
    // the player owns.
    EXPECT_EQ(world.prefs().getInt("Selected Car", -1), 0);
    EXPECT_EQ(world.shop()._selectedCarClass, "C") << "level selection sees the car on display";
    EXPECT_FALSE(world.shown("Next")) << "a car not owned cannot go racing";

    world.shop().nextCar();  // Diamond Car
    EXPECT_EQ(world.text("Unlock Price Text"), "60");
    EXPECT_EQ(world.object("Unlock Price Icon")->getComponent<platform::ui::RawImage>()->texture(), "UI/Icons/Diamond");
    EXPECT_EQ(world.shop().currentPriceMode(), 2);
    world.shop().nextCar();  // Both Prices: the gold price is the one shown
    EXPECT_EQ(world.text("Unlock Price Text"), "5000");
    world.shop().nextCar();  // Calendar Car
    EXPECT_EQ(world.shop().currentPriceMode(), 3);
    EXPECT_EQ(world.text("Unlock Price Text"), "");
    EXPECT_FALSE(world.shown("Unlock Price Icon"));
}

TEST(Garage, BuyingForGoldAtTheVipPrice) {
    struct Case { int gold; bool bought; };
    // A 20 percent discount takes 10000 down to 8000, so 7999 is one short and 8000 is exactly
    // enough.
    for (auto c : {Case{7999, false}, Case{8000, true}}) {
        GarageWorld world([&](platform::Prefs& p) {
            p.setInt("Car Buy VIP", 20);
            p.setInt("Gold", c.gold);
        });
        world.shop().nextCar();
        EXPECT_EQ(world.text("Unlock Price Text"), "8000");
        // Drops the sounds recorded so far, so the check below sees only what unlockCar plays.
        world.takeClips();
        world.shop().unlockCar();
        EXPECT_EQ(world.menu().shopOpened, c.bought ? 0 : 1) << c.gold;
        EXPECT_EQ(world.prefs().getInt("CarP#1", 0), c.bought ? 1 : 0) << c.gold;
        EXPECT_EQ(world.prefs().getInt("Gold", -1), c.bought ? 0 : 7999);
        EXPECT_EQ(world.prefs().getInt("Selected Car", -1), c.bought ? 1 : 0);
        if (c.bought) {
            EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::UnlockCars});
            EXPECT_EQ(world.text("Gold Text"), "0");
            expectOwnedView(world, true);
            // The profile shows "Car Count" with 1 while it was never written: one car bought makes 2.
            EXPECT_EQ(world.prefs().getInt("Car Count", -1), 2);
        } else {
            // A refused purchase must not create the counter, not even with its starting value.
            EXPECT_FALSE(world.prefs().hasKey("Car Count"));
        }
    }
}

TEST(Garage, ACarSoldOnlyForDiamondsIgnoresGold) {
    GarageWorld world([](platform::Prefs& p) {
        // One below the price of 60, with far more gold than any car costs, so only a wrong fall
        // back to gold could buy the car.
        p.setInt("Diamonds", 59);
        p.setInt("Gold", 1000000);
    });
    world.shop().nextCar();
    world.shop().nextCar();
    world.shop().unlockCar();
    EXPECT_EQ(world.menu().shopOpened, 1);
    EXPECT_EQ(world.prefs().getInt("CarP#2", 0), 0);
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 1000000);
}

TEST(Garage, DiamondsAreTriedBeforeGold) {
    struct Case { int diamonds, gold; int diamondsAfter, goldAfter; };
    // Car 3 costs 5000 gold or 50 diamonds. Each row gives diamonds and gold before the attempt,
    // then the same two after it.
    const Case cases[] = {
        {50, 5000, 0, 5000},   // both suffice: paid with diamonds
        {49, 5000, 49, 0},     // too few diamonds: paid with gold
        {49, 4999, 49, 4999},  // neither: the shop opens
    };
    for (auto c : cases) {
        GarageWorld world([&](platform::Prefs& p) {
            p.setInt("Diamonds", c.diamonds);
            p.setInt("Gold", c.gold);
        });
        for (int i = 0; i < 3; ++i) world.shop().nextCar();
        world.shop().unlockCar();
        EXPECT_EQ(world.prefs().getInt("Diamonds", -1), c.diamondsAfter) << c.diamonds << "/" << c.gold;
        EXPECT_EQ(world.prefs().getInt("Gold", -1), c.goldAfter) << c.diamonds << "/" << c.gold;
        // A purchase lowers exactly one balance, so a wallet left as it was means a refusal.
        bool bought = c.diamondsAfter != c.diamonds || c.goldAfter != c.gold;
        EXPECT_EQ(world.prefs().getInt("CarP#3", 0), bought ? 1 : 0);
        EXPECT_EQ(world.menu().shopOpened, bought ? 0 : 1);
    }
}

TEST(Garage, ACalendarCarIsWonOnlyOnItsDay) {
    GarageWorld world;
    for (int i = 0; i < 4; ++i) world.shop().nextCar();
    // The fake menu's todaysCalendarCar is still -1 and matches no car, so the reward is refused.
    world.shop().unlockCar();
    EXPECT_EQ(world.menu().calendarOpened, 1) << "not today's prize: the calendar opens";
    EXPECT_EQ(world.prefs().getInt("CarP#4", 0), 0);

    // With the index matching, the fake menu writes CarP#4 itself. The car count, the sound and
    // the new selection are then the garage's own work.
    world.menu().todaysCalendarCar = 4;
    world.takeClips();
    world.shop().unlockCar();
    EXPECT_EQ(world.prefs().getInt("CarP#4", 0), 1);
    EXPECT_EQ(world.prefs().getInt("Car Count", 0), 2);
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::UnlockCars});
    EXPECT_EQ(world.prefs().getInt("Selected Car", -1), 4);
    expectOwnedView(world, true);
}

TEST(Garage, AnOwnedCarShownWhileASpecialPanelIsOpenKeepsTheGarageButtonsHidden) {
    GarageWorld world;
    // Written after the garage has loaded, so ownership has to be read when the car is shown and
    // not remembered from the start.
    world.prefs().setInt("CarP#1", 1);
    world.shop().nextCar();
    world.menu().openPanels = 1;
    // Puts the buttons in the state they have behind an open panel. A refresh for an owned car
    // would normally switch them on, which is what must not happen here.
    for (auto* button : {"Upgrade Car Button", "Paint Car Button", "Repair Car Button"})
        world.object(button)->setActive(false);
    world.shop().refreshCarProperties();
    for (auto* button : {"Upgrade Car Button", "Paint Car Button", "Repair Car Button"})
        EXPECT_FALSE(world.shown(button)) << button;
    EXPECT_EQ(world.prefs().getInt("Selected Car", -1), 1) << "the car is still selected";
}

TEST(Garage, AnOwnedCarIsNotSoldTwice) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("CarP#1", 1);
        // Twice the price of 10000, so an unchanged balance is due to ownership and not to a lack
        // of gold.
        p.setInt("Gold", 20000);
    });
    world.shop().nextCar();
    world.shop().unlockCar();
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 20000);
}

TEST(Garage, EachModelIsCreatedOnceAndOnlyTheShownCarsPlaceIsVisible) {
    GarageWorld world;
    // Counts objects by the name prefix that GarageWorld gives its models, hidden ones included,
    // so a duplicate under a hidden car place is found too.
    auto modelCount = [&] {
        int n = 0;
        for (auto& o : world.game().scene().objects())
            if (o->name().rfind("Test Model", 0) == 0) ++n;
        return n;
    };
    // Only the displayed car has a model at first. The second appears with the first visit to car
    // 1, and going back and forth must reuse both.
    EXPECT_EQ(modelCount(), 1);
    world.shop().nextCar();
    world.shop().previousCar();
    world.shop().nextCar();
    EXPECT_EQ(modelCount(), 2);
    EXPECT_TRUE(world.shown("Car Place 1"));
    EXPECT_FALSE(world.shown("Car Place 0"));
    auto* model = world.object("Test Model 1");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().parent(), &world.object("Car Place 1")->transform());
    // A zero local position puts the model exactly on its car place.
    EXPECT_EQ(model->transform().localPosition(), platform::Vec3(0));
}

TEST(Garage, DamagedOrMissingContentIsReportedAndTheGarageStillWorks) {
    // Six cars give indexes 0 to 5, so 99 is out of range and the garage falls back to the first
    // car.
    GarageWorld world([](platform::Prefs& p) { p.setInt("Selected Car", 99); });
    EXPECT_TRUE(world.game().logContains("\"Selected Car\" 99 is not in the catalogue"));
    EXPECT_EQ(world.text("Garage Car Count"), "1/6");

    // The second car's model is missing.
    GarageWorld ghost;
    // This works after boot because a model file is read only when its car is first shown, and car
    // 1 has not been shown yet.
    std::filesystem::remove(ghost.engine().resources().assetsDir() + "/resources/Main Menu Cars/Test Model 1.json");
    ghost.shop().nextCar();
    EXPECT_TRUE(ghost.game().logContains("could not be created"));
    EXPECT_EQ(ghost.text("Garage Car Count"), "2/6");
    ghost.shop().OnCheckPaint(0);  // no body to paint: nothing happens
    ghost.shop().nextCar();
    EXPECT_EQ(ghost.text("Garage Car Count"), "3/6");
}

TEST(Garage, AMalformedCatalogueLeavesAnEmptyGarageAndTheWalletWorking) {
    GarageWorld world([](platform::Prefs& p) { p.setInt("CarP#3", 1); });
    // The temporary stream truncates the file and closes at the end of the statement, so the
    // broken text is on disk before the restart reads it.
    std::ofstream(world.engine().resources().assetsDir() + "/garage/test cars.json") << "{ \"_cars\": [ {";
    world.restart();
    EXPECT_TRUE(world.game().logContains("garage catalogue: no cars"));
    // These calls normally act on a car. With an empty catalogue each must return without indexing
    // into the list.
    world.shop().nextCar();
    world.shop().unlockCar();
    world.shop().OnUpdateSpeed();
    world.shop().unlockGiftCars("10");
    // Adding coins needs no car, so the balance and its text must still change.
    world.shop().addCoins(10);
    EXPECT_EQ(world.text("Gold Text"), "260");
    EXPECT_EQ(world.prefs().getInt("CarP#3", 0), 1) << "what the player owns is untouched";
}

}  // namespace
