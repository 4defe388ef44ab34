// The advertising service without a network, and the store sandbox: what the game sees of
// them, and the script commands that stand in for the player.
#include <gtest/gtest.h>

#include "headless_game.h"
#include "platform/ads/local_ads.h"
#include "platform/purchases/sandbox_purchases.h"

namespace {

using platform::ads::ShowResult;
using testing_support::HeadlessGame;

// A game with its advertising service and a list of the results in the order they arrive. The game
// is declared before the service reference because members are initialised in that order and the
// reference is taken from the game's engine.
struct AdWorld {
    // No scene: the launch scene would start the service itself.
    HeadlessGame game{{.boot = false}};
    platform::ads::Advertising& ads = game.engine().service<platform::ads::Advertising>();
    std::vector<ShowResult> results;

    // The callback keeps a pointer to this object, so the AdWorld must stay where it is until the
    // result has arrived.
    void show(std::string_view placement = "rewardedVideo") {
        ads.show(placement, [this](ShowResult r) { results.push_back(r); });
    }
};

TEST(Adverts, NothingIsReadyBeforeTheServiceStarts) {
    AdWorld w;
    EXPECT_FALSE(w.ads.isInitialized());
    EXPECT_FALSE(w.ads.isReady());
    w.show();
    // A refused show also reports through the callback, and the test runs a frame before it looks
    // for the result.
    w.game.frames(1);
    EXPECT_EQ(w.results, std::vector<ShowResult>{ShowResult::Failed});
    w.ads.initialize("1234567", true);
    EXPECT_TRUE(w.ads.isInitialized());
    EXPECT_TRUE(w.ads.isReady());
    EXPECT_TRUE(w.ads.isReady("rewardedVideo"));
}

// Callers can rely on show returning before their handler runs, so they may finish setting up
// their own state after the call.
TEST(Adverts, ResultsArriveBetweenFramesNeverInsideShow) {
    AdWorld w;
    w.ads.initialize("1234567", true);
    w.show();
    EXPECT_TRUE(w.results.empty());
    w.game.frames(1);
    EXPECT_EQ(w.results, std::vector<ShowResult>{ShowResult::Finished});
    // Further frames would reveal a result that is delivered twice.
    w.game.frames(3);
    EXPECT_EQ(w.results.size(), 1u) << "each advert ends once";
}

TEST(Adverts, ScriptsDecideHowTheNextAdvertsEnd) {
    AdWorld w;
    w.ads.initialize("1234567", true);
    // The scripted endings queue up and are used in order, one per advert. The loop shows three
    // adverts for two queued endings, so the third falls back to Finished.
    w.game.run("ad next skipped\nad next failed");
    for (int i = 0; i < 3; ++i) {
        w.show();
        w.game.frames(1);
    }
    EXPECT_EQ(w.results, (std::vector<ShowResult>{ShowResult::Skipped, ShowResult::Failed, ShowResult::Finished}));

    // Unlike "ad next", this is a lasting state: it holds until "ad ready" lifts it.
    w.game.run("ad unready");
    EXPECT_FALSE(w.ads.isReady());
    w.show();
    w.game.frames(1);
    EXPECT_EQ(w.results.back(), ShowResult::Failed) << "an advert that is not ready cannot be watched";
    w.game.run("ad ready");
    EXPECT_TRUE(w.ads.isReady());
}

// Calling show from inside a result handler must neither lose the new request nor answer it within
// the same poll.
TEST(Adverts, AHandlerMayAskForTheNextAdvert) {
    AdWorld w;
    w.ads.initialize("1234567", true);
    w.ads.show("rewardedVideo", [&](ShowResult r) {
        w.results.push_back(r);
        // Uses the plain handler of AdWorld, which only records, so the chain ends after two
        // adverts.
        w.show();
    });
    w.game.frames(1);
    EXPECT_EQ(w.results.size(), 1u) << "the second one ends at the next poll";
    w.game.frames(1);
    EXPECT_EQ(w.results.size(), 2u);
}

TEST(StoreScripts, BadCommandsSayHowToWriteThem) {
    HeadlessGame game;
    struct Case { const char* line; const char* message; };
    // The last two lines are well formed but have no purchase to act on, so they must get a
    // different message from the usage text.
    const Case cases[] = {
        {"ad", "usage: ad"},
        {"ad next maybe", "usage: ad"},
        {"ad sometimes", "usage: ad"},
        {"purchase", "usage: purchase"},
        {"purchase refund", "usage: purchase"},
        {"purchase confirm", "no purchase waits"},
        {"purchase cancel", "no purchase waits"},
    };
    for (auto c : cases) {
        auto error = game.script().runLine(c.line);
        // An assertion that ends the test here, because the next line dereferences the optional.
        ASSERT_TRUE(error.has_value()) << c.line;
        EXPECT_NE(error->find(c.message), std::string::npos) << c.line << ": " << *error;
    }
}

TEST(Purchases, OnlyConfirmedPurchasesReachTheFulfiller) {
    HeadlessGame game;
    auto& purchases = game.engine().service<platform::purchases::Purchases>();
    std::vector<std::string> granted;
    std::vector<platform::purchases::PurchaseOutcome> ended;
    purchases.setFulfiller([&](const std::string& sku) { granted.push_back(sku); });
    // Every outcome is recorded here, cancelled ones included, while the fulfiller above hears
    // only of what is to be granted.
    purchases.ended.add([&](const platform::purchases::PurchaseResult& r) { ended.push_back(r.outcome); });

    ASSERT_TRUE(purchases.buy("Diamonds50"));
    EXPECT_EQ(purchases.waiting(), "Diamonds50");
    // One purchase at a time: a second is refused while the first still waits for its answer.
    EXPECT_FALSE(purchases.buy("Diamonds100"));
    game.run("purchase cancel");
    // Runs a frame after the cancellation before buying again; the purchase below then has to be
    // accepted.
    game.frames(1);
    ASSERT_TRUE(purchases.buy("Diamonds100"));
    game.run("purchase confirm");
    EXPECT_TRUE(granted.empty()) << "granted on the main thread after the frame, not inside the answer";
    game.frames(1);
    // Diamonds50 was cancelled, so it shows up among the outcomes but not among the grants.
    EXPECT_EQ(granted, std::vector<std::string>{"Diamonds100"});
    EXPECT_EQ(ended, (std::vector<platform::purchases::PurchaseOutcome>{platform::purchases::PurchaseOutcome::Cancelled,
                                                                        platform::purchases::PurchaseOutcome::Confirmed}));
}

TEST(Purchases, APurchasePaidWithNoFulfillerIsKeptUntilOneComes) {
    HeadlessGame game;
    auto& purchases = game.engine().service<platform::purchases::Purchases>();
    ASSERT_TRUE(purchases.buy("Diamonds350"));
    game.run("purchase confirm");
    // The purchase is confirmed and frames pass while nobody is there to grant it.
    game.frames(2);
    std::vector<std::string> granted;
    purchases.setFulfiller([&](const std::string& sku) { granted.push_back(sku); });
    // No frame runs between setFulfiller and this check, so the kept purchase has to be handed
    // over inside that call.
    EXPECT_EQ(granted, std::vector<std::string>{"Diamonds350"});
    // Replacing the fulfiller must not bring back a purchase that was already granted.
    purchases.clearFulfiller();
    purchases.setFulfiller([&](const std::string& sku) { granted.push_back(sku); });
    EXPECT_EQ(granted.size(), 1u) << "handed over once";
}

}  // namespace
