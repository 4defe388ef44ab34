// Cost of one headless frame with many objects: the engine's own overhead per frame,
// without physics or rendering. HeadlessFrame/N/K: N objects, every K-th of them with a
// per-frame, a fixed and a late step, the others with one component that has no recurring
// step (as most of a race's track pieces, colliders and widgets).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game.h"
#include "headless_game.h"

namespace {

struct Spinner : platform::Component {
    float angle = 0;
    void update() override { angle += float(engine().time().deltaTime); }
};
struct Drifter : platform::Component {
    platform::Vec3 velocity{0.1f, 0, 0};
    void fixedUpdate() override {
        transform().setLocalPosition(transform().localPosition() + velocity * float(engine().time().fixedDeltaTime));
    }
};
struct Scenery : platform::Component {
    float size = 1;
};
struct Follower : platform::Component {
    float lag = 0;
    void lateUpdate() override { lag = lag * 0.9f + transform().localPosition().x * 0.1f; }
};

void HeadlessFrame(benchmark::State& state) {
    auto dir = testing_support::makeTempDir("gridline-bench");
    {
        app::GameOptions options;
        options.dataDir = dir;
        auto game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        for (int i = 0; i < state.range(0); ++i) {
            auto& object = engine.scene().createObject("Object " + std::to_string(i));
            if (i % state.range(1) != 0) {
                object.addComponent<Scenery>();
                continue;
            }
            object.addComponent<Spinner>();
            object.addComponent<Drifter>();
            object.addComponent<Follower>();
        }
        engine.runFrames(2);
        for (auto _ : state) engine.frame(1.0 / 60.0);
        state.counters["objects"] = double(state.range(0));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(HeadlessFrame)->Args({1000, 1})->Args({1000, 10})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
