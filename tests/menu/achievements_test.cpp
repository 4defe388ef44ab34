// Achievements and daily tasks: their states, rewards raised by VIP, the badge and the
// daily renewal of the task set.
#include "menu/achievements_manager.h"
#include "menu_game.h"

namespace {

using menu_test::MenuTest;
using Clip = InterfaceClips;

// Drives the menu through its handlers and buttons, then checks the stored keys and the texts on
// screen together. In the keys a state of 0 means open, 1 reached and waiting for collection, 2
// collected.
class Achievements : public MenuTest {
protected:
    AchievementsManager& manager() { return component<AchievementsManager>(); }
    // Copies the stored target into the progress counter, which stands in for playing the races.
    // It needs open() first, because the target is written when the set is made and would
    // otherwise read as 0. The state in "DT#i" does not change here; it turns to 1 at the menu's
    // next check.
    void finishTask(int i) {
        std::string t = "DT#" + std::to_string(i);
        prefs().setInt(t + "Count", prefs().getInt(t + "TCount", 0));
    }
};

TEST_F(Achievements, VipIncreasesAreCutTowardZero) {
    open();
    struct Case { const char* key; int percent; int base; int result; };
    // The fraction is dropped, not rounded: 15 + 10 % is 16.5 and gives 16, and 1 + 50 % is 1.5
    // and stays 1, so a small reward may gain nothing from VIP.
    const Case cases[] = {
        {"Achievement Reward VIP", 10, 15, 16}, {"Achievement Reward VIP", 20, 15, 18},
        {"Task Reward VIP", 25, 500, 625},      {"Task Reward VIP", 50, 2, 3},
        {"Task Reward VIP", 50, 1, 1},          {"Task Reward VIP", 0, 500, 500},
    };
    for (const auto& c : cases) {
        prefs().setInt(c.key, c.percent);
        EXPECT_EQ(manager().getVIPIncrement(c.key, c.base), c.result) << c.base << " + " << c.percent << "%";
    }
}

TEST_F(Achievements, TheFirstMenuLoadMakesATaskSet) {
    open();
    // Task 0 has a fixed target of two races, while the targets of the other two may lie anywhere
    // from 1 to 5, so those are checked as a range.
    EXPECT_EQ(prefs().getInt("DT#0TCount", 0), 2);
    for (int i : {1, 2}) {
        int target = prefs().getInt("DT#" + std::to_string(i) + "TCount", 0);
        EXPECT_GE(target, 1);
        EXPECT_LE(target, 5);
    }
    for (int i = 0; i < 3; ++i) {
        std::string t = "DT#" + std::to_string(i);
        EXPECT_EQ(prefs().kindOf(t), platform::PrefKind::Int);
        // The default of -1 tells a stored 0 from a missing key; a default of 0 would pass even if
        // nothing had been written.
        EXPECT_EQ(prefs().getInt(t, -1), 0);
        EXPECT_EQ(prefs().getInt(t + "Count", -1), 0);
        EXPECT_EQ(text("Task " + std::to_string(i + 1) + " Progress"), "0/" + std::to_string(prefs().getInt(t + "TCount", 0)));
    }
    // The stamp is year/month/day/hour/minute/second without leading zeros, taken from the game's
    // clock, which the tests can move.
    EXPECT_EQ(prefs().getString("Daily Task", ""), "2025/1/1/0/0/0");
    EXPECT_EQ(text("Task 1 Title"), "Finish two races");
    EXPECT_FALSE(shown("Task Badge"));
}

TEST_F(Achievements, AFinishedTaskWaitsForCollectionAndPaysOnce) {
    struct Case { const char* button; int task; int vip; int gold; int diamonds; };
    // Gold starts from 500, so 25 % makes 625. At 50 %, 2 diamonds become 3, while a single
    // diamond becomes 1.5 and is cut back to 1.
    const Case cases[] = {
        {"OnCollectDailyGold", 1, 0, 500, 0},
        {"OnCollectDailyGold", 0, 25, 625, 0},
        {"OnCollectDailyDiamonds", 0, 50, 0, 3},
        {"OnCollectDailyDiamonds", 1, 50, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " for task " + std::to_string(c.task) + " at VIP " + std::to_string(c.vip));
        open([&](platform::Prefs& p) { p.setInt("Task Reward VIP", c.vip); });
        finishTask(c.task);
        // Opening the window runs the check that sees count equal to target and raises the state
        // from 0 to 1; without it there would be nothing to collect.
        shell().OnOpenDailyTask();
        std::string panel = "Task " + std::to_string(c.task + 1);
        EXPECT_EQ(prefs().getInt("DT#" + std::to_string(c.task), 0), 1);
        EXPECT_TRUE(shown(panel + " Collect"));
        EXPECT_EQ(text(panel + " Collect"), "Collect");
        EXPECT_TRUE(shown("Task Badge"));
        // The defaults are the starting balances of 250 gold and 1 diamond, since neither key need
        // be stored before the first change.
        int gold = prefs().getInt("Gold", 250), diamonds = prefs().getInt("Diamonds", 1);
        // Empties the record of sounds, so that the comparison at the end covers only the
        // collecting, the tab and the repeated press.
        newSounds();
        engine().scene().find("Main UI System")->getComponent<MainMenuManager>()->call(c.button, c.task);
        shell().OnDailyTaskTab();  // a full refresh, as the tab does
        EXPECT_EQ(prefs().getInt("Gold", 250), gold + c.gold);
        EXPECT_EQ(prefs().getInt("Diamonds", 1), diamonds + c.diamonds);
        EXPECT_EQ(prefs().getInt("DT#" + std::to_string(c.task), 0), 2);
        EXPECT_EQ(text(panel + " Collect"), "Completed");
        EXPECT_FALSE(shown("Task Badge"));
        // The state is 2 by now, and the handler is called directly, so it is the handler itself
        // that must refuse to pay again.
        engine().scene().find("Main UI System")->getComponent<MainMenuManager>()->call(c.button, c.task);
        EXPECT_EQ(prefs().getInt("Gold", 250), gold + c.gold) << "a second press pays nothing";
        EXPECT_EQ(prefs().getInt("Diamonds", 1), diamonds + c.diamonds);
        // Three calls leave two sounds: the payout's and the tab's. The refused press is silent.
        EXPECT_EQ(newSounds(), (std::vector<Clip>{Clip::Notification, Clip::Click}));
    }
}

TEST_F(Achievements, ATaskSetLastsADay) {
    open();
    finishTask(0);
    // Moves the calendar by 86,340 seconds, one minute short of a day. The clock and the running
    // time are separate: the clock decides whether the set is old, and advance(60) lets the menu
    // run long enough to check it.
    game->clock().advance(23 * 3600 + 59 * 60);
    advance(60);
    // The state is 1 because the same check noticed the finished count; a renewal would have put
    // it back to 0.
    EXPECT_EQ(prefs().getInt("DT#0", 0), 1) << "23 h 59 min on, the tasks stay";
    EXPECT_EQ(manager().timeLeft(), "00:59");
    game->clock().advance(60);
    advance(60);
    EXPECT_EQ(prefs().getInt("DT#0", -1), 0) << "a day on, a new set";
    EXPECT_EQ(prefs().getInt("DT#0Count", -1), 0);
    EXPECT_EQ(prefs().getString("Daily Task", ""), "2025/1/2/0/0/0") << "stamped at the check that renewed it";
}

TEST_F(Achievements, ADamagedTaskStampMakesANewSet) {
    // 30 February has the right form but is no real date, so the stamp must be checked as a
    // calendar date and not just split into numbers. It is logged, then replaced by the current
    // time along with a new set.
    open([](platform::Prefs& p) { p.setString("Daily Task", "2025/2/30/0/0/0"); });
    EXPECT_TRUE(game->logContains("\"Daily Task\" holds \"2025/2/30/0/0/0\""));
    EXPECT_EQ(prefs().getString("Daily Task", ""), "2025/1/1/0/0/0");
    EXPECT_EQ(prefs().getInt("DT#0TCount", 0), 2);
}

TEST_F(Achievements, AReachedAchievementPaysItsDiamondsAndCountsOnce) {
    // Achievement 1 asks for 12 stars and pays 10 diamonds.
    open([](platform::Prefs& p) {
        // 13 stars pass the targets of 3 and 12 but not 36, so one value covers both sides.
        // Progress is capped at the target, giving "12/12" and not "13/12".
        p.setInt("Total Stars", 13);
        p.setInt("Achievement Reward VIP", 20);
    });
    shell().OnOpenDailyTask();
    press("Achievements Tab");
    EXPECT_TRUE(shown("Achievements Page"));
    EXPECT_FALSE(shown("Daily Task Page"));
    EXPECT_EQ(text("Achievement 2 Progress"), "12/12");
    EXPECT_EQ(text("Achievement 1 Progress"), "3/3");
    EXPECT_EQ(text("Achievement 3 Progress"), "13/36");
    EXPECT_FALSE(shown("Achievement 3 Collect"));
    // Panels count from 1 and keys from 0, so "Achievement 2" on screen is "Achievement#1" in the
    // store.
    EXPECT_EQ(prefs().getInt("Achievement#1", 0), 1);
    // 10 diamonds raised by 20 % make 12, and the panel shows the raised amount that will be paid.
    EXPECT_EQ(text("Achievement 2 Reward"), "12");
    EXPECT_TRUE(shown("Task Badge"));

    press("Achievement 2 Collect");
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 1 + 12);
    EXPECT_EQ(prefs().getInt("Player Achievements", 0), 1);
    EXPECT_EQ(prefs().getInt("Achievement#1", 0), 2);
    EXPECT_EQ(text("Achievement 2 Collect"), "Completed");
    press("Achievement 2 Collect");
    EXPECT_EQ(prefs().getInt("Player Achievements", 0), 1);

    // Lowering the stars separates the two sources: the progress text follows the current total,
    // while the stored state never falls back, so the reward cannot be earned twice.
    prefs().setInt("Total Stars", 2);
    press("Achievements Tab");
    EXPECT_EQ(text("Achievement 2 Progress"), "2/12");
    EXPECT_FALSE(shown("Achievement 2 Collect"));
    EXPECT_EQ(prefs().getInt("Achievement#1", 0), 2) << "a reached achievement stays reached";
}

}  // namespace
