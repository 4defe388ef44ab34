// What race cars cost to simulate, on the test loop and on a level's track, at the 0.01 s and
// the 0.02 s physics step:
// - CarStep: one frame with one physics step of N cars (controllers, wheels, drivers, camera
//   and the world's step), per car;
// - CarStepParts: the same car-step split into the wheels' ground probes, the tyre model, the
//   controller's own step and the world's step (which contains the probes and the tyres);
// - FourCars: how much faster than real time a headless game runs four cars for three
//   minutes of headless frames; the figure is all iterations' simulated time over their wall
//   time. Its field has the slowest car in front and the fastest at the back, and the test
//   drivers do not look out for each other, so the cars catch up and ride as a pack in
//   contact (about 2.7 car-to-car contacts every step on level 1): the worst case for the
//   contact solver;
// - FieldDrawingApart: the same four cars for three minutes with the fastest in front, so the
//   field draws apart and the cars seldom touch, as in a race of computer drivers (who steer
//   round each other: races of four on levels 1, 3 and 8 had no contacts at all).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/pose_hash.h"
#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/tyre_model.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/scene.h"
#include "track/race_track.h"
#include "track/test_drive/track_drive.h"
#include "track/test_drive/track_driver.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"

namespace {

// Slowest first (the player's Camaro) to fastest.
const char* kModels[] = {"Camaro", "Nissan_GTR", "Mercedes", "Ferrari"};

enum class Order { SlowestFirst, FastestFirst };

// N cars of the field, 40 m apart, the player's car first: in a queue up the test loop's main
// straight, or behind each other along the racing line from the grid of level 1's track.
struct Field {
    std::string dir = testing_support::makeTempDir("gridline-bench");
    app::Game game;
    std::vector<std::unique_ptr<vehicle::DriveSession>> loopCars;
    std::unique_ptr<track::TrackDrive> trackDrive;
    std::vector<vehicle::Trelk_CarControllerV3*> cars;
    app::PoseHasher* poses = nullptr;

    Field(int count, float physicsStep, bool onTrack, bool hashPoses = false, Order order = Order::SlowestFirst) {
        app::GameOptions options;
        options.dataDir = dir;
        game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        vehicle::Trelk_Settings::Instance(engine).fixedTimeStep = physicsStep;
        for (int i = 0; i < count; ++i) {
            const int model = order == Order::SlowestFirst ? i % 4 : 3 - i % 4;
            auto path = vehicle::resolveCarTemplate(engine, kModels[model]);
            if (!onTrack) {
                loopCars.push_back(vehicle::DriveSession::start(
                    engine, {.car = *path, .asPlayer = i == 0, .startBack = -40.0f * float(i)}));
                cars.push_back(&loopCars.back()->controller());
            } else if (i == 0) {
                trackDrive = track::TrackDrive::start(engine, "1", *path);
                trackDrive->car().setTag("Player");
                cars.push_back(&trackDrive->controller());
            } else {
                // On the racing line, 40 m behind each other from the grid.
                const track::CentreLine& line = trackDrive->track().line();
                const platform::Vec3 gridAt = trackDrive->car().transform().position();
                float gridDistance = 0, nearest = 1e30f;
                for (const auto& sample : line.samples)
                    if (float d = glm::length(sample.position - gridAt); d < nearest) nearest = d, gridDistance = sample.distance;
                const auto& sample = line.at(std::fmod(gridDistance - 40.0f * float(i) + 4.0f * line.length, line.length));
                engine.scene().beginBatch();
                platform::GameObject* car = engine.instantiate(*path, sample.position + sample.up * 0.05f,
                                                               glm::quatLookAtLH(sample.forward, sample.up));
                car->addComponent<track::TrackDriver>().track = &trackDrive->track();
                engine.scene().endBatch();
                cars.push_back(car->getComponent<vehicle::Trelk_CarControllerV3>());
            }
        }
        if (hashPoses) poses = &app::PoseHasher::attach(engine);
        engine.runFor(3.0);  // on the move
    }
    ~Field() {
        loopCars.clear();
        trackDrive.reset();
        game.engine.reset();
        std::filesystem::remove_all(dir);
    }
    float meanSpeed() const {
        float sum = 0;
        for (auto* c : cars) sum += c->speed;
        return sum / float(cars.size());
    }
};

void CarStep(benchmark::State& state) {
    const int count = int(state.range(0));
    const float physicsStep = float(state.range(1)) / 100.0f;
    Field field(count, physicsStep, state.range(2) != 0);
    auto& engine = *field.game.engine;
    // One frame of one physics step: every car's fixed step, the world's step, and a frame.
    for (auto _ : state) engine.frame(engine.time().fixedDeltaTime);
    state.counters["us_per_car_step"] =
        benchmark::Counter(double(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["mean_kmh"] = field.meanSpeed();
}
// cars, physics step in hundredths of a second, on the track (1) or the loop (0)
BENCHMARK(CarStep)->Args({1, 1, 0})->Args({4, 1, 0})->Args({16, 1, 0})->Args({4, 2, 0})->Args({4, 1, 1})->Args({4, 2, 1})
    ->Unit(benchmark::kMicrosecond);

// The parts of a car-step, each timed on its own on four driving cars; figures per car-step
// (the world's step contains the probes and the tyres of its wheels).
void CarStepParts(benchmark::State& state) {
    const float physicsStep = float(state.range(0)) / 100.0f;
    Field field(4, physicsStep, state.range(1) != 0);
    auto& world = field.game.engine->service<platform::PhysicsService>().world();
    std::vector<platform::physics::WheelCollider*> wheels;
    for (auto* c : field.cars)
        for (auto* w : {c->FrontLeftWheelCollider, c->FrontRightWheelCollider, c->RearLeftWheelCollider, c->RearRightWheelCollider})
            wheels.push_back(w->wheelCollider()->handle());
    const double cars = double(field.cars.size());
    using Clock = std::chrono::steady_clock;
    double probe = 0, tyre = 0, controller = 0, worldStep = 0;
    platform::physics::TyreState tyreState;
    tyreState.spin = 30.0f / 0.34f;
    const platform::physics::TyreParams tyreParams{.radius = 0.34f};
    const platform::physics::TyreInput tyreInput{30.0f, 0.4f, 4000.0f, 600.0f, 0.0f, physicsStep};
    for (auto _ : state) {
        // An untimed frame first keeps the drivers driving (their inputs come with frames), so
        // the parts below are timed on cars on the move, not coasting off the road.
        field.game.engine->frame(field.game.engine->time().fixedDeltaTime);
        auto t0 = Clock::now();
        for (auto* w : wheels) {
            const glm::vec3 up = w->body().rotation() * glm::vec3(0, 1, 0);
            const glm::vec3 anchor = w->body().position() + w->body().rotation() * w->localPosition();
            benchmark::DoNotOptimize(world.groundRaycast(anchor, -up, w->suspensionDistance() + w->radius(),
                                                         w->groundMask(), &w->body()));
        }
        auto t1 = Clock::now();
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            platform::physics::TyreState s = tyreState;
            benchmark::DoNotOptimize(platform::physics::stepTyre(tyreParams, tyreInput, s));
        }
        auto t2 = Clock::now();
        for (auto* c : field.cars) c->fixedUpdate();
        auto t3 = Clock::now();
        world.step(physicsStep);
        auto t4 = Clock::now();
        probe += std::chrono::duration<double>(t1 - t0).count();
        tyre += std::chrono::duration<double>(t2 - t1).count();
        controller += std::chrono::duration<double>(t3 - t2).count();
        worldStep += std::chrono::duration<double>(t4 - t3).count();
    }
    const double n = double(state.iterations()) * cars / 1e6;  // microseconds per car-step
    state.counters["probes_us"] = probe / n;
    state.counters["tyres_us"] = tyre / n;
    state.counters["controller_us"] = controller / n;
    state.counters["world_us"] = worldStep / n;
}
// physics step in hundredths of a second, on the track (1) or the loop (0)
BENCHMARK(CarStepParts)->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMicrosecond);

void runThreeMinutes(benchmark::State& state, Order order) {
    const float physicsStep = float(state.range(0)) / 100.0f;
    double simulated = 0, wall = 0;
    float meanSpeed = 0;
    std::string poseHash;
    for (auto _ : state) {
        state.PauseTiming();
        Field field(4, physicsStep, state.range(1) != 0, true, order);
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        field.game.engine->runFor(180.0);  // headless frames of 1/60 s, as the game runs
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += 180.0;
        meanSpeed = field.meanSpeed();
        poseHash = field.poses->summary();
    }
    state.SetLabel(poseHash);
    state.counters["realtime_factor"] = simulated / wall;
    state.counters["mean_kmh"] = meanSpeed;
}

void FourCarsThreeMinutes(benchmark::State& state) { runThreeMinutes(state, Order::SlowestFirst); }
void FieldDrawingApart(benchmark::State& state) { runThreeMinutes(state, Order::FastestFirst); }
// physics step in hundredths of a second, on the track (1) or the loop (0)
BENCHMARK(FourCarsThreeMinutes)->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1})->Iterations(3)
    ->Unit(benchmark::kMillisecond);
// On level 1's track only: on the test loop the slower cars, started 80 and 120 m back, come
// to the first bend faster than the loop's driver brakes for and run off the loop's ground.
BENCHMARK(FieldDrawingApart)->Args({1, 1})->Args({2, 1})->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
