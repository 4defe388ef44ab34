// What the player's side of a race car costs per frame: the same car on flat ground, held by
// its handbrake (so it stays on the ground however long the benchmark runs), bare and then with
// the player's driving inputs, NOS and the race HUD with its desk keys. The difference is what
// the player's car adds to every frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game.h"
#include "car/custom_inputs.h"
#include "car/nos_handler.h"
#include "headless_game.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/scene.h"
#include "vehicle/trelk_car_controller.h"

namespace {

struct Drive {
    std::string dir = testing_support::makeTempDir("gridline-bench");
    app::Game game;
    vehicle::Trelk_CarControllerV3* controller = nullptr;

    explicit Drive(bool playerSide) {
        app::GameOptions options;
        options.dataDir = dir;
        game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        engine.prefs().setInt("Demo", 1);
        engine.instantiate("Test Tracks\\Flat Ground");
        engine.instantiate("TrelkAssets\\Trelk Camera");
        engine.scene().beginBatch();
        auto* car = engine.instantiate("Gameplay Cars\\Camaro", platform::Vec3(0, 0.05f, -900), platform::identityRotation());
        car->setTag("Player");
        car::CustomInputs* inputs = playerSide ? &car->addComponent<car::CustomInputs>() : nullptr;
        if (!playerSide)
            if (auto* nos = car->getComponent<car::NosHandler>()) nos->setEnabled(false);
        engine.scene().endBatch();
        if (playerSide) engine.instantiate("Race UI\\HUD");
        controller = car->getComponent<vehicle::Trelk_CarControllerV3>();
        controller->handbrakeInput = 1;  // the driving inputs hold it so too, before the start
        (void)inputs;
        engine.runFor(2.0);
    }
    ~Drive() {
        game.engine.reset();
        std::filesystem::remove_all(dir);
    }
};

void Frame(benchmark::State& state) {
    Drive drive(state.range(0) != 0);
    auto& engine = *drive.game.engine;
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.SetLabel(state.range(0) ? "player's side" : "bare car");
    state.counters["kmh"] = drive.controller->speed;
}
BENCHMARK(Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
