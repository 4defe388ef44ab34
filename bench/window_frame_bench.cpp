// Frame time in a real window (run it under xvfb-run at 1280x720): the garage, and a race of
// four computer cars seen from the chase camera. Each frame is the game's step, the 3D view,
// the interface and the swap, finished on the graphics side before the clock stops.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" build/bench/window_frame_bench [LEVEL] [FRAMES] [WIDTH] [WHAT] [QUALITY]
//
// Prints the median and 99th percentile frame time and the draw calls per frame, for quality
// high and low ("Graphics Quality" 1 and 0). WHAT ("garage", "race" or "both", the default)
// and QUALITY (1, 0 or both, the default) measure one configuration alone: the first one
// measured in a process reads slower, so compare figures from one configuration per process.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ai_race.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/prefs/prefs.h"
#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_list.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/window/window.h"

namespace {

struct Figures {
    double medianMs = 0, p99Ms = 0, drawCalls = 0, vertices = 0;
    double stepMs = 0, sceneMs = 0;  // medians of the game's step and of the 3D view
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures measure(platform::Engine& engine, platform::Window& window, int frames) {
    platform::render::SceneRenderer world(engine);
    platform::render::UiRenderer ui(engine);
    std::vector<double> times, steps, scenes;
    double calls = 0, vertices = 0;
    using Clock = std::chrono::steady_clock;
    auto msSince = [](Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); };
    for (int i = 0; i < frames + 30; ++i) {
        const auto start = std::chrono::steady_clock::now();
        window.pumpEvents(engine.input());
        engine.frame(1.0 / 60.0);
        const double step = msSince(start);
        const auto sceneStart = Clock::now();
        const auto size = window.size();
        glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
        if (!world.draw(size)) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        glFinish();
        const double scene = msSince(sceneStart);
        ui.draw(size);
        glFinish();
        window.present();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i < 30) continue;  // the first frames upload meshes and textures
        times.push_back(ms);
        steps.push_back(step);
        scenes.push_back(scene);
        calls += world.drawCalls();
        vertices += world.vertices();
    }
    std::sort(times.begin(), times.end());
    Figures f;
    f.medianMs = times[times.size() / 2];
    f.p99Ms = times[std::min(times.size() - 1, size_t(double(times.size()) * 0.99))];
    f.drawCalls = calls / double(times.size());
    f.vertices = vertices / double(times.size());
    f.stepMs = median(steps);
    f.sceneMs = median(scenes);
    return f;
}

void print(const char* what, int quality, const Figures& f) {
    std::printf("%-24s quality %-4s  median %6.2f ms (%5.1f fps)  p99 %6.2f ms  draw calls %5.1f, %6.0f vertices  (step %5.2f ms, 3D view %5.2f ms)\n",
                what, quality ? "high" : "low", f.medianMs, 1000.0 / f.medianMs, f.p99Ms, f.drawCalls, f.vertices, f.stepMs, f.sceneMs);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string level = argc > 1 ? argv[1] : "3";
    const int frames = argc > 2 ? std::max(60, std::atoi(argv[2])) : 600;
    const int width = argc > 3 ? std::atoi(argv[3]) : 1280;
    const std::string what = argc > 4 ? argv[4] : "both";
    const std::string qualities = argc > 5 ? argv[5] : "both";
    auto window = platform::Window::open("Gridline bench", width, width * 9 / 16);
    if (!window) {
        std::fprintf(stderr, "window_frame_bench: no window (run it under xvfb-run)\n");
        return 1;
    }
    for (int quality : {1, 0}) {
        if (qualities != "both" && std::atoi(qualities.c_str()) != quality) continue;
        if (what != "race") {
            auto dir = testing_support::makeTempDir("gridline-bench-garage");
            app::GameOptions options;
            options.dataDir = dir;
            auto game = app::createGame(std::move(options));
            auto& engine = *game.engine;
            for (const char* key : {"Demo", "Set Splash", "Player Name Set"}) engine.prefs().setInt(key, 1);
            engine.prefs().setInt("Graphics Quality", quality);
            engine.setPresenting(true);
            engine.boot("Main Menu");
            engine.runFrames(10);
            print("garage", quality, measure(engine, *window, frames));
            engine.setPresenting(false);
            std::filesystem::remove_all(dir);
        }
        if (what != "garage") {
            auto dir = testing_support::makeTempDir("gridline-bench-race");
            app::GameOptions options;
            options.dataDir = dir;
            auto game = app::createGame(std::move(options));
            auto& engine = *game.engine;
            engine.prefs().setInt("Graphics Quality", quality);
            std::string error;
            auto race = app::AiRace::start(engine, {.level = level, .cars = 4, .laps = 3, .camera = true}, error);
            if (!race) {
                std::fprintf(stderr, "window_frame_bench: %s\n", error.c_str());
                return 1;
            }
            if (std::getenv("BENCH_LIST"))
                for (auto* r : engine.service<platform::RenderList>().renderers())
                    std::printf("  %-24s %8zu\n", r->gameObject().name().c_str(), r->geometry() ? r->geometry()->size() : 0);
            engine.setPresenting(true);
            print(("4-car race, level " + level).c_str(), quality, measure(engine, *window, frames));
            engine.setPresenting(false);
            std::filesystem::remove_all(dir);
        }
    }
    return 0;
}
