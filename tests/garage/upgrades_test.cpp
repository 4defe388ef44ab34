// Upgrade steps, their panels and prices, the last (diamond) step, maximise-all, the meters
// and the "Car Updates" counter. The starter car of the test catalogue has top speed 200
// (240 at full upgrade), torque 300 (340), grip 0.5 (0.6), NOS consumption 10 (6), a gold
// unit of 500, a last step of 20 diamonds and maximise-all for 900.
#include <gtest/gtest.h>

#include "garage_world.h"

namespace {

using garage_test::GarageWorld;
using Panel = ShopManager::UpdatePanels;

// Buys upgrades through the shop's OnUpdate calls and compares the panel texts, meters and sounds
// with the records left in the prefs. Each attribute goes from level 1 to 5: three steps paid in
// gold at one, two and three times the car's gold unit, then one paid in diamonds. The level and
// the gain over the base value are stored under separate keys for each car, while "Car Updates" is
// shared by all cars. Balances, levels and fees are seeded through the GarageWorld callback, so
// they are in place before the shop first reads them.
TEST(Upgrades, FourStepsTakeTopSpeedToItsMaximum) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Gold", 100000);
        p.setInt("Diamonds", 100);
    });
    world.openPanel("Upgrade Panel");
    struct Step { const char* level; const char* next; const char* cost; const char* currency; };
    const Step steps[] = {
        {"1", "200 \u2192 210 km/h", "500", "UI/Icons/Gold"},
        {"2", "210 \u2192 220 km/h", "1000", "UI/Icons/Gold"},
        {"3", "220 \u2192 230 km/h", "1500", "UI/Icons/Gold"},
        {"4", "230 \u2192 240 km/h", "20", "UI/Icons/Diamond"},
    };
    // Each row describes the panel before its step is bought, and buying it brings up the next
    // row. The four steps share the gap evenly: (240 - 200) / 4 = 10 km/h.
    for (auto& s : steps) {
        EXPECT_EQ(world.text("Speed Upgrade Level"), s.level);
        EXPECT_EQ(world.text("Speed Upgrade Next"), s.next);
        EXPECT_EQ(world.text("Speed Upgrade Cost"), s.cost);
        EXPECT_EQ(world.object("Speed Upgrade Currency")->getComponent<platform::ui::RawImage>()->texture(), s.currency);
        // Drops the clips recorded so far, so that the comparison below sees the sound of this one
        // step.
        world.takeClips();
        world.shop().OnUpdateSpeed();
        EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::Turbo});
    }
    EXPECT_EQ(world.text("Speed Upgrade Level"), "5");
    EXPECT_EQ(world.text("Speed Upgrade Next"), "240 km/h (max)");
    EXPECT_EQ(world.text("Speed Upgrade Cost"), "Max") << "the button says so instead of standing empty";
    EXPECT_TRUE(world.shown("Speed Upgrade Cost"));
    EXPECT_FALSE(world.shown("Speed Upgrade Currency"));
    // The record holds the gain over the base, 4 x 10 = 40, and not the speed of 240 itself.
    EXPECT_FLOAT_EQ(world.prefs().getFloat("Car SpeedI#0", -1), 40);
    EXPECT_EQ(world.prefs().getInt("Car Speed#0", 0), 5);
    // The three gold steps cost 500 + 1000 + 1500 = 3000; the fourth takes 20 diamonds and no
    // gold.
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 100000 - 3000);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 0), 80);
    EXPECT_EQ(world.prefs().getInt("Car Updates", 0), 4);

    world.shop().OnUpdateSpeed();  // at the maximum: nothing is bought
    EXPECT_EQ(world.prefs().getInt("Car Updates", 0), 4);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 0), 80);
}

TEST(Upgrades, NosStepsLowerTheConsumptionAndFillTheMeter) {
    GarageWorld world([](platform::Prefs& p) { p.setInt("Gold", 10000); });
    EXPECT_EQ(world.text("Nos Upgrade Next"), "10 \u2192 9 NOS/s") << "lower is better";
    // The NOS meter fills as consumption drops, as (20 - consumption) / 20: 10 gives 0.5, and 9
    // after one step gives 11 / 20 = 0.55.
    EXPECT_FLOAT_EQ(world.scaleX("Nos Meter"), 0.5f);
    world.takeClips();
    world.shop().OnUpdateNos();
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::Nos});
    EXPECT_EQ(world.text("Nos Upgrade Next"), "9 \u2192 8 NOS/s");
    EXPECT_FLOAT_EQ(world.scaleX("Nos Meter"), 0.55f);
    // The stored gain is positive although consumption falls; it is taken off the base, 10 - 1 =
    // 9.
    EXPECT_FLOAT_EQ(world.prefs().getFloat("Car NosI#0", -1), 1);

    world.shop().OnUpdateTire();
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::Skid});
    // One grip step is (0.6 - 0.5) / 4 = 0.025, and the meter takes the value without scaling it.
    EXPECT_FLOAT_EQ(world.scaleX("Grip Meter"), 0.525f) << "grip is shown as the fraction it is";
    // Speed is drawn against 400 and torque against 1000; both still show the base values, as only
    // NOS and grip were bought.
    EXPECT_FLOAT_EQ(world.scaleX("Speed Meter"), 200.0f / 400);
    EXPECT_FLOAT_EQ(world.scaleX("Torque Meter"), 300.0f / 1000);
}

TEST(Upgrades, StepPricesWithTheVipUpgradeFee) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Upgrade Fee VIP", 10);
        // Exactly the sum of the three discounted steps, 450 + 900 + 1350 = 2700, so a price that
        // is off by one leaves gold over or stops the third step.
        p.setInt("Gold", 2700);
    });
    for (const char* price : {"450", "900", "1350"}) {
        EXPECT_EQ(world.text("Torque Upgrade Cost"), price);
        world.shop().OnUpdateTorque();
    }
    EXPECT_EQ(world.prefs().getInt("Gold", -1), 0);
    EXPECT_EQ(world.text("Torque Upgrade Cost"), "18") << "then the diamond step, 20 less 10 %";
    EXPECT_TRUE(world.shop().updateVariables(Panel::Torque)._currencyTypeDiamond);
}

TEST(Upgrades, TooLittleGoldOpensTheShopAndBuysNothing) {
    // One short of the first step's 500.
    GarageWorld world([](platform::Prefs& p) { p.setInt("Gold", 499); });
    world.shop().OnUpdateSpeed();
    EXPECT_EQ(world.menu().shopOpened, 1);
    EXPECT_EQ(world.prefs().getInt("Car Speed#0", 1), 1);
    // The key must be absent, not just zero: a refused step writes no counter at all.
    EXPECT_FALSE(world.prefs().hasKey("Car Updates"));
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 499);
}

// The last step shows its price after the VIP discount and is checked against that price.
TEST(Upgrades, TheDiamondStepIsCheckedAgainstTheDiscountedPriceItShows) {
    struct Case { int diamonds; bool bought; int diamondsAfter; };
    // 25 % off 20 leaves 15. With 14 the player is one short and with 15 pays exactly; 19 is the
    // case that fails if the check uses the full price of 20.
    for (auto c : {Case{14, false, 14}, Case{15, true, 0}, Case{19, true, 4}, Case{20, true, 5}}) {
        GarageWorld world([&](platform::Prefs& p) {
            p.setInt("Upgrade Fee VIP", 25);
            p.setInt("Diamonds", c.diamonds);
            // Level 4 goes with a gain of three steps, 3 x 10 = 30, which leaves the diamond step
            // as the next one.
            p.setInt("Car Speed#0", 4);
            p.setFloat("Car SpeedI#0", 30);
        });
        EXPECT_EQ(world.text("Speed Upgrade Cost"), "15");
        world.shop().OnUpdateSpeed();
        EXPECT_EQ(world.menu().shopOpened, c.bought ? 0 : 1) << c.diamonds;
        EXPECT_EQ(world.prefs().getInt("Diamonds", -1), c.diamondsAfter) << c.diamonds;
        EXPECT_EQ(world.prefs().getInt("Car Speed#0", 0), c.bought ? 5 : 4) << c.diamonds;
        // The default of 250 is the starting gold, so the check holds when the gold record was
        // never written.
        EXPECT_EQ(world.prefs().getInt("Gold", 250), 250) << "the diamond step takes no gold";
    }
}

TEST(Upgrades, MaximiseAllIsOfferedUntilEveryAttributeIsAtTheTop) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Diamonds", 1000);
        p.setInt("Upgrade Fee VIP", 0);
        // Levels alone are seeded, without their gains, so the gains checked further down can only
        // have been written by maximise-all.
        for (auto* key : {"Car Speed#0", "Car Torque#0", "Car Nos#0"}) p.setInt(key, 5);
        p.setInt("Car Grip#0", 4);
    });
    world.openPanel("Upgrade Panel");
    // A single attribute below level 5 is enough to keep the offer up.
    EXPECT_TRUE(world.shown("Max All Button")) << "levels 5, 5, 5, 4";
    EXPECT_EQ(world.text("Max All Cost"), "900 Max");
    world.takeClips();
    world.shop().OnUpdateAlltoMax();
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::UnlockCars});
    EXPECT_FALSE(world.shown("Max All Button"));
    EXPECT_EQ(world.prefs().getInt("Diamonds", 0), 100) << "the price does not depend on the levels reached";
    // The whole purchase counts as one update, however many levels it raises.
    EXPECT_EQ(world.prefs().getInt("Car Updates", 0), 1);
    // Each gain is the full distance from base to top: 240 - 200, 340 - 300, 10 - 6 and 0.6 - 0.5.
    struct Expect { const char* key; float value; };
    for (auto e : {Expect{"Car SpeedI#0", 40}, Expect{"Car TorqueI#0", 40}, Expect{"Car NosI#0", 4}, Expect{"Car GripI#0", 0.1f}})
        EXPECT_FLOAT_EQ(world.prefs().getFloat(e.key, -1), e.value) << e.key;
    EXPECT_EQ(world.text("Grip Upgrade Next"), "60 % (max)") << "grip shows as a percentage";
    for (auto* cost : {"Speed Upgrade Cost", "Torque Upgrade Cost", "Nos Upgrade Cost", "Grip Upgrade Cost"})
        EXPECT_EQ(world.text(cost), "Max") << cost;
    EXPECT_FLOAT_EQ(world.scaleX("Nos Meter"), (20 - (10 - 4)) / 20.0f);

    world.shop().OnUpdateAlltoMax();  // all at the top already: never charged again
    EXPECT_EQ(world.prefs().getInt("Diamonds", 0), 100);
    EXPECT_EQ(world.prefs().getInt("Car Updates", 0), 1);
}

TEST(Upgrades, MaximiseAllWithTheVipFeeAndTooFewDiamonds) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Upgrade Fee VIP", 10);
        // 10 % off 900 is 810, so the player is one diamond short.
        p.setInt("Diamonds", 809);
    });
    world.openPanel("Upgrade Panel");
    EXPECT_EQ(world.text("Max All Cost"), "810 Max");
    world.shop().OnUpdateAlltoMax();
    EXPECT_EQ(world.menu().shopOpened, 1);
    EXPECT_EQ(world.prefs().getInt("Car Speed#0", 1), 1);
    EXPECT_FALSE(world.prefs().hasKey("Car Updates"));
    // The balance is changed behind the shop's back, so the second try succeeds only if the shop
    // reads the record again when it is called.
    world.prefs().setInt("Diamonds", 810);
    world.shop().OnUpdateAlltoMax();
    EXPECT_EQ(world.prefs().getInt("Diamonds", -1), 0);
    EXPECT_EQ(world.prefs().getInt("Car Speed#0", 1), 5);
}

TEST(Upgrades, AnAttributeWithNothingToUpgradeShowsMaxAtOnce) {
    GarageWorld world;
    // Stepping back from the first car goes round to car 5, as the "#5" key below shows.
    world.shop().previousCar();  // Flat Car: top speed 250 at base and full upgrade
    EXPECT_EQ(world.text("Speed Upgrade Next"), "250 km/h (max)");
    EXPECT_EQ(world.text("Speed Upgrade Level"), "1") << "the level read before the build stored 5";
    EXPECT_EQ(world.prefs().getInt("Car Speed#5", 0), 5);
    // Reading the car again picks up the stored level 5, which the first build of the panel was
    // too early to show.
    world.shop().refreshCarProperties();
    EXPECT_EQ(world.text("Speed Upgrade Level"), "5");
    EXPECT_TRUE(world.shop().updateVariables(Panel::TopSpeed)._maxUpdate);
    // Torque on the same car can still be raised: the maximum is decided for each attribute, not
    // for the car.
    EXPECT_FALSE(world.shop().updateVariables(Panel::Torque)._maxUpdate);
}

TEST(Upgrades, PanelsFollowTheCarOnDisplay) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Gold", 100000);
        // Marks the second car as owned.
        p.setInt("CarP#1", 1);
    });
    world.shop().OnUpdateSpeed();
    world.shop().nextCar();
    EXPECT_EQ(world.text("Speed Upgrade Level"), "1") << "the second car has its own levels";
    world.shop().OnUpdateSpeed();
    EXPECT_EQ(world.prefs().getInt("Car Speed#1", 0), 2);
    EXPECT_EQ(world.prefs().getInt("Car Speed#0", 0), 2);
    // One step on each car makes two: the counter is kept across cars, unlike the levels.
    EXPECT_EQ(world.prefs().getInt("Car Updates", 0), 2);
}

}  // namespace
