// A whole level race played headless with the player on autoplay: tap, intro, the laps (or
// the eliminations) and the result, as `gridline --headless --autoplay` plays it. Prints, per
// level, the game time to the decision, the wall time and the real-time factor.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/autoplay.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/engine.h"
#include "race/gamemanager.h"

namespace {

struct Figures {
    double gameSeconds = 0, wallSeconds = 0;
    bool decided = false;
    int position = 0;
};

Figures race(int level) {
    const std::string dir = testing_support::makeTempDir("gridline-race-bench");
    Figures f;
    {
        app::GameOptions options;
        options.dataDir = dir;
        app::Game game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        engine.prefs().setInt("Demo", 1);
        engine.prefs().setInt("Level", level);
        app::Autoplay::attach(engine);
        const auto start = std::chrono::steady_clock::now();
        engine.boot("Gameplay");
        const double begin = engine.time().time;
        while (engine.time().time - begin < 1800) {
            engine.runFrames(30);
            auto* manager = Gamemanager::_gameManagerInstantce;
            if (manager && manager->gameDecision()) {
                f.decided = true;
                f.position = manager->decidedPosition();
                break;
            }
        }
        f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        f.gameSeconds = engine.time().time - begin;
    }
    std::filesystem::remove_all(dir);
    return f;
}

}  // namespace

int main() {
    std::printf("level  mode          game_s   wall_s   realtime_x  decided  place\n");
    const struct { int level; const char* mode; } levels[] = {{0, "time attack"}, {1, "classic"}, {3, "elimination"}, {10, "demo track"}};
    for (auto l : levels) {
        const Figures f = race(l.level);
        std::printf("%5d  %-12s %7.1f  %7.2f  %10.0f  %7s  %5d\n", l.level, l.mode, f.gameSeconds, f.wallSeconds,
                    f.wallSeconds > 0 ? f.gameSeconds / f.wallSeconds : 0.0, f.decided ? "yes" : "no", f.position);
    }
    return 0;
}
