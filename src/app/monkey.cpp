/*
 * Plays the game with random or replayed script lines and stops at the first broken rule. Each
 * turn of the loop picks a line, notes what the checks need from before it, runs it, takes a new
 * snapshot of the player's record and compares the two, first by the general rules and then by
 * exact amounts. A quit destroys the session and launches another on the same data directory. The
 * action list, snapshots, random generator and counters live outside the session, so they carry on
 * across launches.
 */
#include "app/monkey.h"

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/scratch_dir.h"
#include "app/monkey_actions.h"
#include "app/monkey_checks.h"
#include "app/monkey_ledger.h"
#include "app/script_runner.h"
#include "platform/ads/local_ads.h"
#include "platform/log.h"
#include "platform/purchases/purchase_service.h"
#include "race/gamemanager.h"

namespace app {
namespace {

// The device clock starts at the same moment on every run, so a seed replays exactly.
constexpr double kClockStart = 1735689600;  // 2025-01-01 00:00:00
// The action that starts the game again after the player's Quit.
constexpr const char* kRestart = "restart";
// The level record of the demo race.
constexpr int kDemoRecord = 10;

// Only the local advert backend can tell what is playing; with another backend the answer is
// false.
bool advertOnScreen(platform::Engine& engine) {
    auto* local = dynamic_cast<platform::ads::LocalAdService*>(&engine.service<platform::ads::Advertising>().backend());
    return local && local->playing().has_value();
}

// A file that cannot be opened gives nullopt, while one with no actions gives an empty list. Blank
// lines and lines starting with # are dropped, which skips the two header lines reportFailure
// writes.
std::optional<std::vector<std::string>> readReplay(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        auto first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') lines.push_back(line);
    }
    return lines;
}

// The failing run as a script the monkey can replay: `--monkey-replay FILE --seed N`.
void reportFailure(const MonkeyOptions& options, const std::vector<std::string>& done, const std::string& why,
                   std::ostream& out, std::ostream& err) {
    // Beside the player's data when a directory was named, else in the current directory.
    const std::string file = (options.dataDir ? *options.dataDir + "/" : std::string()) + "monkey-failure-seed-" +
                             std::to_string(options.seed) + ".txt";
    // The text is built once for both the file and `out`, so the script is still printed when the
    // file cannot be written.
    std::ofstream saved(file);
    std::ostringstream list;
    list << "# gridline --headless --seed " << options.seed << " --monkey-replay " << file << "\n";
    list << "# fault after action " << done.size() << ": " << why << "\n";
    for (auto& line : done) list << line << "\n";
    saved << list.str();
    err << "monkey: FAULT with seed " << options.seed << " after " << done.size() << " actions: " << why << "\n";
    err << "monkey: the actions are in " << file << "; replay: gridline --headless --seed " << options.seed
        << " --monkey-replay " << file << "\n";
    out << list.str();
}

}  // namespace

// Returns 2 when the replay or the price data cannot be read, 1 when a boot fails or a rule is
// broken, and 0 when the run ends without a fault.
int runMonkey(const MonkeyOptions& options, std::ostream& out, std::ostream& err) {
    std::optional<std::vector<std::string>> replay;
    if (options.replay && !(replay = readReplay(*options.replay))) {
        err << "monkey: cannot read the actions in " << *options.replay << "\n";
        return 2;
    }
    std::string ledgerError;
    const auto ledger = MonkeyLedger::load(options.assetsDir.value_or(GameOptions{}.assetsDir), ledgerError);
    if (!ledger) {
        err << "monkey: cannot read the prices and rewards to check: " << ledgerError << "\n";
        return 2;
    }
    std::optional<ScratchDir> scratch;
    // The temporary directory is made only when none was named. It is declared before the session,
    // so it outlives every launch that uses it.
    const std::string dataDir = options.dataDir ? *options.dataDir : (scratch.emplace("gridline-monkey"), scratch->path().string());

    std::vector<std::string> errors;
    const int sink = platform::log::addSink([&errors](platform::log::Level level, std::string_view line) {
        if (level == platform::log::Level::Error) errors.emplace_back(line);
    });
    // The sink writes into `errors`, so it has to be removed on every return path before that
    // vector goes. Being declared later, the guard is destroyed first.
    struct SinkGuard {
        int id;
        ~SinkGuard() { platform::log::removeSink(id); }
    } sinkGuard{sink};

    // One launch of the game on the data directory; the player's Quit ends it and the
    // monkey starts the game again, as a player would, with the device clock where it was.
    std::set<std::string> scenes;
    int races = 0;
    // The order of the members matters: the runner works on the engine, so it is declared last and
    // destroyed first. `clock` is only borrowed; the object itself is handed to the engine.
    struct Session {
        Game game;
        platform::FakeClock* clock = nullptr;
        std::unique_ptr<ScriptRunner> runner;
    };
    auto launch = [&](double clockSeconds) -> std::unique_ptr<Session> {
        auto session = std::make_unique<Session>();
        GameOptions gameOptions;
        gameOptions.dataDir = dataDir;
        if (options.assetsDir) gameOptions.assetsDir = *options.assetsDir;
        gameOptions.seed = options.seed;
        auto clock = std::make_unique<platform::FakeClock>(clockSeconds);
        session->clock = clock.get();
        gameOptions.clock = std::move(clock);
        session->game = createGame(std::move(gameOptions));
        auto& engine = *session->game.engine;
        // Added before boot() so that the first scene is counted too. The handler refers to locals
        // declared before the session, which therefore outlive it.
        engine.scenes().loaded.add([&scenes, &races](const std::string& name) {
            scenes.insert(name);
            if (name == "Gameplay") ++races;
        });
        Autoplay::attach(engine);
        if (!engine.boot()) return nullptr;
        session->runner = std::make_unique<ScriptRunner>(engine, session->clock);
        return session;
    };
    auto session = launch(kClockStart);
    if (!session) {
        err << "monkey: the game did not boot\n";
        return 1;
    }
    // Kept outside the session: a restart continues the random sequence instead of beginning it
    // again.
    MonkeyMoves moves(options.seed);

    const auto started = std::chrono::steady_clock::now();
    auto wallSeconds = [&started] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    std::vector<std::string> done;
    std::optional<MonkeyActionKind> previous;
    auto before = RecordSnapshot::read(session->game.engine->prefs());
    int refused = 0, launches = 1, decided = 0;
    ExactChecks exact;
    double gameSeconds = 0;
    bool wasDecided = false;
    // A record that is already broken is reported before the first action.
    if (auto broken = checkRecord(before, before, {.kind = MonkeyActionKind::Press})) {
        // The snapshot was compared with itself, so nothing can have risen, fallen or been lost;
        // only a balance below 0 leads here.
        reportFailure(options, done, *broken, out, err);
        return 1;
    }
    // A replay ends with its list and ignores both the time limit and maxActions. Its next action
    // is at index done.size(), since each action is pushed once.
    auto more = [&] {
        if (replay) return done.size() < replay->size();
        return wallSeconds() < options.seconds && (!options.maxActions || long(done.size()) < *options.maxActions);
    };
    while (more()) {
        auto* engine = session->game.engine.get();
        // A restart goes into the action list like any other line, so a replay restarts at the
        // same point. It draws nothing from the random generator.
        const std::string line = replay ? (*replay)[done.size()]
                                        : engine->quitRequested() ? std::string(kRestart) : moves.next(*engine).line;
        done.push_back(line);
        std::string why;
        ActionContext context{.kind = actionKindOf(line), .previous = previous};
        PricedEvents priced;
        {
            // Read before the line runs, because the line may change these values: a confirmed
            // purchase, for example, may no longer be waiting afterwards.
            const auto& prefs = engine->prefs();
            priced.carBuyVipPercent = prefs.getInt("Car Buy VIP", 0);
            // The demo race runs on the practice record.
            priced.levelRecord = prefs.getInt("Demo", 0) == 1 ? prefs.getInt("Level", 0) : kDemoRecord;
            if (line == "purchase confirm") priced.packConfirmed = engine->service<platform::purchases::Purchases>().waiting();
        }
        if (line == kRestart) {
            // The clock and the engine's time go away with the session, so both are read before
            // the reset. The old session is destroyed before the new one opens the same data
            // directory.
            const double clockNow = session->clock->nowLocalSeconds();
            gameSeconds += engine->time().time;
            session.reset();
            session = launch(clockNow);
            if (!session) why = "the game did not boot again";
            ++launches;
            // A press made before the restart must not excuse a change of balance after it.
            previous.reset();
        } else {
            // Sampled before and again after the line, since the line itself may end an advert or
            // a race, or start one.
            context.advertPlayed = advertOnScreen(*engine);
            context.inRace = engine->scenes().current() == "Gameplay";
            if (auto failure = session->runner->runLine(line)) {
                // A refusal (no purchase waits, ...) changes nothing; a command that threw is a fault.
                if (failure->find("' failed: ") != std::string::npos) why = "a step threw: " + *failure;
                else ++refused;
            } else if (priced.packConfirmed) {
                // The grant lands on the next frame: within this action, so that the pack's
                // amount is not mixed with what the next action spends.
                engine->runFrames(1);
            }
            context.advertPlayed = context.advertPlayed || advertOnScreen(*engine);
            context.inRace = context.inRace || engine->scenes().current() == "Gameplay";
        }
        // A thrown step takes precedence over a logged error. The list is never cleared because
        // one entry is enough to end the run; errors from the first boot show up here after the
        // first action.
        if (why.empty() && !errors.empty()) why = "error log line: " + errors.front();
        if (!session) {
            reportFailure(options, done, why, out, err);
            return 1;
        }
        // Without a manager the race counts as undecided. Only the change from undecided to
        // decided sets the place, so a result that stays up for many actions is checked for its
        // reward once.
        const bool isDecided = Gamemanager::_gameManagerInstantce && Gamemanager::_gameManagerInstantce->gameDecision();
        if (isDecided && !wasDecided) {
            ++decided;
            priced.decidedPlace = Gamemanager::_gameManagerInstantce->decidedPosition();
        }
        wasDecided = isDecided;
        auto after = RecordSnapshot::read(session->game.engine->prefs());
        if (why.empty()) why = checkRecord(before, after, context).value_or("");
        // Runs only when the general rules held. A restart is left out, as it is not a priced
        // event.
        if (why.empty() && line != kRestart) why = checkExactAmounts(*ledger, before, after, priced, &exact).value_or("");
        if (!why.empty()) {
            reportFailure(options, done, why, out, err);
            return 1;
        }
        before = after;
        // Moving the clock runs no frame, so what the action before it started lands later.
        if (context.kind != MonkeyActionKind::Clock && line != kRestart) previous = context.kind;
    }
    // Adds the last session's time; earlier sessions were added when they were restarted.
    gameSeconds += session->game.engine->time().time;
    std::string visited;
    for (auto& name : scenes) visited += (visited.empty() ? "" : ", ") + name;
    out << "monkey: seed " << options.seed << ", " << done.size() << " actions (" << refused << " refused) in "
        << int(wallSeconds()) << " s wall, " << int(gameSeconds) << " s game time, " << launches
        << " launches, " << races << " races (" << decided << " decided); scenes: " << visited << "; gold "
        << before.gold << ", diamonds " << before.diamonds << ", cars owned " << before.ownedCars.size()
        << "; exact amounts held: " << exact.raceRewards << " race rewards, " << exact.carsBought << " car sales, "
        << exact.packs << " packs; no fault\n";
    return 0;
}

}  // namespace app
