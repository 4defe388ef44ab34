/*
 * Checks how a local moment is kept as text and what is worked out from it later. A stamp is
 * written from a clock value in seconds, stored under a key, and decoded again to measure the time
 * since. Timed events use it to tell whether they are due and how much time is left; the first run
 * uses it to count days. The clock is set by hand, so hours and days pass without waiting and each
 * result is exact.
 */
#include <gtest/gtest.h>

#include "headless_game.h"
#include "platform/clock.h"
#include "platform/prefs/sqlite_prefs.h"
#include "record/clock_stamp.h"
#include "record/date_handler.h"

namespace {

using platform::localSecondsFrom;
using record::decodeStamp;
using record::encodeStamp;

TEST(ClockStamp, EncodesWithoutLeadingZerosAndDecodesBack) {
    struct Case { platform::LocalDateTime moment; const char* text; };
    const Case cases[] = {
        {{2024, 1, 1, 0, 0, 0}, "2024/1/1/0/0/0"},
        {{2021, 3, 9, 7, 4, 5}, "2021/3/9/7/4/5"},
        {{2021, 12, 31, 23, 59, 59}, "2021/12/31/23/59/59"},
        {{2024, 2, 29, 12, 30, 15.75}, "2024/2/29/12/30/15"},  // fractions dropped
    };
    // The way back gives the floor of the seconds, not the seconds themselves, because the stamp
    // has no place for a fraction: 15.75 is written as 15.
    for (const auto& c : cases) {
        double seconds = localSecondsFrom(c.moment);
        EXPECT_EQ(encodeStamp(seconds), c.text);
        EXPECT_EQ(decodeStamp(c.text), std::floor(seconds)) << c.text;
    }
}

// Only the first six parts count, so the trailing 999 is ignored, and 01 reads the same as 1.
TEST(ClockStamp, LeadingZerosAndExtraPartsStillDecode) {
    EXPECT_EQ(decodeStamp("2024/01/01/00/00/00"), decodeStamp("2024/1/1/0/0/0"));
    EXPECT_EQ(decodeStamp("2024/1/1/0/0/0/999"), decodeStamp("2024/1/1/0/0/0"));
}

// Besides malformed text, this covers well formed numbers that name no real moment: month 13, hour
// 24, a 29 February outside a leap year. Five parts are too few, and a negative second is refused.
TEST(ClockStamp, TextsThatAreNoMomentFailToDecode) {
    for (const char* bad : {"0000/00/00/00/00/00", "000/00/00/00/00/00", "2024/1/1/0/0", "2024/13/1/0/0/0",
                            "2023/2/29/0/0/0", "2024/1/1/24/0/0", "2024/1/x/0/0/0", "", "2024/1/1/0/0/-1"}) {
        EXPECT_THROW(decodeStamp(bad), record::StampDecodeError) << bad;
    }
}

class TimedEvent : public ::testing::Test {
protected:
    std::unique_ptr<platform::SqlitePrefs> prefs = platform::SqlitePrefs::openInMemory();
    double start = localSecondsFrom({2025, 6, 1, 10, 0, 0});
    platform::FakeClock clock{start};

    // Gives the verdict and the remaining time together; the call returns the first and writes the
    // second into `left`.
    std::pair<bool, std::string> status(int minutes) {
        std::string left;
        bool due = DateHandler::checkTimeBasedEventStatus(*prefs, clock, "Free Coin", minutes, left);
        return {due, left};
    }
};

TEST_F(TimedEvent, RemainingTimeAndDueMoment) {
    DateHandler::setTimeBasedEvents(*prefs, start + 0.6, "Free Coin");  // the stamp keeps whole seconds
    EXPECT_EQ(prefs->getString("Free Coin"), "2025/6/1/10/0/0");
    // The text runs one second behind the true remainder: at the start of a 10 minute event it
    // reads 09:59, and 2:30 into a 5 minute one 02:29. That is why 00:00 can show while the event
    // is not due. Minutes are not folded into hours: 1440 - 185 = 1255 minutes left reads 1254:59.
    struct Case { double after; int minutes; bool due; const char* left; };
    const Case cases[] = {
        {0, 10, false, "09:59"},
        {4 * 60 + 59, 5, false, "00:00"},  // the last second while still pending
        {5 * 60, 5, true, "00:00"},        // due at exactly the length
        {2 * 60 + 30, 5, false, "02:29"},
        {3 * 3600 + 5 * 60, 1440, false, "1254:59"},
        {0, 1440, false, "1439:59"},
        {10 * 3600, 5, true, "00:00"},
    };
    for (const auto& c : cases) {
        clock.set(start + c.after);
        auto [due, left] = status(c.minutes);
        EXPECT_EQ(due, c.due) << c.after << " s into a " << c.minutes << " min event";
        EXPECT_EQ(left, c.left) << c.after << " s into a " << c.minutes << " min event";
    }
    EXPECT_TRUE(prefs->hasKey("Free Coin")) << "asking for the status leaves the key";
}

// The 90 s before the start split into -1 minute and -30 seconds. Taken from the opening reading
// of 04:59, this gives 4 + 1 = 5 minutes and 59 + 30 = 89 seconds.
TEST_F(TimedEvent, ClockSetBackKeepsTheEventPending) {
    DateHandler::setTimeBasedEvents(*prefs, start, "Free Coin");
    clock.set(start - 90);
    auto [due, left] = status(5);
    EXPECT_FALSE(due);
    EXPECT_EQ(left, "05:89");  // more minutes than the length, seconds above 59
}

// The failure must come before any output: the caller's text and the stored stamp both stay as
// they were.
TEST_F(TimedEvent, UndecodableStampThrowsWithoutChangingTheStore) {
    prefs->setString("Free Coin", "not a stamp");
    std::string left = "unchanged";
    EXPECT_THROW(DateHandler::checkTimeBasedEventStatus(*prefs, clock, "Free Coin", 5, left), record::StampDecodeError);
    EXPECT_EQ(left, "unchanged");
    EXPECT_EQ(prefs->getString("Free Coin"), "not a stamp");
}

class FirstRun : public ::testing::Test {
protected:
    testing_support::HeadlessGame game{{.boot = false, .clockStart = localSecondsFrom({2025, 3, 10, 18, 30, 5.5})}};
    // Each call creates a new object with its own DateHandler, so a test that needs the same one
    // twice has to keep the reference.
    DateHandler& handler() {
        auto& object = game.scene().createObject("Main UI System");
        return object.addComponent<DateHandler>();
    }
};

TEST_F(FirstRun, RecordsTheFirstMomentAndCountsWholeDays) {
    auto& dates = handler();
    dates.loadTimeSpaceData();
    EXPECT_EQ(game.prefs().getInt("TimeSet"), 1);
    EXPECT_EQ(game.prefs().getString("Game Start Time"), "2025/3/10/18/30/5");
    EXPECT_EQ(game.prefs().getInt("Current Days", -1), 0);
    EXPECT_EQ(dates._getCurrentDays(), 0);

    struct Case { double after; int days; };
    // Days are cut towards zero, not down: one hour before the first moment is still day 0, and 25
    // hours before it is -1. One minute short of 24 hours is also 0.
    const Case cases[] = {{23 * 3600 + 59 * 60, 0}, {24 * 3600, 1}, {48 * 3600 + 1, 2}, {-3600, 0}, {-25 * 3600, -1}};
    double first = game.clock().nowLocalSeconds();
    for (const auto& c : cases) {
        game.clock().set(first + c.after);
        EXPECT_EQ(dates._getCurrentDays(), c.days) << c.after;
        // Asking for the days also stores them, so the saved value has to follow every change of
        // the clock, backwards too.
        EXPECT_EQ(game.prefs().getInt("Current Days", -99), c.days);
    }
}

TEST_F(FirstRun, LaterLoadsKeepTheFirstMoment) {
    handler().loadTimeSpaceData();
    game.clock().advance(3 * 86400 + 100);
    game.restart();
    // The handler is created again because the earlier one belonged to the game before the
    // restart. Its load must find the stored first moment and keep it, so 3 days and 100 s count
    // as 3; overwriting it would give 0.
    auto& dates = handler();
    dates.loadTimeSpaceData();
    EXPECT_EQ(game.prefs().getString("Game Start Time"), "2025/3/10/18/30/5");
    EXPECT_EQ(dates._getCurrentDays(), 3);
    EXPECT_EQ(game.prefs().getInt("Current Days"), 3);
}

}  // namespace
