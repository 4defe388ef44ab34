// The random player: its record rules catch what they are for, a short seeded run through
// the game ends with no fault, and a fault is reported with the seed and a replayable list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/monkey_checks.h"
#include "gridline_process.h"

namespace {

using app::ActionContext;
using app::MonkeyActionKind;
using app::RecordSnapshot;
using Kind = MonkeyActionKind;

// One change of the record to judge: after is compared with the starting record of the test, and
// context says what the player was doing at the time.
struct RecordCase {
    const char* what;
    RecordSnapshot after;
    ActionContext context;
    const char* fault;  // a part of the message, or nullptr when the change is fine
};

// The cases come in pairs around each rule. A fall needs a press as the current or the previous
// action; a rise needs a purchase answer, an advert or a race. An amount below 0 is a fault
// whatever the action, and cars may be gained but not lost.
TEST(MonkeyChecks, WalletAndCarsChangeOnlyWithAMatchingAction) {
    // The after values below are read against this record as gold, diamonds and cars, so {501, 10,
    // {0, 3}} is one gold more and nothing else changed.
    const RecordSnapshot before{.gold = 500, .diamonds = 10, .ownedCars = {0, 3}};
    const RecordCase cases[] = {
        {"spending on a press", {400, 10, {0, 3}}, {.kind = Kind::Press}, nullptr},
        {"a confirm landing one action after the press", {500, 5, {0, 3}}, {.kind = Kind::Wait, .previous = Kind::Press}, nullptr},
        {"spending while only waiting", {400, 10, {0, 3}}, {.kind = Kind::Wait}, "gold fell without a press or key"},
        {"spending on a clock move", {500, 9, {0, 3}}, {.kind = Kind::Clock, .previous = Kind::Wait}, "diamonds fell without"},
        {"below zero even on a press", {-1, 10, {0, 3}}, {.kind = Kind::Press}, "gold is below 0"},
        {"a reward from a purchase answer", {500, 60, {0, 3}}, {.kind = Kind::Purchase}, nullptr},
        {"a reward the action after an advert answer", {600, 10, {0, 3}}, {.kind = Kind::Wait, .previous = Kind::Advert}, nullptr},
        {"a reward while an advert plays", {600, 10, {0, 3}}, {.kind = Kind::Wait, .advertPlayed = true}, nullptr},
        {"the race reward", {900, 10, {0, 3}}, {.kind = Kind::Wait, .inRace = true}, nullptr},
        {"gold out of nowhere", {501, 10, {0, 3}}, {.kind = Kind::Wait, .previous = Kind::Wait}, "gold rose with nothing"},
        {"a car gained", {500, 10, {0, 3, 5}}, {.kind = Kind::Wait}, nullptr},
        {"a car lost", {500, 10, {0}}, {.kind = Kind::Press}, "car 3 was owned"},
    };
    for (const auto& c : cases) {
        auto fault = app::checkRecord(before, c.after, c.context);
        if (!c.fault) {
            EXPECT_FALSE(fault) << c.what << ": " << fault.value_or("");
        } else {
            // This has to be an ASSERT, because the next line reads the message out of the
            // optional, which must not be empty there.
            ASSERT_TRUE(fault) << c.what;
            EXPECT_NE(fault->find(c.fault), std::string::npos) << c.what << ": " << *fault;
        }
    }
}

// A data directory that lives as long as its scope, so it must outlast each process that uses it.
// The random number in the name keeps runs going on at the same time out of each other's records.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        path = std::filesystem::temp_directory_path() / ("gridline-monkey-test-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() { std::filesystem::remove_all(path); }
};

// A fresh record starts in the demo race; a returning player's ("Demo" = 1) in the menu.
// A count of actions, not of seconds, so a busy machine plays the same game.
void playBothSeeds(bool returning) {
    // Collected over both seeds and checked after the loop, since a single run may end without a
    // decided race.
    bool someRaceDecided = false;
    for (int seed : {1, 2}) {
        SCOPED_TRACE((returning ? "returning player, seed " : "fresh player, seed ") + std::to_string(seed));
        ScratchDir dir;
        if (returning) testing_support::runGridline("--data-dir " + dir.path.string() + " prefs set Demo 1");
        auto run = testing_support::runGridline("--headless --data-dir " + dir.path.string() + " --seed " +
                                                std::to_string(seed) + " --monkey 600 --monkey-actions 8000");
        // A failed ASSERT returns from this function, so the remaining seed is not played and the
        // check after the loop is not reached. The output is cut to 4000 characters to keep the
        // failure message readable.
        ASSERT_EQ(run.status, 0) << run.output.substr(0, 4000);
        EXPECT_NE(run.output.find("no fault"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Main Menu"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("Gameplay"), std::string::npos) << run.output;
        // The leading space matters: without it "10 decided" would also match and be taken for no
        // decided race.
        someRaceDecided = someRaceDecided || run.output.find(" 0 decided") == std::string::npos;
    }
    EXPECT_TRUE(someRaceDecided) << "no race was decided in either run";
}

TEST(Monkey, AFreshPlayerPlaysTheMenuAndRacesWithNoFault) { playBothSeeds(false); }
TEST(Monkey, AReturningPlayerPlaysTheMenuAndRacesWithNoFault) { playBothSeeds(true); }

TEST(Monkey, ARecordBrokenBeforeTheFirstActionIsReportedWithTheSeed) {
    ScratchDir dir;
    testing_support::runGridline("--data-dir " + dir.path.string() + " prefs set Demo 1");
    // The "--" ends the options, so that -5 is read as the value and not as another option.
    testing_support::runGridline("--data-dir " + dir.path.string() + " prefs set -- Gold -5");
    auto run = testing_support::runGridline("--headless --data-dir " + dir.path.string() + " --seed 7 --monkey 30");
    EXPECT_EQ(run.status, 1);
    // The count of 0 shows that the record is checked once before the first action, so a record
    // that was already broken is not blamed on the player.
    EXPECT_NE(run.output.find("FAULT with seed 7 after 0 actions: gold is below 0: -5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--monkey-replay"), std::string::npos) << run.output;
}

struct ReplayCase {
    const char* what;
    // One action on each line, in the form that the replay file uses. The last one causes the
    // fault.
    const char* actions;
    const char* fault;
};

TEST(Monkey, AFaultNamesTheSeedAndSavesTheActionsToReplay) {
    const ReplayCase cases[] = {
        {"gold taken while waiting", "wait 4\nset-pref Gold 100\n", "gold fell without a press or key: 250 -> 100"},
        {"an error in the log", "wait 4\nload-scene \"No Such Scene\"\n", "error log line: missing data file"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const auto actions = dir.path / "actions.txt";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game process opens it.
        std::ofstream(actions) << "# a comment is skipped\n" << c.actions;
        auto run = testing_support::runGridline("--headless --seed 5 --data-dir " + dir.path.string() +
                                                " --monkey-replay " + actions.string());
        EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
        // The count is 2 because the comment line written first is not an action: the wait and the
        // line after it are.
        EXPECT_NE(run.output.find("FAULT with seed 5 after 2 actions: " + std::string(c.fault)), std::string::npos)
            << c.what << ": " << run.output;
        // The list is saved in the data directory of the run, under a name that carries the seed.
        const auto saved = dir.path / "monkey-failure-seed-5.txt";
        ASSERT_TRUE(std::filesystem::exists(saved)) << c.what;
        // The saved list replays to the same fault on a fresh record.
        ScratchDir fresh;
        // The first run has already changed its own record. With gold at 100 there, setting it to
        // 100 again would be no fall and so no fault, which is why the replay gets an empty
        // directory.
        auto again = testing_support::runGridline("--headless --seed 5 --data-dir " + fresh.path.string() +
                                                  " --monkey-replay " + saved.string());
        EXPECT_EQ(again.status, 1) << c.what << ": " << again.output;
        EXPECT_NE(again.output.find(c.fault), std::string::npos) << c.what << ": " << again.output;
    }
}

TEST(Monkey, RefusesToPlayInAWindowOrFromAMissingList) {
    // Without --headless the random player is refused. Status 2 marks a run that did not start, as
    // against 1 for a fault found and 0 for a run without one.
    EXPECT_EQ(testing_support::runGridline("--monkey 5").status, 2);
    auto missing = testing_support::runGridline("--headless --monkey-replay /nonexistent/actions.txt");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.output.find("cannot read the actions in /nonexistent/actions.txt"), std::string::npos) << missing.output;
}

}  // namespace
