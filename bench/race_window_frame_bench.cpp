// Frame time in a window during a real four-car race: the race scene with its HUD, the
// player on autoplay and three computer opponents, timed from the start signal on. Each frame
// is the game's step, the 3D view, the interface and the swap; the graphics side is finished
// after each part so that the parts can be timed apart.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/bench/race_window_frame_bench [LEVEL] [QUALITY] [FRAMES] [BLUR]
//
// LEVEL is the level index ("Level", default 2: three rivals up the Canyon Run), QUALITY the
// "Graphics Quality" (1 high, 0 low; default 1), BLUR the "Blur" setting (default 0). Prints
// the median and 99th percentile frame time, the draw calls and vertices per frame, and the
// median of each part.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <sys/resource.h>

#include "app/autoplay.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/window/window.h"
#include "race/gamemanager.h"

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Processor time of the whole process (every thread of the software renderer too), in ms:
// the work a frame costs, which a busy machine changes much less than the wall time.
double cpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](timeval t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double at(std::vector<double> v, double fraction) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * fraction))];
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : 2;
    const int quality = argc > 2 ? std::atoi(argv[2]) : 1;
    const size_t wanted = argc > 3 ? size_t(std::max(60, std::atoi(argv[3]))) : 2400;
    const int blur = argc > 4 ? std::atoi(argv[4]) : 0;
    const std::string dir = testing_support::makeTempDir("gridline-window-bench");
    int status = 0;
    {
        app::GameOptions options;
        options.dataDir = dir;
        app::Game game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        auto window = platform::Window::open("Gridline bench", 1280, 720);
        if (!window) {
            std::fprintf(stderr, "no window (run under xvfb-run)\n");
            return 1;
        }
        engine.setPresenting(true);
        platform::render::SceneRenderer world(engine);
        platform::render::UiRenderer interface(engine);
        engine.prefs().setInt("Demo", 1);
        engine.prefs().setInt("Level", level);
        engine.prefs().setInt("Graphics Quality", quality);
        engine.prefs().setInt("Blur", blur);
        app::Autoplay::attach(engine);
        engine.boot("Gameplay");
        std::vector<double> frames, steps, views, interfaces, presents;
        double calls = 0, vertices = 0, cpu = 0;
        const double frame = engine.frameSeconds();
        while (!engine.quitRequested() && frames.size() < wanted) {
            if (!window->pumpEvents(engine.input())) break;
            const auto start = Clock::now();
            const double cpuStart = cpuMs();
            engine.frame(frame);
            const double step = msSince(start);
            const auto viewStart = Clock::now();
            const auto size = window->size();
            glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
            if (!world.draw(size)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glFinish();
            const double view = msSince(viewStart);
            const auto interfaceStart = Clock::now();
            interface.draw(size);
            glFinish();
            const double ui = msSince(interfaceStart);
            const auto presentStart = Clock::now();
            window->present();
            glFinish();
            const double present = msSince(presentStart);
            const auto* manager = Gamemanager::_gameManagerInstantce;
            if (manager && manager->gameplayStarted()) {
                frames.push_back(msSince(start));
                cpu += cpuMs() - cpuStart;
                steps.push_back(step);
                views.push_back(view);
                interfaces.push_back(ui);
                presents.push_back(present);
                calls += world.drawCalls();
                vertices += world.vertices();
            }
            if (manager && manager->gameDecision()) break;

        }
        engine.setPresenting(false);
        if (frames.empty()) {
            std::fprintf(stderr, "the race never started\n");
            status = 1;
        } else {
            const double n = double(frames.size());
            const double median = at(frames, 0.5);
            std::printf("race, level %d, quality %s%s: frames %zu  median %.2f ms (%.0f fps)  p99 %.2f ms  draw calls %.1f  "
                        "vertices %.0f  processor %.1f ms a frame  (medians: step %.2f, 3D view %.2f, interface %.2f, present %.2f ms)\n",
                        level, quality ? "high" : "low", blur ? ", blur" : "", frames.size(), median, 1000.0 / median,
                        at(frames, 0.99), calls / n, vertices / n, cpu / n, at(steps, 0.5), at(views, 0.5), at(interfaces, 0.5),
                        at(presents, 0.5));
        }
    }
    std::filesystem::remove_all(dir);
    return status;
}
