// The seeded monkey plays a fresh player and a returning one without breaking what must
// always hold, and a broken check is reported with the seed and a replayable action list.
#include <gtest/gtest.h>

#include <filesystem>

#include "gridline_process.h"
#include "headless_game.h"

namespace {

TEST(Monkey, RandomPlayKeepsEveryCheckForAFreshAndAReturningPlayer) {
    for (bool returning : {false, true}) {
        for (int seed : {1, 2}) {
            SCOPED_TRACE((returning ? "returning player, seed " : "fresh player, seed ") + std::to_string(seed));
            // Every run gets its own folder, because a store left by an earlier run would make a
            // fresh player a returning one.
            std::string dir = testing_support::makeTempDir("gridline-monkey");
            // The stored Demo value is the only difference between the two kinds of player.
            if (returning) testing_support::runGridline("--data-dir " + dir + " prefs set Demo 1");
            auto run = testing_support::runGridline("--headless --autoplay --data-dir " + dir + " --seed " +
                                                    std::to_string(seed) + " --monkey 300");
            // A failing run can print a lot, so only the first 4000 characters go into the
            // message.
            EXPECT_EQ(run.status, 0) << run.output.substr(0, 4000);
            EXPECT_NE(run.output.find("every check held"), std::string::npos);
            std::filesystem::remove_all(dir);
        }
    }
}

TEST(Monkey, ABrokenCheckPrintsTheSeedAndTheActionsAsAScript) {
    std::string dir = testing_support::makeTempDir("gridline-monkey");
    testing_support::runGridline("--data-dir " + dir + " prefs set Demo 1");
    // The -- ends the options, so that -5 is taken as a value. The balance is already below zero
    // when play begins, so the check breaks whatever the monkey does.
    testing_support::runGridline("--data-dir " + dir + " prefs set -- Gold -5");
    auto run = testing_support::runGridline("--headless --data-dir " + dir + " --seed 7 --monkey 30");
    // Status 1 means a check failed, which is distinct from the 2 given for bad arguments.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("monkey: seed 7"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Gold fell to -5"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--script FILE"), std::string::npos) << run.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
