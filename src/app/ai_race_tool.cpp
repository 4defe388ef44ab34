/*
 * Runs one race from the command's options and prints its laps, order and speed. Bad options or a
 * failed AiRace::start() return 2; a headless race returns 0 when all cars finished and 1 when the
 * time limit came first. With a window, the result of runWindowed() is returned instead, and the
 * headless run is the fallback when it gives none.
 */
#include "app/ai_race_tool.h"

#include <chrono>
#include <cstdio>

#include "app/ai_race.h"
#include "app/ai_race_entrant.h"
#include "app/game.h"
#include "app/scratch_dir.h"
#include "app/pose_hash.h"
#include "app/window_loop.h"
#include "platform/log.h"

namespace app {
namespace {

// How long a race may take, at most, when no --seconds is given: 20 minutes a lap.
constexpr double kSecondsPerLapLimit = 1200.0;

// Minutes, then seconds padded to two digits and three decimals: 65.2 gives "1:05.200".
std::string clock(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%06.3f", int(seconds / 60.0), seconds - 60.0 * int(seconds / 60.0));
    return text;
}

}  // namespace

int runAiRaceTool(const AiRaceToolOptions& options, std::ostream& out, std::ostream& err) {
    platform::log::setStderrLevel(platform::log::Level::Warning);
    if (options.cars < 1 || options.cars > 4) {
        err << "gridline: --cars takes 1 to 4\n";
        return 2;
    }
    if (options.laps < 1) {
        err << "gridline: --laps takes 1 or more\n";
        return 2;
    }
    // Declared before the game so that it is destroyed after it: the game may use the directory
    // for as long as it lives. It stays empty when a data directory is given.
    std::optional<ScratchDir> scratch;
    GameOptions gameOptions;
    // The navigation cache lives in the data directory: a given one keeps it between runs.
    if (options.dataDir) gameOptions.dataDir = options.dataDir;
    else gameOptions.dataDir = (scratch.emplace("gridline-race"), scratch->path().string());
    if (options.assetsDir) gameOptions.assetsDir = *options.assetsDir;
    gameOptions.seed = options.seed;
    Game game = createGame(std::move(gameOptions));

    // Attached before the race is set up, so the hasher is already on the engine while the cars
    // settle.
    PoseHasher* hasher = options.poseHash ? &PoseHasher::attach(*game.engine) : nullptr;
    std::string error;
    // The wall time printed at the end counts from here and so includes making the level and the
    // cars and letting them settle.
    const auto wallStart = std::chrono::steady_clock::now();
    auto race = AiRace::start(*game.engine, {.level = options.level, .cars = options.cars, .laps = options.laps,
                                             .seed = options.seed, .car = options.car, .camera = options.window},
                              error);
    if (!race) {
        err << "gridline: --ai-race: " << error << "\n";
        return 2;
    }
    const auto& nav = race->navigation();
    out << "race: " << race->levelPath() << ", " << race->cars().size() << " cars, "
        << (race->closed() ? std::to_string(options.laps) + " laps" : std::string("point to point")) << ", seed " << options.seed
        << "; navigation mesh " << platform::describe(nav.origin) << " in " << int(nav.seconds * 1000.0 + 0.5) << " ms\n";

    if (options.window) {
        // Settling has already moved the engine's clock, so the current time is added to the
        // wanted length: 30 s asked for at time 1.0 gives 31. Without --seconds, 1e12 is in effect
        // no limit.
        auto shown = runWindowed(*game.engine, {.seconds = options.seconds.value_or(1e12) + game.engine->time().time,
                                                  .screenshot = options.screenshot,
                                                  .frameLog = options.frameLog});
        // A windowed race ends here, without the lap lines and the order printed below.
        if (shown) return *shown;
        err << "gridline: --ai-race: no window could be opened; the race is run headless\n";
    }

    // Three laps without --seconds give 3 * 1200 = 3600 s of race time.
    const double limit = options.seconds.value_or(kSecondsPerLapLimit * options.laps);
    const double simStart = game.engine->time().time;
    race->run(limit, [&](const AiRace::Lap& lap) {
        // Lap reports number the cars from 1, the list from 0.
        const auto& car = race->cars()[size_t(lap.car - 1)];
        char line[128];
        std::snprintf(line, sizeof line, "lap: car %d (%s) lap %d %.2f s\n", lap.car, car.name.c_str(), lap.lap, lap.seconds);
        out << line;
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = game.engine->time().time - simStart;

    out << "order:\n";
    int place = 1;
    // These are indices from 0, so 1 is added to print the same car numbers as the lap lines.
    for (int index : race->finishingOrder()) {
        const auto& car = race->cars()[size_t(index)];
        out << "  " << place++ << ". car " << index + 1 << " (" << car.name << ") ";
        if (car.entrant->finished()) out << clock(car.entrant->finishTime()) << "\n";
        else out << "did not finish (" << car.entrant->lapsDone() << " laps)\n";
    }
    char line[160];
    std::snprintf(line, sizeof line, "simulated %.1f s, wall %.2f s, real-time factor %.0fx\n", simulated, wall,
                  wall > 0.0 ? simulated / wall : 0.0);
    out << line;
    if (hasher) out << hasher->summary() << "\n";
    out.flush();
    return race->finished() ? 0 : 1;
}

}  // namespace app
