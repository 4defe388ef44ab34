// Cost of building a level from its track file (everything the template makes, colliders
// entering the physics world included, the navigation mesh not), per level. The first build
// in the process works out the track's layout and the physics' mesh trees; every later one
// (what the iterations time) takes them as kept: a level raced again in the same run.
#include <benchmark/benchmark.h>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "track/race_track.h"

namespace {

const char* kLevels[] = {"Levels\\Levels 1", "Levels\\Levels 2", "Levels\\Levels 3", "Levels\\Levels 4", "Levels\\Levels 5",
                         "Levels\\Levels 6", "Levels\\Levels 7", "Levels\\Levels 8", "Demo Scene\\Demo Gameplay"};

void BuildLevel(benchmark::State& state) {
    testing_support::HeadlessGame game({.boot = false});
    const char* path = kLevels[state.range(0)];
    size_t triangles = 0, grid = 0;
    for (auto _ : state) {
        auto* root = game.engine().instantiate(path, platform::Vec3(0), platform::identityRotation());
        auto* track = root->getComponent<track::RaceTrack>();
        const auto& s = track->surfaces();
        triangles = s.road.triangleCount() + s.verge.triangleCount() + s.walls.triangleCount() + s.terrainModel.triangleCount();
        grid = s.terrain.triangleCount();
        state.PauseTiming();
        game.scene().destroy(*root);
        game.frames(1);
        state.ResumeTiming();
    }
    state.SetLabel(path);
    state.counters["collider_triangles"] = double(triangles);
    state.counters["ground_grid_triangles"] = double(grid);  // before its flat blocks are merged
}
BENCHMARK(BuildLevel)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
