// The spread of the race cars on the real tracks: each car alone with its computer driver,
// three laps of a circuit (its best flying lap: the best of laps 2 and 3) or one run of a
// point-to-point track, printed as a table of cars by tracks. Under each track's column:
// the cars that were not quicker than the car before them in the garage's price order, and
// each class's mean lap against the class below it.
// Usage: build/bench/ai_spread_bench [LEVEL ...]   (default: 1-8 and demo)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ai_race.h"
#include "app/ai_race_entrant.h"
#include "headless_game.h"
#include "platform/log.h"

namespace {

constexpr int kCars = 17;
// The garage's classes by car index: D, C, B, A, S.
constexpr int kClassOf[kCars] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
constexpr const char* kClassName[] = {"D", "C", "B", "A", "S"};

// s of the best flying lap (or the run), 0 when the car did not finish.
double lapOf(const std::string& level, int car) {
    testing_support::HeadlessGame game({.boot = false, .seed = 1});
    std::string error;
    auto race = app::AiRace::start(game.engine(), {.level = level, .cars = 1, .laps = 3, .seed = 1, .car = std::to_string(car)}, error);
    if (!race) {
        std::fprintf(stderr, "%s car %d: %s\n", level.c_str(), car, error.c_str());
        return 0.0;
    }
    race->run(1200.0 * 3);
    const auto& entrant = *race->cars().front().entrant;
    if (!entrant.finished()) return 0.0;
    const auto& laps = entrant.lapTimes();
    if (!race->closed() || laps.size() < 3) return laps.empty() ? 0.0 : laps.front();
    return std::min(laps[1], laps[2]);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setStderrLevel(platform::log::Level::Error);
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) levels.push_back(argv[i]);
    if (levels.empty()) levels = {"1", "2", "3", "4", "5", "6", "7", "8", "demo"};

    std::vector<std::vector<double>> laps(levels.size(), std::vector<double>(kCars, 0.0));
    for (size_t l = 0; l < levels.size(); ++l)
        for (int car = 0; car < kCars; ++car) laps[l][size_t(car)] = lapOf(levels[l], car);

    std::printf("best flying lap, s (one run point to point; DNF: did not finish)\n| car | class |");
    for (const auto& level : levels) std::printf(" %s |", level.c_str());
    std::printf("\n|---|---|");
    for (size_t l = 0; l < levels.size(); ++l) std::printf("---|");
    std::printf("\n");
    for (int car = 0; car < kCars; ++car) {
        std::printf("| %d | %s |", car, kClassName[kClassOf[car]]);
        for (size_t l = 0; l < levels.size(); ++l) {
            const double lap = laps[l][size_t(car)];
            if (lap > 0.0) std::printf(" %.1f |", lap);
            else std::printf(" DNF |");
        }
        std::printf("\n");
    }
    for (size_t l = 0; l < levels.size(); ++l) {
        std::printf("\ntrack %s: out of price order:", levels[l].c_str());
        int outOfOrder = 0;
        for (int car = 1; car < kCars; ++car) {
            const double lap = laps[l][size_t(car)], before = laps[l][size_t(car - 1)];
            if (lap <= 0.0 || (before > 0.0 && lap >= before)) std::printf(" %d", car), ++outOfOrder;
        }
        if (outOfOrder == 0) std::printf(" none");
        std::printf("; class means:");
        double previous = 0.0;
        for (int c = 0; c < 5; ++c) {
            double sum = 0.0;
            int n = 0;
            for (int car = 0; car < kCars; ++car)
                if (kClassOf[car] == c && laps[l][size_t(car)] > 0.0) sum += laps[l][size_t(car)], ++n;
            if (n == 0) {
                std::printf(" %s -", kClassName[c]);
                continue;
            }
            const double mean = sum / n;
            if (previous > 0.0) std::printf(" %s %.1f (%+.1f %%)", kClassName[c], mean, 100.0 * (mean / previous - 1.0));
            else std::printf(" %s %.1f", kClassName[c], mean);
            previous = mean;
        }
    }
    std::printf("\n");
    return 0;
}
