/*
 * Turns the process arguments into one run of the program and its exit status. parse fills a
 * CommandLine or stops with an error text, then runCommandLine picks the mode in a fixed order:
 * prefs, drive, monkey, AI race and, when none of these is asked for, the game itself. The tools
 * get their options copied out of the CommandLine, while runPrefs and runGame read it directly.
 * runGame creates and boots the game, then follows a script, runs headless or opens a window, with
 * a loop in real time when no window can be had.
 */
#include "app/command_line.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/ai_race_tool.h"
#include "app/autoplay.h"
#include "app/drive_tool.h"
#include "app/game.h"
#include "app/monkey.h"
#include "app/pose_hash.h"
#include "app/script_runner.h"
#include "app/window_loop.h"
#include "platform/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/prefs_command.h"
#include "platform/prefs/sqlite_prefs.h"

namespace app {
namespace {

// The literals join into one string, so each line must end with its own newline.
constexpr const char* kUsage =
    "usage: gridline [--data-dir DIR] [--seed N] [--assets DIR] [--seconds N] [--screenshot FILE.png] [--frame-log FILE]\n"
    "       gridline [--data-dir DIR] [--seed N] --headless [--seconds N] [--script FILE] [--autoplay] [--pose-hash]\n"
    "       gridline [--data-dir DIR] --script FILE [--seconds N] --screenshot FILE.png   (what the script left on the screen, N s later)\n"
    "       gridline [--data-dir DIR] [--headless] --drive CAR [--track LEVEL] [--seconds N] [--screenshot FILE.png] [--frame-log FILE] [--pose-hash]\n"
    "       gridline [--data-dir DIR] [--seed N] [--headless] --ai-race LEVEL [--cars N] [--laps N] [--car CAR] [--seconds N] [--screenshot FILE.png] [--frame-log FILE] [--pose-hash]\n"
    "       gridline [--data-dir DIR] [--seed N] --headless [--autoplay] --monkey SECONDS [--monkey-actions N] | --monkey-replay FILE   (random play with checks)\n"
    "       gridline [--data-dir DIR] prefs list | get KEY | set [--int|--float|--text] KEY VALUE | delete KEY\n";

// An empty optional means the option was not given, which leaves the default to the mode that
// runs.
struct CommandLine {
    std::optional<std::string> dataDir;
    std::optional<std::string> assetsDir;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    std::optional<std::string> frameLog;
    uint64_t seed = 1;
    bool headless = false;
    bool autoplay = false;  // the player's side plays itself
    bool poseHash = false;  // print the hash of every car's pose each second
    // Has no default here because the modes differ: a drive takes 60, a headless game 10, and the
    // real-time loop goes on practically without end.
    std::optional<double> seconds;
    std::vector<std::string> prefsArgs;
    // Separate from prefsArgs, so that "prefs" with nothing after it still selects this mode.
    bool prefs = false;
    std::optional<std::string> drive;
    std::optional<std::string> track;
    std::optional<std::string> aiRace;
    int cars = 4;
    int laps = 3;
    std::string car = "0";
    std::optional<double> monkey;             // seconds of wall time for the random player
    std::optional<std::string> monkeyReplay;  // its action list played back
    std::optional<long> monkeyActions;        // at most this many actions
};

// Reads from left to right; an option given twice keeps the later value. On nullopt the caller
// looks at error: a text means a bad command line, an empty one means help was asked for.
std::optional<CommandLine> parse(int argc, char** argv, std::string& error) {
    CommandLine cl;
    // Leaves out argv[0], so argc must be at least 1.
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        // Takes the next argument whatever it looks like: after "--script --headless" the script's
        // name is "--headless". It moves i past the value, while a still refers to the option's
        // own string, so the error texts name the right option.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "prefs") {
            cl.prefs = true;
            // Everything after the word goes to the prefs command unparsed, so --data-dir must
            // stand before it.
            cl.prefsArgs.assign(args.begin() + long(i) + 1, args.end());
            return cl;
        } else if (a == "--data-dir") {
            // The test is on the optional, not on its text: an empty string counts as given, and
            // only a missing argument ends the parsing.
            if (!(cl.dataDir = value("a directory"))) return std::nullopt;
        } else if (a == "--assets") {
            if (!(cl.assetsDir = value("a directory"))) return std::nullopt;
        } else if (a == "--script") {
            if (!(cl.script = value("a file"))) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!(cl.screenshot = value("a PNG file"))) return std::nullopt;
        } else if (a == "--frame-log") {
            if (!(cl.frameLog = value("a file"))) return std::nullopt;
        } else if (a == "--drive") {
            if (!(cl.drive = value("a car"))) return std::nullopt;
        } else if (a == "--track") {
            if (!(cl.track = value("a level (1-8 or demo)"))) return std::nullopt;
        } else if (a == "--ai-race") {
            if (!(cl.aiRace = value("a level"))) return std::nullopt;
        } else if (a == "--car") {
            auto v = value("a car");
            if (!v) return std::nullopt;
            cl.car = *v;
        } else if (a == "--cars" || a == "--laps") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                const int n = std::stoi(*v, &used);
                // stoi stops at the first character it cannot use: "3x" gives 3 with used at 1,
                // which differs from the length 2 and is refused.
                if (used != v->size()) throw std::invalid_argument(*v);
                (a == "--cars" ? cl.cars : cl.laps) = n;
            } catch (...) {
                // Text without a number, a number too large for int and leftover characters all
                // end here, since each of them throws.
                error = a + " needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--monkey") {
            auto v = value("a number of seconds");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                cl.monkey = std::stod(*v, &used);
                // Written as a negated range so that "nan", which stod accepts, is refused too:
                // its comparisons are both false. The value is already in cl by then, but cl is
                // dropped with the nullopt.
                if (used != v->size() || !(*cl.monkey >= 0 && *cl.monkey <= 1e7)) throw std::invalid_argument(*v);
            } catch (...) {
                error = "--monkey needs seconds from 0 to 10000000, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--monkey-actions") {
            auto v = value("a number of actions");
            if (!v) return std::nullopt;
            try {
                size_t used = 0;
                cl.monkeyActions = std::stol(*v, &used);
                // The lowest limit is 1, so 0 is refused; leaving the option out is the way to
                // have no limit set here.
                if (used != v->size() || *cl.monkeyActions < 1) throw std::invalid_argument(*v);
            } catch (...) {
                error = "--monkey-actions needs a whole number from 1, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--monkey-replay") {
            if (!(cl.monkeyReplay = value("a file of actions"))) return std::nullopt;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--pose-hash") {
            cl.poseHash = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--seconds" || a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            try {
                if (a == "--seconds") cl.seconds = std::stod(*v);
                else cl.seed = std::stoull(*v);
            } catch (...) {
                error = a + " needs a number, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--help" || a == "-h") {
            // The empty text is the sign for help.
            error = "";
            return std::nullopt;
        } else {
            error = "unknown argument '" + a + "'";
            return std::nullopt;
        }
    }
    return cl;
}

// Works on the store alone, without creating a game.
int runPrefs(const CommandLine& cl) {
    // Set before the store is opened, so that the level already holds for messages from the
    // opening.
    platform::log::setStderrLevel(platform::log::Level::Warning);
    auto dir = platform::resolveDataDir(cl.dataDir);
    auto prefs = platform::SqlitePrefs::open(platform::prefsPath(dir));
    // A store the game could only copy into memory can be read, but a change would be lost.
    bool changes = !cl.prefsArgs.empty() && (cl.prefsArgs[0] == "set" || cl.prefsArgs[0] == "delete");
    // Checked before the command runs, so a refused change gives status 1 and a reason; list and
    // get go on with the copy in memory.
    if (changes && prefs->inMemory()) {
        std::cerr << "prefs: nothing changed: " << prefs->notSavedReason() << "\n";
        return 1;
    }
    return platform::runPrefsCommand(*prefs, cl.prefsArgs, std::cout, std::cerr);
}

// The order matters: the options are complete before createGame takes them, the scene report and
// autoplay are in place before boot, and only a booted engine is given to the script, the headless
// run or the window.
int runGame(const CommandLine& cl) {
    GameOptions options;
    options.dataDir = cl.dataDir;
    if (cl.assetsDir) options.assetsDir = *cl.assetsDir;
    options.seed = cl.seed;
    std::unique_ptr<platform::FakeClock> scriptClock;
    // Ownership of the clock moves into the options, but the script runner still has to move its
    // time, so a plain pointer is kept beside it. It is valid only while the clock's new owner
    // keeps the clock.
    platform::FakeClock* fakeClock = nullptr;
    if (cl.script) {
        // Scripts move the device clock themselves; it starts at the real moment.
        scriptClock = std::make_unique<platform::FakeClock>(platform::SystemClock().nowLocalSeconds());
        // Must be read before the move below, which leaves scriptClock null.
        fakeClock = scriptClock.get();
        options.clock = std::move(scriptClock);
    }
    Game game = createGame(std::move(options));
    auto& engine = *game.engine;
    // Added before boot, so that a scene loaded during boot is reported as well.
    engine.scenes().loaded.add([&engine](const std::string& name) {
        std::printf("scene \"%s\" at %.3f s\n", name.c_str(), engine.time().time);
        // Shows the line at once even when stdout goes to a pipe or file, where it would otherwise
        // wait in the buffer.
        std::fflush(stdout);
    });
    // attach has its object kept across scene loads, so adding it this early is enough for the
    // whole run.
    if (cl.autoplay) Autoplay::attach(engine);
    if (!engine.boot()) return 1;

    // Each path through this block returns, so --headless makes no difference to a script run.
    if (cl.script) {
        ScriptRunner runner(engine, fakeClock);
        auto failure = runner.runFile(*cl.script);
        if (failure) {
            std::fprintf(stderr, "%s:%d: %s\n", cl.script->c_str(), failure->line, failure->message.c_str());
            return 1;
        }
        std::printf("script passed\n");
        // Only a screenshot needs the window. Its limit is a moment of engine time, not a
        // duration: a script that ends at 42 s with --seconds 3 is shown until 45 s, and a
        // negative --seconds adds nothing.
        if (!cl.screenshot) return 0;
        // What the script left on the screen, drawn in a window after one more frame, or
        // after --seconds more of the game shown in the window (effects only run there).
        auto status = runWindowed(engine, {.seconds = engine.time().time + std::max(cl.seconds.value_or(0.0), 0.0),
                                           .screenshot = cl.screenshot,
                                           .frameLog = cl.frameLog});
        if (!status) std::fprintf(stderr, "gridline: no window could be opened for the screenshot\n");
        // Without a window there is no picture, so the run counts as failed although the script
        // passed.
        return status.value_or(1);
    }
    if (cl.headless) {
        // Attached before the run it has to observe; null when no hash was asked for.
        PoseHasher* hasher = cl.poseHash ? &PoseHasher::attach(engine) : nullptr;
        engine.runFor(cl.seconds.value_or(10.0));
        if (hasher) std::printf("%s\n", hasher->summary().c_str());
        return 0;
    }
    // The values fill the option fields by position, so a change in the order of those fields must
    // be followed here. An empty result means that no window opened, and the loop below takes
    // over.
    if (auto status = runWindowed(engine, {cl.seconds, cl.screenshot, game.dataDir, game.dataDir, cl.frameLog})) return *status;
    std::printf("gridline: no window could be opened; running headless in real time (Ctrl-C to stop)\n");
    // Real time, paced by the wall clock, until the game quits or the time is up.
    auto frame = std::chrono::duration<double>(engine.frameSeconds());
    // 1e12 seconds is more than 31,000 years, so without --seconds only a quit request ends the
    // loop.
    double limit = cl.seconds.value_or(1e12);
    while (!engine.quitRequested() && engine.time().time < limit) {
        // Taken before the frame, so the frame's own work counts: with 20 ms frames and 5 ms of
        // work the sleep is 15 ms. A late frame does not sleep, and the lost time is not caught
        // up, because each round starts from a new moment.
        auto start = std::chrono::steady_clock::now();
        engine.frame(engine.frameSeconds());
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame));
    }
    return 0;
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    std::string error;
    auto cl = parse(argc, argv, error);
    // Help goes to stdout with status 0; a bad command line puts the error and the usage on stderr
    // with status 2.
    if (!cl) {
        if (!error.empty()) std::fprintf(stderr, "gridline: %s\n", error.c_str());
        std::fputs(kUsage, error.empty() ? stdout : stderr);
        return error.empty() ? 0 : 2;
    }
    // Comes before the other modes, so "--drive 3 prefs list" lists the prefs and drives nothing.
    if (cl->prefs) return runPrefs(*cl);
    if (cl->drive)
        return runDriveTool({.car = *cl->drive, .seconds = cl->seconds.value_or(60.0), .dataDir = cl->dataDir,
                             .assetsDir = cl->assetsDir, .seed = cl->seed, .window = !cl->headless,
                             .screenshot = cl->screenshot, .track = cl->track, .poseHash = cl->poseHash,
                             .frameLog = cl->frameLog},
                            std::cout, std::cerr);
    // Either option is enough to choose the monkey.
    if (cl->monkey || cl->monkeyReplay) {
        // Tested after parsing, so --headless may stand before or after --monkey.
        if (!cl->headless) {
            std::fprintf(stderr, "gridline: the monkey plays headless; add --headless\n");
            return 2;
        }
        // A replay without --monkey passes 0 seconds.
        return runMonkey({.seconds = cl->monkey.value_or(0), .seed = cl->seed, .dataDir = cl->dataDir,
                          .assetsDir = cl->assetsDir, .replay = cl->monkeyReplay, .maxActions = cl->monkeyActions},
                         std::cout, std::cerr);
    }
    // The seconds are passed on as an optional, unlike for the drive, so the race tool can tell
    // that no limit was given.
    if (cl->aiRace)
        return runAiRaceTool({.level = *cl->aiRace, .cars = cl->cars, .laps = cl->laps, .seed = cl->seed, .car = cl->car, .seconds = cl->seconds,
                              .dataDir = cl->dataDir, .assetsDir = cl->assetsDir, .window = !cl->headless,
                              .screenshot = cl->screenshot, .poseHash = cl->poseHash, .frameLog = cl->frameLog},
                             std::cout, std::cerr);
    return runGame(*cl);
}

}  // namespace app
