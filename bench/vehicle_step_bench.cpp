// What a race car costs to simulate on the test loop: one physics step of N cars (each car's
// controller, wheels, exhaust and drift assist, and its share of the physics world), per car;
// and how much faster than real time a headless game runs four cars for three minutes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/game.h"
#include "headless_game.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/trelk_car_controller.h"

namespace {

// N cars of the field in a queue up the main straight, 40 m apart, the player's car last.
struct Field {
    std::string dir = testing_support::makeTempDir("gridline-bench");
    app::Game game;
    std::vector<std::unique_ptr<vehicle::DriveSession>> cars;

    explicit Field(int count) {
        app::GameOptions options;
        options.dataDir = dir;
        game = app::createGame(std::move(options));
        static const char* models[] = {"Camaro", "Nissan_GTR", "Mercedes", "Ferrari"};
        for (int i = 0; i < count; ++i) {
            auto path = vehicle::resolveCarTemplate(*game.engine, models[i % 4]);
            cars.push_back(vehicle::DriveSession::start(
                *game.engine, {.car = *path, .asPlayer = i == 0, .startBack = -40.0f * float(i)}));
        }
        game.engine->runFor(3.0);  // on the move
    }
    ~Field() {
        cars.clear();
        game.engine.reset();
        std::filesystem::remove_all(dir);
    }
    float meanSpeed() const {
        float sum = 0;
        for (auto& c : cars) sum += c->controller().speed;
        return sum / float(cars.size());
    }
};

void CarStep(benchmark::State& state) {
    const int count = int(state.range(0));
    Field field(count);
    auto& engine = *field.game.engine;
    // One frame of one physics step: every car's fixed step, the world's step, and a frame.
    for (auto _ : state) engine.frame(engine.time().fixedDeltaTime);
    state.counters["cars"] = count;
    state.counters["us_per_car_step"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["mean_kmh"] = field.meanSpeed();
}
BENCHMARK(CarStep)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void FourCarsThreeMinutes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Field field(4);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        field.game.engine->runFor(180.0);  // headless frames of 1/60 s, as the game runs
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.counters["realtime_factor"] = 180.0 / wall;
        state.counters["mean_kmh"] = field.meanSpeed();
    }
}
BENCHMARK(FourCarsThreeMinutes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
