// The simulation is deterministic across processes: a drive and a four-car race, each run
// twice as separate processes of the game, give the same hash of every car's pose at each
// second, and that hash is the one kept here.
#include <gtest/gtest.h>

#include "gridline_process.h"

namespace {

struct HashedRun {
    const char* what;
    const char* arguments;
    // The hash these runs give today. It changes whenever car, track or physics data or
    // code changes what the cars do. If you changed that on purpose, run the arguments with
    // build/gridline and put the new "pose hash:" value here, and say so in your commit.
    const char* stored;
};

const HashedRun kRuns[] = {
    {"car 0 on the test loop", "--headless --drive 0 --seconds 20 --pose-hash", "b168b786f81f2b22"},
    {"four computer cars, one lap of level 1", "--headless --ai-race 1 --cars 4 --laps 1 --seed 3 --pose-hash",
     "78a3169450995411"},
};

std::string poseHashLine(const std::string& output) {
    auto at = output.rfind("pose hash: ");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

TEST(PoseHash, TheSameRunInTwoProcessesGivesTheKeptHash) {
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.what);
        auto first = testing_support::runGridline(run.arguments);
        auto second = testing_support::runGridline(run.arguments);
        ASSERT_EQ(first.status, 0) << first.output;
        ASSERT_EQ(second.status, 0) << second.output;
        const std::string line = poseHashLine(first.output);
        ASSERT_FALSE(line.empty()) << first.output;
        EXPECT_EQ(line, poseHashLine(second.output)) << "two processes of the same run disagree";
        EXPECT_EQ(line.substr(11, 16), run.stored)
            << "gridline " << run.arguments << " now gives " << line
            << "; if car, track or physics behaviour changed on purpose, update the kept hash in " << __FILE__;
    }
}

TEST(PoseHash, ADifferentCarOrLengthGivesADifferentHash) {
    auto base = poseHashLine(testing_support::runGridline("--headless --drive 0 --seconds 20 --pose-hash").output);
    auto shorter = poseHashLine(testing_support::runGridline("--headless --drive 0 --seconds 19 --pose-hash").output);
    auto otherCar = poseHashLine(testing_support::runGridline("--headless --drive 5 --seconds 20 --pose-hash").output);
    ASSERT_FALSE(base.empty());
    EXPECT_NE(base, shorter);
    EXPECT_NE(base, otherCar);
}

}  // namespace
