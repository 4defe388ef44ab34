// The local advert service as a player meets it: an advert plays for its length, only one
// watched to the end is finished, a plain one can be closed after a while, a placement
// cools down after it was shown and rewarded ones stop at the hourly cap.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ads/local_ads.h"

namespace {

using platform::ads::AdRules;
using platform::ads::LocalAdService;
using platform::ads::ShowResult;

struct Service {
    LocalAdService ads;
    std::vector<ShowResult> results;

    explicit Service(AdRules rules) {
        ads.initialize("1234567", true);
        ads.configure(std::move(rules));
    }
    void show(const char* placement) {
        ads.show(placement, [this](ShowResult r) { results.push_back(r); });
    }
    // Real time passing, in frames of at most a tenth of a second.
    void wait(double seconds) {
        for (; seconds > 1e-9; seconds -= 0.1) ads.poll(std::min(0.1, seconds));
    }
};

AdRules rules(double cooldown = 0, int perHour = 0) {
    AdRules r;
    r.placements = {{"video", false, 15, 5, cooldown}, {"rewardedVideo", true, 30, 0, cooldown}};
    r.rewardedPerHour = perHour;
    return r;
}

TEST(LocalAdverts, HowAnAdvertEndsDependsOnWhenItIsClosed) {
    struct Case {
        const char* placement;
        double closeAt;  // < 0: never closed
        bool closes;
        ShowResult result;
        double endsAt;
    };
    const Case cases[] = {
        {"rewardedVideo", -1, false, ShowResult::Finished, 30},  // watched to the end
        {"rewardedVideo", 0.5, true, ShowResult::Skipped, 0.5},  // closed at once
        {"rewardedVideo", 29.5, true, ShowResult::Skipped, 29.5},  // closed just before the end
        {"video", 2, false, ShowResult::Finished, 15},  // no close button yet: it plays on
        {"video", 6, true, ShowResult::Finished, 6},  // a plain advert closed once it may be
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " closed at " + std::to_string(c.closeAt));
        Service s(rules());
        s.show(c.placement);
        ASSERT_TRUE(s.ads.playing().has_value());
        EXPECT_FALSE(s.ads.isReady("rewardedVideo")) << "one advert at a time";
        double t = 0;
        if (c.closeAt >= 0) {
            s.wait(c.closeAt);
            t = c.closeAt;
            EXPECT_EQ(s.ads.close(), c.closes);
        }
        while (s.results.empty() && t < 60) {
            s.wait(0.1);
            t += 0.1;
        }
        ASSERT_EQ(s.results.size(), 1u);
        EXPECT_EQ(s.results[0], c.result);
        EXPECT_NEAR(t, c.endsAt, 0.15);
        EXPECT_FALSE(s.ads.playing().has_value());
        s.wait(1);
        EXPECT_EQ(s.results.size(), 1u) << "an advert ends once";
    }
}

TEST(LocalAdverts, TheCountdownShowsWhatIsLeft) {
    Service s(rules());
    s.show("video");
    s.wait(3);
    EXPECT_NEAR(s.ads.playing()->remaining(), 12, 1e-6);
    EXPECT_FALSE(s.ads.playing()->canClose());
    s.wait(2.05);
    EXPECT_TRUE(s.ads.playing()->canClose());
}

TEST(LocalAdverts, APlacementCoolsDownAfterItWasShown) {
    Service s(rules(120));
    s.show("rewardedVideo");
    s.ads.close();
    s.wait(0.1);
    EXPECT_FALSE(s.ads.isReady("rewardedVideo"));
    EXPECT_TRUE(s.ads.isReady("video")) << "each placement cools down on its own";
    EXPECT_NEAR(s.ads.secondsUntilReady("rewardedVideo"), 119.9, 1e-6);
    s.show("rewardedVideo");
    s.wait(0.1);
    EXPECT_EQ(s.results.back(), ShowResult::Failed) << "shown while cooling down";
    s.wait(119.85);
    EXPECT_TRUE(s.ads.isReady("rewardedVideo"));
}

TEST(LocalAdverts, RewardedAdvertsStopAtTheHourlyCap) {
    Service s(rules(0, 3));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s.ads.isReady("rewardedVideo")) << i;
        s.show("rewardedVideo");
        s.wait(31);
    }
    EXPECT_EQ(s.results, std::vector<ShowResult>(3, ShowResult::Finished));
    EXPECT_EQ(s.ads.rewardedShownThisHour(), 3);
    EXPECT_FALSE(s.ads.isReady("rewardedVideo"));
    EXPECT_TRUE(s.ads.isReady("video")) << "plain adverts are not capped";
    // The first show is an hour old after 3600 - 93 more seconds.
    EXPECT_NEAR(s.ads.secondsUntilReady("rewardedVideo"), 3600 - 93, 0.2);
    s.show("rewardedVideo");
    s.wait(0.1);
    EXPECT_EQ(s.results.back(), ShowResult::Failed);
    EXPECT_EQ(s.results.size(), 4u);
    s.wait(3600 - 93);
    EXPECT_TRUE(s.ads.isReady("rewardedVideo"));
}

TEST(LocalAdverts, ScriptedResultsEndAtOnceButCountTowardTheCap) {
    Service s(rules(0, 2));
    s.ads.queueNextResult(ShowResult::Finished);
    s.ads.queueNextResult(ShowResult::Skipped);
    s.show("rewardedVideo");
    s.wait(0.1);
    s.show("rewardedVideo");
    s.wait(0.1);
    EXPECT_EQ(s.results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped}));
    EXPECT_FALSE(s.ads.isReady("rewardedVideo"));
}

TEST(LocalAdverts, RulesWithNegativeTimesAreTakenAsNothing) {
    AdRules r;
    r.placements = {{"rewardedVideo", true, -5, -1, -10}};
    r.rewardedPerHour = -2;
    Service s(r);
    EXPECT_EQ(s.ads.rules().placements[0].length, 0);
    EXPECT_EQ(s.ads.rules().rewardedPerHour, 0);
    s.show("rewardedVideo");
    s.wait(0.1);
    EXPECT_EQ(s.results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_TRUE(s.ads.isReady("rewardedVideo"));
}

}  // namespace
