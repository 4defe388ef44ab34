// What the race's effects cost in a window at 1280x720: a four-car race (the player on
// autoplay) drawn with the effects switched off and on, in turns (off, on, off, on) so that
// a change in the machine's load falls on both. Each run skips the intro without drawing
// and then times FRAMES frames of racing: the game's step, the 3D view with its effects,
// the interface and the present. Prints the median and 99th percentile, draw calls and live
// particles per frame.
//   xvfb-run -a -s '-screen 0 1280x720x24' build/bench/effects_frame_bench [LEVEL] [FRAMES] [QUALITY 0|1]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/prefs/prefs.h"
#include "platform/render/effects/effects_list.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/window/window.h"
#include "race/gamemanager.h"

namespace {

struct Run {
    std::vector<double> frames;
    double drawCalls = 0, particles = 0;
};

bool race(platform::Window& window, int level, int count, int quality, bool effects, Run& run) {
    const std::string dir = testing_support::makeTempDir("gridline-effects-bench");
    bool ok = true;
    {
        app::GameOptions options;
        options.dataDir = dir;
        app::Game game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        engine.setPresenting(true);
        engine.service<platform::fx::EffectsList>().setShown(effects);
        platform::render::SceneRenderer world(engine);
        platform::render::UiRenderer interface(engine);
        engine.prefs().setInt("Demo", 1);
        engine.prefs().setInt("Level", level);
        engine.prefs().setInt("Graphics Quality", quality);
        app::Autoplay::attach(engine);
        engine.boot("Gameplay");
        const double frame = engine.frameSeconds();
        // The tap and the intro, not drawn.
        for (int i = 0; i < 60 * 40; ++i) {
            const auto* manager = Gamemanager::_gameManagerInstantce;
            if (manager && manager->gameplayStarted()) break;
            engine.frame(frame);
        }
        while (!engine.quitRequested() && int(run.frames.size()) < count) {
            if (!window.pumpEvents(engine.input())) break;
            const auto start = std::chrono::steady_clock::now();
            engine.frame(frame);
            const auto size = window.size();
            glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
            if (!world.draw(size)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            interface.draw(size);
            window.present();
            glFinish();
            run.frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            run.drawCalls += world.drawCalls();
            for (auto* e : engine.service<platform::fx::EffectsList>().emitters()) run.particles += e->particles().size();
            const auto* manager = Gamemanager::_gameManagerInstantce;
            if (manager && manager->gameDecision()) break;
        }
        engine.setPresenting(false);
        ok = !run.frames.empty();
    }
    std::filesystem::remove_all(dir);
    return ok;
}

void print(const char* what, Run run, int frames) {
    std::sort(run.frames.begin(), run.frames.end());
    const double median = run.frames[run.frames.size() / 2];
    const double p99 = run.frames[std::min(run.frames.size() - 1, run.frames.size() * 99 / 100)];
    std::printf("effects %-3s frames %5zu  median %6.2f ms  p99 %6.2f ms  draw calls %5.1f  particles %6.1f\n", what,
                run.frames.size(), median, p99, run.drawCalls / frames, run.particles / frames);
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 2;
    const int frames = argc > 2 ? std::max(60, std::atoi(argv[2])) : 900;
    const int quality = argc > 3 ? std::atoi(argv[3]) : 1;
    auto window = platform::Window::open("Gridline effects bench", 1280, 720);
    if (!window) {
        std::fprintf(stderr, "no window (run under xvfb-run)\n");
        return 1;
    }
    std::printf("level record %d, %d frames a run, quality %s\n", level, frames, quality == 1 ? "high" : "low");
    Run off, on;
    for (int turn = 0; turn < 2; ++turn) {
        Run a, b;
        if (!race(*window, level, frames, quality, false, a) || !race(*window, level, frames, quality, true, b)) {
            std::fprintf(stderr, "the race never started\n");
            return 1;
        }
        off.frames.insert(off.frames.end(), a.frames.begin(), a.frames.end());
        on.frames.insert(on.frames.end(), b.frames.begin(), b.frames.end());
        off.drawCalls += a.drawCalls, off.particles += a.particles;
        on.drawCalls += b.drawCalls, on.particles += b.particles;
    }
    print("off", off, int(off.frames.size()));
    print("on", on, int(on.frames.size()));
    return 0;
}
