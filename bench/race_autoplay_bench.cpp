// A whole level race played headless with the player on autoplay: tap, intro, the laps (or
// the eliminations) and the result, as `gridline --headless --autoplay` plays it. Prints, per
// level, the game time to the decision, the wall time (of it, the scene's load) and the
// real-time factor, for a first race on a fresh data directory (the navigation mesh comes
// from the game's stored files; the track's layout and mesh trees are made) and for the same
// race again in the same process (all of them kept from the first).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/autoplay.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/engine.h"
#include "race/gamemanager.h"

namespace {

struct Figures {
    double gameSeconds = 0, wallSeconds = 0, loadSeconds = 0;
    bool decided = false;
    int position = 0;
};

Figures race(int level, const std::string& dir) {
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
        f.loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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
    return f;
}

}  // namespace

// Arguments, if any, are the levels to race (default: one of each mode and the demo track).
int main(int argc, char** argv) {
    std::printf("level  mode          race    game_s   wall_s   load_s  realtime_x  decided  place\n");
    const struct { int level; const char* mode; } levels[] = {{0, "time attack"}, {1, "classic"}, {3, "elimination"}, {10, "demo track"}};
    for (auto l : levels) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || std::atoi(argv[i]) == l.level;
        if (!wanted) continue;
        const std::string dir = testing_support::makeTempDir("gridline-race-bench");
        for (const char* which : {"first", "again"}) {
            const Figures f = race(l.level, dir);
            std::printf("%5d  %-12s  %-5s  %7.1f  %7.2f  %7.3f  %10.0f  %7s  %5d\n", l.level, l.mode, which, f.gameSeconds,
                        f.wallSeconds, f.loadSeconds, f.wallSeconds > 0 ? f.gameSeconds / f.wallSeconds : 0.0,
                        f.decided ? "yes" : "no", f.position);
        }
        std::filesystem::remove_all(dir);
    }
    return 0;
}
