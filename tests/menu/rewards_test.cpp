// The seven-day reward calendar and the free gold and diamond videos, on a fake clock.
#include "menu/rewards.h"
#include "menu_game.h"
#include "platform/ui/button.h"
#include "record/clock_stamp.h"

namespace {

using menu_test::kDay;
using menu_test::MenuTest;
using Clip = InterfaceClips;

// Drives the daily reward and the free-currency videos by moving a fake clock and reading the
// store, texts and buttons afterwards. The day comes from the stored first-run stamp, and
// collected days and cleared weeks are kept as numbered keys. game->clock().advance() moves the
// date, while the fixture's advance() runs the menu so that it notices; tests that change the date
// call them in that order. Tests that press a video button first set how the advert will go, then
// let a moment pass for any payment.
class Calendar : public MenuTest {
protected:
    // The game was first run `days` days (and `hours` hours) before now.
    void openOnDay(double days, const Setup& more = {}) {
        open([&](platform::Prefs& p) {
            p.setInt("TimeSet", 1);
            // The fixture's clock starts at 2025-01-01 00:00:00.
            p.setString("Game Start Time", stampDaysBefore(days));
            if (more) more(p);
        });
    }
    // 1735689600 is that clock start in Unix seconds. Fractions of a day work, and a negative
    // count gives a first run in the future.
    static std::string stampDaysBefore(double days) { return record::encodeStamp(1735689600 - days * kDay); }
    Rewards& rewards() { return component<Rewards>(); }
};

TEST_F(Calendar, AFreshPlayerIsOnDayOneWithTheBadgeShown) {
    open();
    EXPECT_EQ(rewards().currentDays(), 1);
    EXPECT_EQ(rewards().currentDay(), 1);
    EXPECT_EQ(prefs().getInt("Deleted Day#0", 0), 1);
    EXPECT_TRUE(shown("Calendar Badge"));
    shell().OnSevenDayReward();
    EXPECT_TRUE(shown("Collect Text"));
    EXPECT_FALSE(shown("Continue Text"));
}

TEST_F(Calendar, CollectingPaysTodayOnceThenTheButtonCloses) {
    open();
    press("Calendar Button");
    newSounds();
    press("Collect Reward Button");
    // The one diamond a new player starts with plus 30 for day 1.
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 1 + 30);
    EXPECT_EQ(prefs().getInt("Reward Day#1", 0), 1);
    EXPECT_TRUE(shown("Day 1 Collected"));
    EXPECT_TRUE(shown("Continue Text"));
    EXPECT_FALSE(shown("Collect Text"));
    EXPECT_FALSE(shown("Calendar Badge"));
    EXPECT_EQ(text("Diamond Text"), "31");
    // The same button now closes the window, since today is paid; the Click in place of a second
    // Reward sound shows it.
    press("Collect Reward Button");
    EXPECT_FALSE(shown("Reward Window"));
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 31);
    EXPECT_EQ(newSounds(), (std::vector<Clip>{Clip::Reward, Clip::Click}));
}

TEST_F(Calendar, DayNumbersMakeWeeksOfSevenDays) {
    struct Case { double daysSinceFirstRun; int day; int week; };
    // Whole days since the first run, n, give day n % 7 + 1 and week n / 7: 13 gives day 7 of week
    // 1, and 0.999 counts as 0.
    const Case cases[] = {{0, 1, 0}, {0.999, 1, 0}, {6, 7, 0}, {7, 1, 1}, {13, 7, 1}, {14, 1, 2}};
    for (const auto& c : cases) {
        openOnDay(c.daysSinceFirstRun);
        EXPECT_EQ(rewards().currentDays(), int(c.daysSinceFirstRun) + 1);
        EXPECT_EQ(rewards().currentDay(), c.day) << c.daysSinceFirstRun << " days after the first run";
        EXPECT_EQ(prefs().getInt("Deleted Day#" + std::to_string(c.week), 0), 1);
    }
}

TEST_F(Calendar, ANewWeekClearsTheOldMarksOnceAndAMissedDayIsLost) {
    openOnDay(2);  // day 3
    press("Calendar Button");
    press("Collect Reward Button");
    EXPECT_EQ(prefs().getInt("Reward Day#3", 0), 1);
    game->clock().advance(kDay);  // day 4: day 3's reward is gone
    advance(60);
    EXPECT_EQ(rewards().currentDay(), 4);
    // Gold counts as 250 while its key is unset; the check below reads with 0, so the payment must
    // have written the key.
    int gold = prefs().getInt("Gold", 250);
    press("Collect Reward Button");
    EXPECT_EQ(prefs().getInt("Gold", 0), gold + 1000) << "day 4 pays day 4's reward";
    EXPECT_EQ(prefs().getInt("Reward Day#3", 0), 1) << "marks stay within the week";

    game->clock().advance(4 * kDay);  // day 8: week 1
    advance(60);
    EXPECT_EQ(rewards().currentDay(), 1);
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(prefs().hasKey("Reward Day#" + std::to_string(d))) << "day " << d;
    EXPECT_EQ(prefs().getInt("Deleted Day#1", 0), 1);
    EXPECT_TRUE(shown("Calendar Badge"));
    press("Collect Reward Button");
    EXPECT_EQ(prefs().getInt("Reward Day#1", 0), 1);
    // More running time in the same week: if the "Deleted Day#1" mark were ignored, the reward
    // just collected would be wiped.
    advance(60);
    EXPECT_EQ(prefs().getInt("Reward Day#1", 0), 1) << "the week is cleared only once";
}

TEST_F(Calendar, TheCalendarCarIsWonOnItsDayOnly) {
    struct Case { double daysSinceFirstRun; bool owned; bool won; };
    // Six days after the first run is day 7, the car's day. An owned car makes the call return
    // false though the day is right.
    for (auto c : {Case{6, false, true}, Case{5, false, false}, Case{6, true, false}}) {
        openOnDay(c.daysSinceFirstRun, [&](platform::Prefs& p) {
            if (c.owned) p.setInt("CarP#7", 1);
        });
        EXPECT_EQ(rewards().unlockSpecialRewards(7), c.won) << "day " << rewards().currentDay();
        EXPECT_EQ(prefs().getInt("CarP#7", 0), (c.owned || c.won) ? 1 : 0);
        EXPECT_EQ(object("Calendar Car Collected").activeSelf(), c.owned || c.won);
        EXPECT_FALSE(rewards().unlockSpecialRewards(3)) << "car 3 is no calendar car";
    }
}

TEST_F(Calendar, AClockSetBackBeforeTheFirstRunStaysOnDayOne) {
    // Unclamped, -3 % 7 + 1 would give day -2, hence the key looked for below.
    openOnDay(-3);
    EXPECT_EQ(rewards().currentDay(), 1);
    EXPECT_FALSE(prefs().hasKey("Reward Day#-2"));
}

class FreeCurrency : public MenuTest {
protected:
    // Fetched on each call because restart() boots the scene again, and an old reference would not
    // refer to the new button.
    platform::ui::Button& coins() { return component<platform::ui::Button>("Free Coins Button"); }
};

TEST_F(FreeCurrency, TheGoldButtonCoolsDownAndComesBackAcrossARestart) {
    open();
    press("Free Button");
    game->run("ad next finished");
    int gold = prefs().getInt("Gold", 250);
    press("Free Coins Button");
    EXPECT_FALSE(coins().interactable());
    EXPECT_EQ(text("Free Coins Text"), "29:59");
    EXPECT_TRUE(prefs().hasKey("Free Coin"));
    advance(0.1);
    EXPECT_EQ(prefs().getInt("Gold", 0), gold + 250) << "the watched video pays";
    game->clock().advance(10 * 60 + 30);
    advance(5);
    // The cooldown lasts 30 minutes: 630 of 1800 seconds leave 1170, shown one second lower, as
    // 29:59 was at the start.
    EXPECT_EQ(text("Free Coins Text"), "19:29");

    restart();
    EXPECT_FALSE(coins().interactable()) << "the cooldown survives a restart";
    EXPECT_EQ(text("Free Coins Text"), "19:29");
    game->clock().advance(19 * 60 + 30);
    advance(5);
    EXPECT_TRUE(coins().interactable());
    EXPECT_EQ(text("Free Coins Text"), "Get");
    EXPECT_FALSE(prefs().hasKey("Free Coin"));
    EXPECT_TRUE(component<platform::ui::Button>("Free Diamonds Button").interactable());
}

TEST_F(FreeCurrency, TheCooldownStartsOnceAVideoIsShownWatchedOrNot) {
    for (const char* advert : {"ad next skipped", "ad next failed"}) {
        // Opens a fresh store for each outcome, so the first round's cooldown cannot hide the
        // second's.
        open();
        press("Free Button");
        game->run(advert);
        int diamonds = prefs().getInt("Diamonds", 1);
        press("Free Diamonds Button");
        advance(0.1);
        EXPECT_EQ(prefs().getInt("Diamonds", 1), diamonds) << advert;
        EXPECT_TRUE(prefs().hasKey("Free Diamond")) << advert;
        EXPECT_FALSE(component<platform::ui::Button>("Free Diamonds Button").interactable()) << advert;
    }
}

TEST_F(FreeCurrency, WithNoVideoReadyTheButtonSaysSoAndStaysFree) {
    open();
    press("Free Button");
    game->run("ad unready");
    press("Free Diamonds Button");
    advance(0.1);
    EXPECT_FALSE(prefs().hasKey("Free Diamond")) << "nothing was shown, so nothing to wait for";
    EXPECT_TRUE(component<platform::ui::Button>("Free Diamonds Button").interactable());
    EXPECT_EQ(text("Free Diamonds Text"), "No video yet");
    advance(3.1);
    EXPECT_EQ(text("Free Diamonds Text"), "Get");
}

TEST_F(FreeCurrency, ADamagedCooldownStampEndsTheCooldown) {
    // The bad stamp is met during the boot, so the log line, the deleted key and the free button
    // are in place before the test acts.
    open([](platform::Prefs& p) { p.setString("Free Coin", "not a stamp"); });
    EXPECT_TRUE(game->logContains("\"Free Coin\" holds \"not a stamp\""));
    EXPECT_FALSE(prefs().hasKey("Free Coin"));
    EXPECT_TRUE(coins().interactable());
    EXPECT_EQ(text("Free Coins Text"), "Get");
}

}  // namespace
