// What the physics world's short rays cost on level 1's track: the computer drivers' fan of
// look-ahead rays (25 and 7 degrees to either side, 20 m; 90 degrees, 3 m) cast from the
// racing line 0.5 m above the road, every 5 m of it. Figures per ray:
// - Grid/obstacles: the drivers' query (walls and cars, not the track's ground), which walks
//   cell lists of only those layers;
// - Grid/every_layer: the same rays meeting the road too;
// - Bullet/obstacles: the same query through Bullet's broadphase and mesh trees.
// The "hits" counter is the share of rays that met something, to show the queries agree.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/game.h"
#include "headless_game.h"
#include "platform/physics/physics_world.h"
#include "platform/physics_scene/physics_service.h"
#include "track/race_track.h"
#include "track/test_drive/track_drive.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/track_layers.h"

namespace {

using platform::physics::LayerMask;

struct Ray {
    glm::vec3 origin, direction;
    float length;
};

struct Level {
    std::string dir = testing_support::makeTempDir("gridline-bench");
    app::Game game;
    std::unique_ptr<track::TrackDrive> drive;
    std::vector<Ray> rays;

    Level() {
        app::GameOptions options;
        options.dataDir = dir;
        game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        drive = track::TrackDrive::start(engine, "1", *vehicle::resolveCarTemplate(engine, "Camaro"));
        engine.runFor(0.5);
        const track::CentreLine& line = drive->track().line();
        struct Fan {
            float degrees, length;
        };
        const Fan fan[] = {{25, 20}, {-25, 20}, {7, 20}, {-7, 20}, {90, 3}, {-90, 3}};
        for (float at = 0.0f; at < line.length; at += 5.0f) {
            const auto sample = line.at(at);
            for (const Fan& f : fan)
                rays.push_back({sample.position + sample.up * 0.5f,
                                glm::angleAxis(glm::radians(f.degrees), sample.up) * sample.forward, f.length});
        }
    }
    ~Level() {
        drive.reset();
        game.engine.reset();
        std::filesystem::remove_all(dir);
    }
    platform::physics::World& world() { return game.engine->service<platform::PhysicsService>().world(); }
};

Level& level() {
    static Level shared;
    return shared;
}

template <class Cast>
void castAll(benchmark::State& state, Cast&& cast) {
    Level& l = level();
    std::size_t hits = 0, cast_ = 0;  // over all iterations
    for (auto _ : state)
        for (const Ray& r : l.rays) {
            const auto hit = cast(l.world(), r);
            hits += hit.has_value();
            ++cast_;
            benchmark::DoNotOptimize(hit);
        }
    state.counters["per_ray"] = benchmark::Counter(double(cast_), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hits"] = double(hits) / double(cast_);
    state.counters["rays"] = double(l.rays.size());
}

constexpr LayerMask kObstacles = vehicle::kObstacleLayers;

void GridObstacles(benchmark::State& state) {
    castAll(state, [](platform::physics::World& w, const Ray& r) {
        return w.groundRaycast(r.origin, r.direction, r.length, kObstacles);
    });
}
BENCHMARK(GridObstacles)->Name("Grid/obstacles")->Unit(benchmark::kMillisecond);

void GridEveryLayer(benchmark::State& state) {
    castAll(state, [](platform::physics::World& w, const Ray& r) { return w.groundRaycast(r.origin, r.direction, r.length); });
}
BENCHMARK(GridEveryLayer)->Name("Grid/every_layer")->Unit(benchmark::kMillisecond);

void BulletObstacles(benchmark::State& state) {
    castAll(state, [](platform::physics::World& w, const Ray& r) {
        return w.raycast(r.origin, r.direction, r.length, kObstacles);
    });
}
BENCHMARK(BulletObstacles)->Name("Bullet/obstacles")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
