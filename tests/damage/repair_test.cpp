// Damage in the garage: the repair panel's price and buttons, timed repairs that run on
// the device clock across scenes and restarts, the instant repair, and the way to level
// selection closed to a car under repair or at 60 damage or more.
#include <gtest/gtest.h>

#include "../garage/garage_world.h"
#include "damage/repair_record.h"
#include "platform/ui/raw_image.h"

namespace {

using garage_test::GarageWorld;

// Checks a car's repair through the stored prefs, the texts and buttons on screen, and the clips
// played. A test seeds a world with damage and money, usually through damagedStarter, starts a
// repair with OnRepair or finds one already stored, and runs two frames so that the repair step
// gets to work. Time then passes in two ways: the device clock decides how much of the repair is
// done, and game time lets the step run again and notice it. The running repair lives in the prefs
// as a flag, Repairing#0, and a start moment, Repairing#0R, and both go when it ends.
GarageWorld damagedStarter(int damage, int gold = 250, int diamonds = 1) {
    return GarageWorld([=](platform::Prefs& p) {
        // The key's spelling matters: the garage takes the damage from this exact name, and the
        // tests read it back.
        p.setInt("Car Demage#0", damage);
        p.setInt("Gold", gold);
        p.setInt("Diamonds", diamonds);
    });
}

void openRepair(GarageWorld& world) {
    world.openPanel("Repair Panel");
    world.repair().OnOpenDemage();
}

// The garage rounds damage / 10 down and the race rounds it up, so 15 points take 1 minute in one
// and 2 in the other, while 10 and 100 agree. Gold is 15 a point without a cap: 59 * 15 = 885 and
// 101 * 15 = 1515.
TEST(RepairRecord, LengthsAndPrices) {
    struct Case { int damage; int garageMinutes; int raceMinutes; int gold; };
    const Case cases[] = {
        {0, 0, 0, 0}, {5, 0, 1, 75}, {10, 1, 1, 150}, {15, 1, 2, 225}, {59, 5, 6, 885}, {100, 10, 10, 1500}, {101, 10, 11, 1515},
    };
    for (auto c : cases) {
        EXPECT_EQ(damage::garageRepairMinutes(c.damage), c.garageMinutes) << c.damage;
        EXPECT_EQ(damage::raceRepairMinutes(c.damage), c.raceMinutes) << c.damage;
        EXPECT_EQ(damage::repairCost(c.damage), c.gold) << c.damage;
    }
}

// 59 and 60 sit on either side of the limit, and exactly one of the button and the warning shows
// in each case. At 130 the bar's scale is 1.3, since neither the damage nor the bar is clamped.
TEST(Repair, TheWayToRacingClosesAt60Damage) {
    struct Case { int damage; bool next; bool warning; };
    for (auto c : {Case{0, true, false}, Case{59, true, false}, Case{60, false, true}, Case{130, false, true}}) {
        GarageWorld world = damagedStarter(c.damage);
        EXPECT_EQ(world.shown("Next"), c.next) << c.damage;
        EXPECT_EQ(world.shown("Damage Warning"), c.warning) << c.damage;
        EXPECT_EQ(world.repair()._localDemage, c.damage);
        EXPECT_FLOAT_EQ(world.scaleX("Repair Damage Bar"), c.damage / 100.0f) << "above 100 the bar is wider than full";
    }
}

TEST(Repair, ThePanelOffersATimedRepairForGold) {
    GarageWorld world = damagedStarter(15);
    openRepair(world);
    EXPECT_EQ(world.text("Repair Cost Text"), "225");
    EXPECT_EQ(world.object("Repair Cost Icon")->getComponent<platform::ui::RawImage>()->texture(), "UI/Icons/Gold");
    EXPECT_TRUE(world.shown("Start Repair Button"));
    EXPECT_FALSE(world.shown("Repair Now Button")) << "instant repair only while a timed one runs";
    EXPECT_FALSE(world.shown("Repair Arrow"));
    EXPECT_EQ(world.text("Repair Timer"), "Condition");

    GarageWorld undamaged = damagedStarter(0);
    openRepair(undamaged);
    for (auto* name : {"Start Repair Button", "Repair Now Button", "Repair Cost", "Repair Arrow"})
        EXPECT_FALSE(undamaged.shown(name)) << name;
}

// 15 points cost 225, so 224 is one gold short. The refusal must leave the gold alone and store no
// repair.
TEST(Repair, TooLittleGoldOpensTheShop) {
    GarageWorld world = damagedStarter(15, 224);
    openRepair(world);
    world.repair().OnRepair();
    EXPECT_EQ(world.menu().shopOpened, 1);
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 224);
    EXPECT_FALSE(world.prefs().hasKey("Repairing#0"));
}

// 5 / 10 rounds down to 0 minutes, so the repair is already over when the step first looks at it.
// The price is still charged: 250 - 5 * 15 = 175.
TEST(Repair, Damage5IsRepairedAtTheFirstStepAfterPaying) {
    GarageWorld world = damagedStarter(5);
    openRepair(world);
    // Drops the clips played so far, so that the list checked below starts with the click of
    // OnRepair.
    world.takeClips();
    world.repair().OnRepair();
    EXPECT_EQ(world.prefs().getInt("Gold", 0), 175);
    EXPECT_EQ(world.text("Gold Text"), "175");
    EXPECT_EQ(world.repair().repairTime(), 0);
    world.game().frames(2);
    EXPECT_EQ(world.prefs().getInt("Car Demage#0", -1), 0);
    EXPECT_FALSE(world.prefs().hasKey("Repairing#0"));
    EXPECT_FALSE(world.prefs().hasKey("Repairing#0R"));
    EXPECT_EQ(world.takeClips(), (std::vector<InterfaceClips>{InterfaceClips::Click, InterfaceClips::Repair}));
    EXPECT_EQ(world.text("Repair Timer"), "No damage");
    EXPECT_FALSE(world.shown("Start Repair Button"));
}

TEST(Repair, Damage15TakesAMinuteOfTheDeviceClock) {
    GarageWorld world = damagedStarter(15);
    openRepair(world);
    world.repair().OnRepair();
    world.game().frames(2);
    EXPECT_TRUE(world.prefs().hasKey("Repairing#0"));
    EXPECT_EQ(world.prefs().kindOf("Repairing#0R"), platform::PrefKind::Text);
    // The text runs one second behind the time left: with the full 60 seconds to go it reads
    // 00:59, and with one second to go 00:00.
    EXPECT_EQ(world.text("Repair Timer"), "Repairing 00:59");
    EXPECT_TRUE(world.shown("Repair Now Button"));
    EXPECT_TRUE(world.shown("Repair Arrow"));
    EXPECT_FALSE(world.shown("Start Repair Button"));
    // The price now shown is the instant repair's, 2 diamonds, in place of the 225 gold.
    EXPECT_EQ(world.text("Repair Cost Text"), "2");
    EXPECT_FALSE(world.object("Next")->activeSelf());

    // Moving the clock alone changes nothing on screen; the 5.1 seconds of game time give the
    // repair step its next turn. They don't count towards the repair, or it would be over here at
    // 59 + 5.1 seconds.
    world.game().clock().advance(59);
    world.game().advance(5.1);
    EXPECT_TRUE(world.prefs().hasKey("Repairing#0")) << "one second to go";
    EXPECT_EQ(world.text("Repair Timer"), "Repairing 00:00");
    world.game().clock().advance(1);
    world.game().advance(5.1);
    EXPECT_FALSE(world.prefs().hasKey("Repairing#0"));
    EXPECT_EQ(world.prefs().getInt("Car Demage#0", -1), 0);
    EXPECT_EQ(world.text("Repair Timer"), "No damage");
}

// 30 points cost 450 gold, more than the default 250, and take 3 minutes.
TEST(Repair, ARepairRunsOnWhileTheGameIsClosedAndTheNotificationShowsIt) {
    GarageWorld world = damagedStarter(30, 1000);
    openRepair(world);
    world.repair().OnRepair();
    world.game().frames(2);
    // Kept to prove that the restart resumes this repair: a rewritten start would give the player
    // the full 3 minutes again.
    std::string stamp = world.prefs().getString("Repairing#0R", "");
    world.menu().closePanel();
    world.menu().openPanels = 0;
    world.repair().activateNotificationPanel();
    EXPECT_TRUE(world.shown("Repair Notification"));
    EXPECT_FALSE(world.shown("Next"));

    world.game().clock().advance(60);
    world.restart();
    EXPECT_TRUE(world.shown("Repair Notification"));
    world.game().frames(2);
    EXPECT_EQ(world.text("Repair Notification Timer"), "01:59");
    EXPECT_EQ(world.prefs().getString("Repairing#0R", ""), stamp) << "showing the car again never moves the start";

    // 1 + 3 minutes have now passed against a length of 3, so the repair ends in the first frames
    // after the restart.
    world.game().clock().advance(3 * 60);
    world.restart();
    world.game().frames(2);
    EXPECT_EQ(world.prefs().getInt("Car Demage#0", -1), 0);
    EXPECT_FALSE(world.shown("Repair Notification"));
    EXPECT_TRUE(world.shown("Next"));
}

// Only the repeating step stops with the car off display. The stored start stays, so the 30
// seconds spent on the other car count: 180 - 30 leaves 150, shown as 02:29.
TEST(Repair, ShowingAnotherCarStopsTheStepAndComingBackKeepsTheStart) {
    GarageWorld world = damagedStarter(30, 1000);
    world.repair().OnRepair();
    world.game().frames(2);
    std::string stamp = world.prefs().getString("Repairing#0R", "");
    world.shop().nextCar();
    EXPECT_FALSE(world.repair().isInvoking("repairing"));
    EXPECT_FALSE(world.shown("Repair Notification")) << "the car on display is not under repair";
    world.game().clock().advance(30);
    world.shop().previousCar();
    EXPECT_TRUE(world.repair().isInvoking("repairing"));
    EXPECT_EQ(world.prefs().getString("Repairing#0R", ""), stamp);
    world.game().frames(2);
    EXPECT_EQ(world.repair().timeLeftText(), "02:29");
}

TEST(Repair, TwoDiamondsFinishARunningRepairAtOnce) {
    GarageWorld world = damagedStarter(90, 2000, 2);
    openRepair(world);
    world.repair().OnRepairNow();  // no repair runs yet: not offered
    EXPECT_EQ(world.prefs().getInt("Diamonds", 0), 2);
    world.repair().OnRepair();
    world.game().frames(2);
    world.takeClips();
    world.repair().OnRepairNow();
    EXPECT_EQ(world.prefs().getInt("Diamonds", -1), 0);
    EXPECT_EQ(world.prefs().getInt("Gold", -1), 2000 - 1350) << "the gold of the timed repair is not refunded";
    EXPECT_EQ(world.prefs().getInt("Car Demage#0", -1), 0);
    EXPECT_FALSE(world.prefs().hasKey("Repairing#0R"));
    // The instant repair plays no click, only the sound of a finished repair.
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::Repair});
    EXPECT_FALSE(world.repair().isInvoking("repairing"));
    EXPECT_FALSE(world.shown("Repair Now Button"));
    // With the panel closed and none counted as open, the status is judged afresh, and the way to
    // racing is open again although the car had 90 damage.
    world.menu().closePanel();
    world.menu().openPanels = 0;
    world.repair().checkRepairStatus(0, 0);
    EXPECT_TRUE(world.shown("Next"));
}

// The instant repair costs 2 diamonds. With 1, nothing is taken and the timed repair runs on.
TEST(Repair, InstantRepairWithOneDiamondOpensTheShop) {
    GarageWorld world = damagedStarter(40, 1000, 1);
    world.repair().OnRepair();
    world.game().frames(2);
    world.repair().OnRepairNow();
    EXPECT_EQ(world.menu().shopOpened, 1);
    EXPECT_TRUE(world.prefs().hasKey("Repairing#0"));
    EXPECT_EQ(world.prefs().getInt("Diamonds", -1), 1);
}

// 15 points make 1 minute here but 2 in the race. With 30 seconds gone, 30 are left, shown as
// 00:29; the race's length would give 01:29.
TEST(Repair, ARepairStartedInTheRaceIsFoundRunningByTheGarage) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Car Demage#0", 15);
        p.setInt("Repairing#0", 1);
        p.setString("Repairing#0R", "2024/12/31/23/59/30");  // 30 s before the test clock's start
    });
    world.game().frames(2);
    EXPECT_TRUE(world.repair()._repairingStatus);
    EXPECT_EQ(world.text("Repair Timer"), "Repairing 00:29") << "the garage judges it with its own length (1 minute)";
}

// Starting again means the full length from now: 20 points take 2 minutes, shown as 01:59, and
// after 120 seconds the car is whole. A stamp that could not be read and was not replaced would
// never come to an end.
TEST(Repair, ADamagedRepairStampStartsTheRepairAgainInsteadOfKeepingTheCarForEver) {
    struct Stamp {
        const char* name;
        void (*store)(platform::Prefs&);
    };
    // One stamp has the right kind but unreadable content, the other the wrong kind of pref
    // altogether.
    const Stamp stamps[] = {
        {"a text that is no moment", [](platform::Prefs& p) { p.setString("Repairing#0R", "not a moment"); }},
        {"an integer where a stamp belongs", [](platform::Prefs& p) { p.setInt("Repairing#0R", 5); }},
    };
    for (const Stamp& stamp : stamps) {
        SCOPED_TRACE(stamp.name);
        GarageWorld world([&stamp](platform::Prefs& p) {
            p.setInt("Car Demage#0", 20);
            p.setInt("Repairing#0", 1);
            stamp.store(p);
        });
        world.game().frames(2);
        EXPECT_TRUE(world.game().logContains("is damaged"));
        EXPECT_EQ(world.text("Repair Timer"), "Repairing 01:59");
        world.game().clock().advance(120);
        world.game().advance(5.1);
        EXPECT_EQ(world.prefs().getInt("Car Demage#0", -1), 0);
    }
}

}  // namespace
