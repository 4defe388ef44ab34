/*
 * Lets a scripted driver take one car round the test loop or a race track, shown in a window or
 * printed as one comma-separated line per simulated second. runDriveTool prepares the data
 * directory, the game and the car, then hands over to driveTrack if a track is named or starts a
 * DriveSession itself. Either way the engine is advanced and the session's car and driver are read
 * afterwards. The table goes to out, messages and the closing summary to err, so that the table
 * can be saved alone.
 */
#include "app/drive_tool.h"

#include <cmath>
#include <cstdio>

#include "app/game.h"
#include "app/scratch_dir.h"
#include "app/window_loop.h"
#include "platform/log.h"
#include "track/race_track.h"
#include "track/test_drive/track_drive.h"
#include "track/test_drive/track_driver.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/test_driving/scripted_driver.h"
#include "app/pose_hash.h"
#include "vehicle/trelk_car_controller.h"

namespace app {
namespace {

// Needs options.track to be set, as it is read without a test, and a car template that is already
// resolved.
int driveTrack(platform::Engine& engine, const DriveToolOptions& options, const std::string& carTemplate, std::ostream& out,
               std::ostream& err) {
    auto session = track::TrackDrive::start(engine, *options.track, carTemplate);
    if (!session) {
        err << "gridline: --drive: the car or track '" << *options.track << "' could not be set up (see the log)\n";
        return 1;
    }
    if (options.window) {
        auto shown = runWindowed(engine, {.seconds = options.seconds, .screenshot = options.screenshot, .frameLog = options.frameLog});
        // A window that was shown replaces the table, and its status becomes the result; only a
        // failure to open one leads on to the printing.
        if (shown) return *shown;
        err << "gridline: --drive: no window could be opened; the drive is printed instead\n";
    }
    const auto& car = session->controller();
    out << "t,speed_kmh,gear,along_m,off_line_m\n";
    // The small addition keeps a whole second from being lost to rounding: 2.9999999999 gives 3
    // rows, while 2.5 gives 2.
    const int seconds = int(std::floor(options.seconds + 1e-9));
    // Starts at 1 because a row describes the state after that second has run; a time below one
    // second leaves just the header.
    for (int t = 1; t <= seconds; ++t) {
        engine.runFor(1.0);
        // Gears are counted from 0 inside the car, so 0 is printed as 1; reverse is printed as -1
        // whatever currentGear holds.
        const int gear = car.direction == -1 ? -1 : car.currentGear + 1;
        char line[96];
        std::snprintf(line, sizeof line, "%d,%.1f,%d,%.0f,%.1f\n", t, car.speed, gear, session->driver().progress(),
                      session->driver().offLine());
        out << line;
    }
    out.flush();
    err << "drive: " << carTemplate << " on " << session->track().data().name << " (" << int(session->track().line().length)
        << " m), " << session->driver().laps() << " laps in " << seconds << " s\n";
    return 0;
}

}  // namespace

// Returns 2 for an unknown car and 1 when the drive cannot be set up.
int runDriveTool(const DriveToolOptions& options, std::ostream& out, std::ostream& err) {
    platform::log::setStderrLevel(platform::log::Level::Warning);
    // Declared before the game and so destroyed after it: the directory object outlives the engine
    // that uses it.
    std::optional<ScratchDir> scratch;
    GameOptions gameOptions;
    // Without a given directory, the comma expression first creates the temporary one and then
    // takes its path.
    if (options.dataDir) gameOptions.dataDir = options.dataDir;
    else gameOptions.dataDir = (scratch.emplace("gridline-drive"), scratch->path().string());
    if (options.assetsDir) gameOptions.assetsDir = *options.assetsDir;
    gameOptions.seed = options.seed;
    Game game = createGame(std::move(gameOptions));
    platform::Engine& engine = *game.engine;

    // Resolved once, before either kind of drive starts, so both get a template that was found.
    auto carTemplate = vehicle::resolveCarTemplate(engine, options.car);
    if (!carTemplate) {
        err << "gridline: --drive: no car '" << options.car << "' (a car index 0-16, a car name or \"default\")\n";
        return 2;
    }
    // Attached before the session starts, so that it is there from the first simulated second.
    PoseHasher* hasher = options.poseHash ? &PoseHasher::attach(engine) : nullptr;
    auto printHash = [&out, hasher] {
        if (hasher) out << hasher->summary() << "\n";
    };
    if (options.track) {
        // The status is held back so that the hash can still be printed after the table.
        const int status = driveTrack(engine, options, *carTemplate, out, err);
        printHash();
        return status;
    }
    auto session = vehicle::DriveSession::start(engine, {.car = *carTemplate});
    if (!session) {
        err << "gridline: --drive: the car or the test loop could not be set up (see the log)\n";
        return 1;
    }
    const auto& car = session->controller();
    if (options.window) {
        auto shown = runWindowed(engine, {.seconds = options.seconds, .screenshot = options.screenshot, .frameLog = options.frameLog});
        if (shown) return *shown;
        err << "gridline: --drive: no window could be opened; the drive is printed instead\n";
    }
    out << "t,speed_kmh,gear,rpm,drifting\n";
    const int seconds = int(std::floor(options.seconds + 1e-9));
    // Runs one simulated second before each row, as on a track, but reports engine speed and
    // drifting in place of the position.
    for (int t = 1; t <= seconds; ++t) {
        engine.runFor(1.0);
        const int gear = car.direction == -1 ? -1 : car.currentGear + 1;
        char line[96];
        std::snprintf(line, sizeof line, "%d,%.1f,%d,%.0f,%d\n", t, car.speed, gear, car.engineRPM, car.driftingNow ? 1 : 0);
        out << line;
    }
    printHash();
    out.flush();
    err << "drive: " << *carTemplate << ", " << session->driver().laps() << " laps in " << seconds << " s\n";
    return 0;
}

}  // namespace app
