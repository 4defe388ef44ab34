// Four computer cars race three laps (one run of a point-to-point track) on every track,
// headless with a fixed seed; the run repeats bit for bit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ai_race.h"
#include "app/ai_race_entrant.h"
#include "headless_game.h"

namespace {

// Race time a car may take, at most, per lap: far beyond any sound lap.
constexpr double kSecondsPerLap = 300.0;

struct RaceRun {
    std::vector<std::vector<double>> laps;   // per car
    std::vector<double> longestOffRoad;      // per car, s
    std::vector<bool> finished;
    double longestLock = 0.0;
    uint64_t digest = 0;
    bool closed = true;
};

// The whole race, or its first `seconds` only.
RaceRun race(const std::string& level, uint64_t seed, double seconds = 0.0) {
    testing_support::HeadlessGame game({.boot = false, .seed = seed});
    std::string error;
    auto r = app::AiRace::start(game.engine(), {.level = level, .cars = 4, .laps = 3, .seed = seed}, error);
    EXPECT_TRUE(r) << error;
    RaceRun run;
    if (!r) return run;
    run.closed = r->closed();
    r->run(seconds > 0.0 ? seconds : kSecondsPerLap * (r->closed() ? 3 : 1));
    for (const auto& car : r->cars()) {
        run.laps.push_back(car.entrant->lapTimes());
        run.longestOffRoad.push_back(car.longestOffRoad);
        run.finished.push_back(car.entrant->finished());
    }
    run.longestLock = r->longestLock();
    run.digest = r->digest();
    return run;
}

class FourCarRace : public ::testing::TestWithParam<const char*> {};

TEST_P(FourCarRace, EveryCarFinishesOnTheRoadAndTheRunRepeats) {
    const std::string level = GetParam();
    {
        testing_support::HeadlessGame probe({.boot = false});
        if (app::AiRace::levelPath(probe.engine(), level).empty()) GTEST_SKIP() << "no level " << level << " yet";
    }
    // The same start again, to a minute in: the very same poses.
    const RaceRun minute = race(level, 1, 60.0);
    const RaceRun again = race(level, 1, 60.0);
    EXPECT_EQ(again.digest, minute.digest);
    EXPECT_EQ(again.laps, minute.laps);

    const RaceRun first = race(level, 1);
    ASSERT_EQ(first.laps.size(), 4u);
    for (size_t car = 0; car < 4; ++car) {
        SCOPED_TRACE("car " + std::to_string(car + 1));
        EXPECT_TRUE(first.finished[car]);
        EXPECT_EQ(first.laps[car].size(), first.closed ? 3u : 1u);
        EXPECT_LE(first.longestOffRoad[car], 3.0);
    }
    EXPECT_LE(first.longestLock, 6.0);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, FourCarRace,
                         ::testing::Values("1", "2", "3", "4", "5", "6", "7", "8", "demo"),
                         [](const auto& info) { return std::string(info.param) == "demo" ? std::string("Demo") : "Level" + std::string(info.param); });

}  // namespace
