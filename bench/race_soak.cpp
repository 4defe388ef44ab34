// Soak: N level races back to back in one process (one game, one record), every level record
// in turn, so every mode and track, with the player on autoplay. After each race it goes on
// to the menu as the player would, then the next level's race loads. Prints one line per race
// with the resident memory, and fails (exit 1) if a race is not decided within 30 minutes of
// game time or the memory is not flat after the warm-up.
//
//   race_soak N [ASSETS_DIR]     (tools/check.sh soak N); ASSETS_DIR: a copy of the game's
//                                assets, so that a long run is not changed under it
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "headless_game.h"
#include "platform/engine.h"
#include "race/gamemanager.h"

namespace {

constexpr int kLevelRecords = 12;          // every record of assets/race/levels.json
constexpr double kRaceLimitSeconds = 1800;  // game time
constexpr double kGrowthAllowedMb = 16;     // and 5 %, from the end of the warm-up to the end

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

const char* modeName(GameModes mode) {
    switch (mode) {
        case GameModes::TimeAttack: return "time attack";
        case GameModes::Classic: return "classic";
        case GameModes::Elimination: return "elimination";
    }
    return "?";
}

bool runUntil(platform::Engine& engine, double seconds, auto done) {
    const double until = engine.time().time + seconds;
    while (engine.time().time < until) {
        if (done()) return true;
        engine.runFrames(30);
    }
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::atoi(argv[1]) : 0;
    if (races < 1) {
        std::fprintf(stderr, "usage: race_soak N [ASSETS_DIR]   (N races, N >= 1)\n");
        return 2;
    }
    const std::string dir = testing_support::makeTempDir("gridline-soak");
    int undecided = 0;
    std::vector<double> memory;
    const auto wallStart = std::chrono::steady_clock::now();
    {
        app::GameOptions options;
        options.dataDir = dir;
        if (argc > 2) options.assetsDir = argv[2];
        app::Game game = app::createGame(std::move(options));
        auto& engine = *game.engine;
        engine.prefs().setInt("Demo", 1);
        app::Autoplay::attach(engine);
        std::printf("race  level  mode          game_s  decided  place  rss_mb\n");
        for (int i = 0; i < races; ++i) {
            const int level = i % kLevelRecords;
            engine.prefs().setInt("Level", level);
            if (i == 0) engine.boot("Gameplay");
            else engine.scenes().loadSceneAsync("Gameplay");
            runUntil(engine, 30, [] { return Gamemanager::_gameManagerInstantce != nullptr; });
            const double begin = engine.time().time;
            const bool decided = runUntil(engine, kRaceLimitSeconds, [] {
                auto* manager = Gamemanager::_gameManagerInstantce;
                return manager && manager->gameDecision();
            });
            auto* manager = Gamemanager::_gameManagerInstantce;
            const char* mode = manager ? modeName(manager->currentGameMode()) : "?";
            const int place = decided && manager ? manager->decidedPosition() : 0;
            const double raceSeconds = engine.time().time - begin;
            // The player presses on from the result to the menu.
            runUntil(engine, 60, [&engine] { return engine.scenes().current() == "Main Menu"; });
            if (!decided) ++undecided;
            memory.push_back(residentMb());
            std::printf("%4d  %5d  %-12s %7.1f  %7s  %5d  %6.1f\n", i + 1, level, mode, raceSeconds,
                        decided ? "yes" : "NO", place, memory.back());
            std::fflush(stdout);
        }
    }
    std::filesystem::remove_all(dir);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Warm-up: the first pass over every level (each loads its track and navigation once).
    const size_t warm = std::min(memory.size() - 1, size_t(kLevelRecords));
    const double afterWarmUp = memory[warm], atEnd = memory.back();
    const double peak = *std::max_element(memory.begin() + long(warm), memory.end());
    const bool flat = atEnd <= afterWarmUp * 1.05 + kGrowthAllowedMb;
    std::printf("soak: %d races in %.0f s wall, %d undecided; resident %.1f MB after race %zu, %.1f MB at the end "
                "(peak %.1f MB): %s\n",
                races, wall, undecided, afterWarmUp, warm + 1, atEnd, peak, flat ? "flat" : "GROWING");
    return undecided == 0 && flat ? 0 : 1;
}
