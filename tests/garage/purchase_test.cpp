// Product ids and their grants, and the paid path of the diamond packs: a pack is granted
// only when the player confirms the purchase.
#include <gtest/gtest.h>

#include "garage_world.h"
#include "platform/purchases/sandbox_purchases.h"

namespace {

using garage_test::GarageWorld;

// Drives the garage's store by two routes and reads the outcome back from the prefs, the texts and
// the log. Purchase grants a product id at once, while BuyPack only opens a purchase that waits in
// the sandbox backend until it is confirmed or cancelled. A confirmed purchase is kept by the
// backend until a garage is there to grant it, which may be after a restart. Each test builds its
// own GarageWorld, so the diamond balance starts from 1 unless prefs are seeded.
platform::purchases::SandboxPurchases& sandbox(GarageWorld& world) {
    return dynamic_cast<platform::purchases::SandboxPurchases&>(
        world.engine().service<platform::purchases::Purchases>().backend());
}

// Every id gets a world of its own, so results do not add up: from a balance of 1, "Diamonds50"
// gives 1 + 50 = 51 and "Diamonds200" gives 1 - 200 = -199.
TEST(ProductIds, EachIdGrantsItsProductAndNothingElse) {
    struct Case { const char* sku; int diamondsAfter; std::vector<int> carsOwned; };
    const Case cases[] = {
        {"Diamonds50", 51, {}},
        {"Diamonds100", 101, {}},
        {"Diamonds220", 221, {}},
        {"Diamonds350", 351, {}},
        {"Diamonds650", 651, {}},
        {"Diamonds200", -199, {}},   // the first gift offer's price; the balance may go negative
        {"Diamonds1000", -999, {}},
        {"GIFTS10", 1, {10}},
        {"GIFTS141516", 1, {14, 15, 16}},
        {"GIFTS14,15,16", 1, {}},    // the list with its commas kept is no product
        {"diamonds50", 1, {}},       // ids are case-sensitive
        {"Diamonds75", 1, {}},
        {"", 1, {}},
    };
    for (auto& c : cases) {
        GarageWorld world;
        world.store().Purchase(c.sku);
        // Pid holds the id as it was passed in, even one that matches no product.
        EXPECT_EQ(world.store().Pid, c.sku);
        // The read default of 1 equals the starting balance, so an id that grants nothing passes
        // whether or not the key was ever written.
        EXPECT_EQ(world.prefs().getInt("Diamonds", 1), c.diamondsAfter) << c.sku;
        // All four gift cars are checked for every id, so a grant that unlocks a car too many
        // fails as surely as one that misses a car.
        for (int car : {10, 14, 15, 16}) {
            bool expected = std::find(c.carsOwned.begin(), c.carsOwned.end(), car) != c.carsOwned.end();
            EXPECT_EQ(world.prefs().getInt("CarP#" + std::to_string(car), 0), expected ? 1 : 0) << c.sku << " car " << car;
        }
        EXPECT_EQ(world.text("Diamond Text"), std::to_string(c.diamondsAfter)) << c.sku;
    }
}

TEST(ProductIds, UnknownIdsAreLoggedAndSubtractionsNamed) {
    GarageWorld world;
    world.store().Purchase("GIFTS14,15,16");
    EXPECT_TRUE(world.game().logContains("unknown product id \"GIFTS14,15,16\""));
    world.store().Purchase("Diamonds200");
    EXPECT_TRUE(world.game().logContains("call subtract : Diamonds200"));
}

TEST(GiftOffers, EachOfferHidesOnceAllItsCarsAreOwned) {
    GarageWorld world;
    EXPECT_TRUE(world.shown("1st Offer"));
    EXPECT_TRUE(world.shown("2nd Offer"));
    world.shop().unlockGiftCars("14,15,16");
    EXPECT_TRUE(world.shown("1st Offer")) << "car 10 is not owned yet";
    EXPECT_FALSE(world.shown("2nd Offer"));
    EXPECT_EQ(world.prefs().getInt("Car Count", -1), 4) << "the first car and three gifts";
    world.shop().unlockGiftCars("10");
    EXPECT_FALSE(world.shown("1st Offer"));
    EXPECT_EQ(world.prefs().getInt("Car Count", -1), 5);
    // Cars 10 and 14 are both owned by now, so the count has to stay at 5 instead of going up to
    // 7.
    world.shop().unlockGiftCars("10,14");
    EXPECT_EQ(world.prefs().getInt("Car Count", -1), 5) << "a car already owned counts once";
    // No clips were taken earlier in this test, so the last one is compared rather than the whole
    // list.
    EXPECT_EQ(world.takeClips().back(), InterfaceClips::UnlockCars);
}

TEST(GiftOffers, PartOfTheSecondOfferOwnedKeepsItOnSale) {
    GarageWorld world;
    // Leaving out the middle car, 15, catches a check that looks only at the first or last car of
    // the offer.
    world.shop().unlockGiftCars("14,16");
    EXPECT_TRUE(world.shown("2nd Offer"));
    // After a restart the offer has to be worked out again from the stored cars, not from what the
    // shop remembered.
    world.restart();
    EXPECT_TRUE(world.shown("2nd Offer")) << "hidden only by owning all three";
    world.shop().unlockGiftCars("15");
    EXPECT_FALSE(world.shown("2nd Offer"));
}

TEST(DiamondPacks, AConfirmedPurchaseIsGrantedAndACancelledOneIsNot) {
    GarageWorld world;
    ASSERT_TRUE(world.store().BuyPack("Diamonds100"));
    // A few frames without an answer must leave the balance alone; waiting is not consent.
    world.game().frames(3);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 1) << "nothing before the player confirms";

    world.game().run("purchase confirm");
    // The answer takes effect in a frame, so one has to run before the balance is read.
    world.game().frames(1);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 101);
    EXPECT_EQ(world.text("Diamond Text"), "101");

    ASSERT_TRUE(world.store().BuyPack("Diamonds650"));
    world.game().run("purchase cancel");
    world.game().frames(2);
    // The balance is still 101 from the first pack; granting the cancelled one would make it 751.
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 101);
    EXPECT_FALSE(sandbox(world).waiting().has_value());
}

TEST(DiamondPacks, OnlyPacksOnSaleAndOnePurchaseAtATime) {
    GarageWorld world;
    // "Diamonds200", "Diamonds1000" and "GIFTS10" are ids that Purchase acts on, yet BuyPack must
    // refuse them along with the unknown ones.
    for (const char* notAPack : {"Diamonds200", "Diamonds1000", "GIFTS10", "Diamonds75", "diamonds50"}) {
        EXPECT_FALSE(world.store().BuyPack(notAPack)) << notAPack;
        // A refusal must not leave a purchase waiting either, or a later confirm would pay for it.
        EXPECT_FALSE(sandbox(world).waiting().has_value()) << notAPack;
    }
    ASSERT_TRUE(world.store().BuyPack("Diamonds50"));
    EXPECT_FALSE(world.store().BuyPack("Diamonds100")) << "the first purchase still waits for an answer";
    world.game().run("purchase confirm");
    world.game().frames(1);
    // 1 + 50 = 51; had the refused second pack replaced the first or joined it, the balance would
    // be 101 or 151.
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 51) << "only the waiting pack is granted";
    // The only purchase has been answered, so a second confirm must return an error. The assertion
    // after it guards the dereference of the optional.
    auto error = world.game().script().runLine("purchase confirm");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("no purchase waits"), std::string::npos) << *error;
}

TEST(DiamondPacks, APurchaseConfirmedWhileTheGarageIsGoneIsGrantedWhenItComesBack) {
    GarageWorld world;
    ASSERT_TRUE(world.store().BuyPack("Diamonds220"));
    world.leave();
    // Confirmed through the backend while the garage is gone: the two frames that follow find
    // nobody to grant the pack, so the balance stays at 1.
    sandbox(world).confirm();
    world.game().frames(2);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 1);
    world.comeBack();
    // Coming back is enough for the grant, with no frame run in between: 1 + 220 = 221.
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 221);
    EXPECT_EQ(world.text("Diamond Text"), "221");
}

TEST(DiamondPacks, APaidPurchaseTheGameQuitBeforeGrantingIsGrantedOnceAtTheNextStart) {
    GarageWorld world;
    ASSERT_TRUE(world.store().BuyPack("Diamonds350"));
    world.leave();
    sandbox(world).confirm();
    world.game().frames(2);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 1) << "no shop to grant it yet";
    EXPECT_EQ(sandbox(world).kept().size(), 1u) << "paid: the store keeps it";

    world.restart();  // the game quit in the race; the garage opens at the next start
    world.game().frames(1);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 351);
    EXPECT_TRUE(sandbox(world).kept().empty()) << "consumed with its grant";
    EXPECT_FALSE(world.prefs().hasKey(platform::purchases::SandboxPurchases::KEPT_KEY));

    // The second start finds no kept purchase; granting the pack again would give 701.
    world.restart();
    world.game().frames(1);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 351) << "granted once, not at every start";
}

TEST(DiamondPacks, PurchasesKeptFromEarlierRunsAreGrantedOnceEachAndAnUnreadableOneIsLogged) {
    // The prefs are filled before the world starts. Kept purchases stand one to a line as token,
    // space, product, and the bad line sits in the middle to show that reading goes on past it: 1
    // + 50 + 100 = 151.
    GarageWorld world([](platform::Prefs& prefs) {
        prefs.setString(platform::purchases::SandboxPurchases::KEPT_KEY, "7 Diamonds50\ngarbage\n9 Diamonds100\n");
    });
    world.game().frames(1);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 151) << "both kept packs, once each";
    EXPECT_TRUE(sandbox(world).kept().empty());
    EXPECT_TRUE(world.game().logContains("\"garbage\" is not \"token product\""));
}

TEST(DiamondPacks, TwoPurchasesPaidWhileTheGarageIsGoneAreKeptApartAndBothGranted) {
    GarageWorld world;
    world.leave();
    // Bought through the service itself. Each pack is confirmed before the next is bought, since
    // only one purchase may wait at a time.
    auto& purchases = world.engine().service<platform::purchases::Purchases>();
    for (const char* pack : {"Diamonds50", "Diamonds100"}) {
        ASSERT_TRUE(purchases.buy(pack));
        sandbox(world).confirm();
        world.game().frames(1);
    }
    auto kept = sandbox(world).kept();
    // This has to be an assertion that stops the test, because the next check indexes both
    // entries.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_NE(kept[0].first, kept[1].first) << "each purchase has its own token";
    world.comeBack();
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 151);
    EXPECT_TRUE(sandbox(world).kept().empty());
}

}  // namespace
