// Computer-driven races on every track, printed as a table:
// - the navigation mesh: built from the level (fresh data directory) and loaded from its
//   cache (the same directory again), wall milliseconds;
// - a four-car three-lap race (one run point to point): finishers, the median lap, and the
//   real-time factor (race time over the wall time of the race's frames);
// - the cost of one car-step (one physics step of one car, with its share of the frame):
//   all of it, and the parts of it spent in the driver's rays and in the navigation step; the
//   rest is the car itself and the world.
// Usage: build/bench/ai_race_bench [LEVEL ...]   (default: 1-8 and demo)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ai_race.h"
#include "app/ai_race_entrant.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/log.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics_scene/physics_service.h"
#include "vehicle/ai_car_controller.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Row {
    std::string level;
    double buildMs = 0, loadMs = 0;
    int finished = 0, cars = 0;
    double medianLap = 0, factor = 0;
    double carStepUs = 0, raysUs = 0, navigationUs = 0;
};

std::unique_ptr<app::AiRace> startRace(app::Game& game, const std::string& level) {
    std::string error;
    auto race = app::AiRace::start(*game.engine, {.level = level, .cars = 4, .laps = 3, .seed = 1}, error);
    if (!race) std::fprintf(stderr, "%s: %s\n", level.c_str(), error.c_str());
    return race;
}

app::Game makeGame(const std::string& dir) {
    app::GameOptions options;
    options.dataDir = dir;
    return app::createGame(std::move(options));
}

Row measure(const std::string& level) {
    Row row{level};
    const std::string dir = testing_support::makeTempDir("gridline-ai-bench");
    {
        app::Game game = makeGame(dir);
        auto race = startRace(game, level);
        if (!race) return row;
        row.buildMs = race->navigation().seconds * 1000.0;
        row.cars = int(race->cars().size());

        // The race itself.
        auto& physics = game.engine->service<platform::PhysicsService>();
        const int64_t steps0 = physics.steps();
        const double race0 = race->raceTime();
        const auto wall0 = Clock::now();
        race->run(300.0 * (race->closed() ? 3 : 1));
        const double wall = secondsSince(wall0);
        const double raced = race->raceTime() - race0;
        row.factor = raced / wall;
        row.carStepUs = wall * 1e6 / double((physics.steps() - steps0) * row.cars);
        std::vector<double> laps;
        for (const auto& car : race->cars()) {
            row.finished += car.entrant->finished();
            for (double t : car.entrant->lapTimes()) laps.push_back(t);
        }
        std::sort(laps.begin(), laps.end());
        if (!laps.empty()) row.medianLap = laps[laps.size() / 2];

        // The driver's parts, where the race ended: each car's rays, and the navigation step.
        constexpr int kRepeats = 2000;
        auto t = Clock::now();
        for (int i = 0; i < kRepeats; ++i)
            for (const auto& car : race->cars()) car.driver->rays();
        row.raysUs = secondsSince(t) * 1e6 / double(kRepeats * row.cars);
        auto& navigation = game.engine->service<platform::NavigationService>();
        t = Clock::now();
        for (int i = 0; i < kRepeats; ++i) navigation.afterFixedStep(0.01);
        row.navigationUs = secondsSince(t) * 1e6 / double(kRepeats * row.cars);
    }
    {
        app::Game game = makeGame(dir);
        auto race = startRace(game, level);
        if (race) row.loadMs = race->navigation().seconds * 1000.0 * (race->navigation().origin != platform::NavMeshOrigin::Built ? 1.0 : -1.0);
    }
    std::filesystem::remove_all(dir);
    return row;
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setStderrLevel(platform::log::Level::Warning);
    std::vector<std::string> levels(argv + 1, argv + argc);
    if (levels.empty()) levels = {"1", "2", "3", "4", "5", "6", "7", "8", "demo"};
    std::printf("%-6s %9s %9s %8s %10s %8s %11s %8s %8s\n", "level", "nav build", "nav load", "finished", "median lap",
                "x real", "car-step us", "rays us", "nav us");
    for (const auto& level : levels) {
        const Row r = measure(level);
        std::printf("%-6s %7.0fms %7.1fms %5d/%d %9.1fs %7.0fx %11.2f %8.2f %8.2f\n", r.level.c_str(), r.buildMs, r.loadMs,
                    r.finished, r.cars, r.medianLap, r.factor, r.carStepUs, r.raysUs, r.navigationUs);
        std::fflush(stdout);
    }
    std::printf("(nav load negative: the cache was not used; car-step: the whole frame per car and physics step)\n");
    return 0;
}
