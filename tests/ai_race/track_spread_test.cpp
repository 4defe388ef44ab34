// On a real track, a dearer car driven by the computer laps quicker: one car of each class,
// alone on the Old Town's tight streets (where the bends, not the straights, set the lap),
// each class's flying lap clearly quicker than the class below it. And the fastest cars stay
// on the road where the track is hardest on a car: the Speedway's banking and the Grand
// Circuit's dips and crests load the springs most. And every car, in the garage's price order,
// laps each track quicker than the cheaper car before it by a margin a player can measure, at
// both physics steps the game has shipped with (the table in docs/vehicle.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ai_race.h"
#include "app/ai_race_entrant.h"
#include "headless_game.h"
#include "vehicle/trelk_settings.h"

namespace {

// s of the car's second lap alone on the level; 0 when it did not complete it.
double flyingLap(const std::string& level, int car) {
    testing_support::HeadlessGame game({.boot = false, .seed = 1});
    std::string error;
    auto race = app::AiRace::start(game.engine(), {.level = level, .cars = 1, .laps = 2, .seed = 1, .car = std::to_string(car)}, error);
    EXPECT_TRUE(race) << error;
    if (!race) return 0.0;
    race->run(600.0);
    const auto& laps = race->cars().front().entrant->lapTimes();
    return laps.size() >= 2 ? laps[1] : 0.0;
}

// s of the best flying lap (of laps 2 and 3) alone on a circuit, or of the one run of a point
// to point track, measured as build/bench/ai_spread_bench measures it (at `step` s a physics
// step); 0 when it did not finish.
double bestFlyingLap(const std::string& level, int car, double step) {
    testing_support::HeadlessGame game({.boot = false, .seed = 1});
    vehicle::Trelk_Settings::Instance(game.engine()).fixedTimeStep = float(step);
    std::string error;
    auto race = app::AiRace::start(game.engine(), {.level = level, .cars = 1, .laps = 3, .seed = 1, .car = std::to_string(car)}, error);
    EXPECT_TRUE(race) << error;
    if (!race) return 0.0;
    race->run(900.0);
    const auto& entrant = *race->cars().front().entrant;
    if (!entrant.finished()) return 0.0;
    const auto& laps = entrant.lapTimes();
    if (!race->closed() || laps.size() < 3) return laps.empty() ? 0.0 : laps.front();
    return std::min(laps[1], laps[2]);
}

// The garage's classes by car index: D, C, B, A, S.
char classOf(int car) { return car < 4 ? 'D' : car < 8 ? 'C' : car < 12 ? 'B' : car < 15 ? 'A' : 'S'; }

struct TrackAndStep {
    const char* level;
    double step;  // s a physics step
};

// Every car's lap at least this much quicker than the car before it in price order, on every
// track at both steps (the data holds 0.55 %; the smallest gaps are in docs/vehicle.md), so a
// change to a car or to the physics that brings two cars level is caught before they swap.
constexpr double kNeighbourMargin = 0.005;
// Each class's mean lap at least this much below the class under it (the data holds 4.2 %).
constexpr double kClassMargin = 0.035;

class TrackPriceOrder : public ::testing::TestWithParam<TrackAndStep> {};

TEST_P(TrackPriceOrder, EveryCarLapsQuickerThanTheCheaperCarBeforeItAndEachClassClearly) {
    const std::string level = GetParam().level;
    double laps[17] = {};
    for (int car = 0; car < 17; ++car) {
        SCOPED_TRACE("level " + level + ", car " + std::to_string(car));
        laps[car] = bestFlyingLap(level, car, GetParam().step);
        ASSERT_GT(laps[car], 0.0) << "did not finish alone";
        if (car > 0) {
            char gap[96];
            std::snprintf(gap, sizeof gap, "%.3f s, only %.2f %% quicker than car %d (%.3f s)", laps[car],
                          100.0 * (1.0 - laps[car] / laps[car - 1]), car - 1, laps[car - 1]);
            EXPECT_LT(laps[car], laps[car - 1] * (1.0 - kNeighbourMargin)) << gap;
        }
    }
    // Each class's mean lap a few per cent below the class under it.
    double below = 0.0;
    for (char c : {'D', 'C', 'B', 'A', 'S'}) {
        double sum = 0.0;
        int n = 0;
        for (int car = 0; car < 17; ++car)
            if (classOf(car) == c) sum += laps[car], ++n;
        const double mean = sum / n;
        if (below > 0.0)
            EXPECT_LT(mean, below * (1.0 - kClassMargin)) << "level " << level << ": class " << c << " mean " << mean << " s against " << below << " s";
        below = mean;
    }
}

// Every track at the 0.01 s step and at the 0.02 s step.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackPriceOrder,
                         ::testing::ValuesIn([] {
                             std::vector<TrackAndStep> cases;
                             for (const char* level : {"1", "2", "3", "4", "5", "6", "7", "8", "demo"})
                                 for (double step : {0.01, 0.02}) cases.push_back({level, step});
                             return cases;
                         }()),
                         [](const auto& info) {
                             return std::string("Level") + info.param.level + (info.param.step > 0.015 ? "At20ms" : "At10ms");
                         });

TEST(TrackSpread, EachClassLapsTheOldTownClearlyQuickerThanTheOneBelow) {
    // Cars of classes D, C, B, A and S, in the garage's price order.
    const int cars[] = {0, 5, 9, 13, 15};
    double previous = 0.0;
    for (int car : cars) {
        SCOPED_TRACE("car " + std::to_string(car));
        const double lap = flyingLap("5", car);
        ASSERT_GT(lap, 0.0) << "no flying lap";
        if (previous > 0.0) EXPECT_LT(lap, previous * 0.98) << "not 2 % quicker than the class below (" << previous << " s)";
        previous = lap;
    }
}

// The cars that used to be thrown off: at 120-250 km/h on the banking and in the dips their
// springs ran out of travel and the body struck the road.
TEST(TrackSpread, TheFastestCarsFinishTheTracksThatLoadTheirSpringsMost) {
    struct Case {
        const char* level;
        int car;
    };
    const Case cases[] = {{"3", 14}, {"3", 15}, {"3", 16}, {"6", 13}, {"8", 12}, {"8", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + c.level + ", car " + std::to_string(c.car));
        EXPECT_GT(flyingLap(c.level, c.car), 0.0) << "did not complete two laps alone";
    }
}

}  // namespace
