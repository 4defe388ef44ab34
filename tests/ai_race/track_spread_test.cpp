// On a real track, a dearer car driven by the computer laps quicker: one car of each class,
// alone on the Old Town's tight streets (where the bends, not the straights, set the lap),
// each class's flying lap clearly quicker than the class below it. And the fastest cars stay
// on the road where the track is hardest on a car: the Speedway's banking and the Grand
// Circuit's dips and crests load the springs most. And every car, in the garage's price order,
// laps each track quicker than the cheaper car before it (the table in docs/vehicle.md).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
// step, or the settings' own when 0); 0 when it did not finish.
double bestFlyingLap(const std::string& level, int car, double step = 0.0) {
    testing_support::HeadlessGame game({.boot = false, .seed = 1});
    if (step > 0.0) vehicle::Trelk_Settings::Instance(game.engine()).fixedTimeStep = float(step);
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
    double step;  // s a physics step; 0: the game's own
};

class TrackPriceOrder : public ::testing::TestWithParam<TrackAndStep> {};

TEST_P(TrackPriceOrder, EveryCarLapsQuickerThanTheCheaperCarBeforeItAndEachClassClearly) {
    const std::string level = GetParam().level;
    double laps[17] = {};
    for (int car = 0; car < 17; ++car) {
        SCOPED_TRACE("level " + level + ", car " + std::to_string(car));
        laps[car] = bestFlyingLap(level, car, GetParam().step);
        ASSERT_GT(laps[car], 0.0) << "did not finish alone";
        if (car > 0) EXPECT_LT(laps[car], laps[car - 1]) << "not quicker than car " << car - 1 << " (" << laps[car - 1] << " s)";
    }
    // Each class's mean lap a few per cent below the class under it.
    double below = 0.0;
    for (char c : {'D', 'C', 'B', 'A', 'S'}) {
        double sum = 0.0;
        int n = 0;
        for (int car = 0; car < 17; ++car)
            if (classOf(car) == c) sum += laps[car], ++n;
        const double mean = sum / n;
        if (below > 0.0) EXPECT_LT(mean, below * 0.98) << "level " << level << ": class " << c << " mean " << mean << " s against " << below << " s";
        below = mean;
    }
}

// Every track at the game's step; at 0.02 s the three where the order was closest to breaking.
INSTANTIATE_TEST_SUITE_P(Tracks, TrackPriceOrder,
                         ::testing::Values(TrackAndStep{"1", 0.0}, TrackAndStep{"2", 0.0}, TrackAndStep{"3", 0.0},
                                           TrackAndStep{"4", 0.0}, TrackAndStep{"5", 0.0}, TrackAndStep{"6", 0.0},
                                           TrackAndStep{"7", 0.0}, TrackAndStep{"8", 0.0}, TrackAndStep{"demo", 0.0},
                                           TrackAndStep{"6", 0.02}, TrackAndStep{"8", 0.02}, TrackAndStep{"demo", 0.02}),
                         [](const auto& info) {
                             return std::string("Level") + info.param.level + (info.param.step > 0.0 ? "At20ms" : "");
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
