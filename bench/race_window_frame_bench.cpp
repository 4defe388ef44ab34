// Frame time in a window at 1280x720 during a four-car race (level 3: the player on autoplay
// and three computer opponents): each frame's step, 3D view, interface and present, timed
// from the start signal on. Prints the median and the 99th percentile. Run it under a virtual
// display: xvfb-run -a -s '-screen 0 1280x720x24' build/bench/race_window_frame_bench
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_renderer.h"
#include "platform/window/window.h"
#include "race/gamemanager.h"

int main() {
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
        engine.prefs().setInt("Level", 2);
        app::Autoplay::attach(engine);
        engine.boot("Gameplay");
        std::vector<double> frames;
        const double frame = engine.frameSeconds();
        while (!engine.quitRequested() && frames.size() < 2400) {
            if (!window->pumpEvents(engine.input())) break;
            const auto start = std::chrono::steady_clock::now();
            engine.frame(frame);
            const auto size = window->size();
            glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
            if (!world.draw(size)) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            interface.draw(size);
            window->present();
            glFinish();
            const auto* manager = Gamemanager::_gameManagerInstantce;
            if (manager && manager->gameplayStarted())
                frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (manager && manager->gameDecision()) break;
        }
        engine.setPresenting(false);
        if (frames.empty()) {
            std::fprintf(stderr, "the race never started\n");
            status = 1;
        } else {
            std::sort(frames.begin(), frames.end());
            const double median = frames[frames.size() / 2];
            const double p99 = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
            std::printf("frames %zu  median %.2f ms  p99 %.2f ms  (%.0f fps at the median)\n", frames.size(), median, p99,
                        1000.0 / median);
        }
    }
    std::filesystem::remove_all(dir);
    return status;
}
