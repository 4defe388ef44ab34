// Kill check of the two moments where the game writes several things that belong together:
// the race end (stars, career, damage, gold, daily tasks) and a diamond pack's purchase
// (the payment, then the grant and its consumption). Each round a child process plays up
// to that moment on a fresh copy of one record and is SIGKILLed by its own file layer at
// the k-th file write the moment makes (k at random), just before it, just after it, or
// after a random part of it (a torn write). Then the store must open without a complaint, nothing
// may be moved aside, and it must hold the whole result or none of it; after a purchase,
// one more start of the game must leave the pack granted exactly once if it was paid.
//
//   result_kill_check ROUNDS [SEED]      (tools/check.sh kill N runs it with N rounds)
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "headless_game.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs/data_dir.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/purchases/sandbox_purchases.h"
#include "race/gamemanager.h"

namespace fs = std::filesystem;

namespace {

// --- A file layer that kills the process at the k-th write while armed ----------------------

struct KillPlan {
    // Atomic because the store may write from a thread other than the one that arms the plan, for
    // example during a background checkpoint.
    std::atomic<bool> armed{false};
    // Counts writes made while armed and is not reset in between, so a purchase's payment and its
    // grant share one numbering. If the payment made 3 writes, write 4 would be the first of the
    // grant.
    std::atomic<int> writes{0};
    enum When { Before, Torn, After };
    int killAt = 0;  // 1-based; 0: never
    When when = Before;
    uint64_t seed = 0;
};
// The parent fills in the kill fields before it forks and the child works on its inherited copy.
// Nothing the child counts comes back through this variable, which is why playMoment leaves its
// count in a file.
KillPlan plan;
sqlite3_vfs* realVfs = nullptr;
// SQLite keeps pointers to this object and to the method table after registration and open, so
// both have static storage.
sqlite3_vfs killVfs;
sqlite3_io_methods killMethods;

// SQLite allocates szOsFile bytes for a file and passes them around as sqlite3_file*. The base
// must therefore stay the first member for the casts to hold; the real file's own structure lies
// right behind this one in the same block.
struct KillFile {
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<KillFile*>(f)->real; }

// Stands in for xWrite on every file opened through the layer, database and write-ahead log alike.
// Changes to the shared-memory index are made through mapped memory, so they are neither counted
// nor killed at.
int killWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (plan.armed.load()) {
        // The increment yields a 1-based number and hands each to one thread only, so killAt is
        // met at most once and 0 is never met.
        const int n = ++plan.writes;
        if (n == plan.killAt) {
            if (plan.when == KillPlan::Torn && amount > 1) {
                // Leaves at least one byte written and at least one missing: for 4096 bytes the
                // part is 1 + seed % 4095, so 1 to 4095. The amount > 1 test also keeps the
                // divisor from being 0; a one-byte write is killed with nothing written.
                const int part = 1 + int(plan.seed % uint64_t(amount - 1));
                inner(f)->pMethods->xWrite(inner(f), buffer, part, offset);
            }
            if (plan.when == KillPlan::After) inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
            // SIGKILL cannot be caught, so no destructor, rollback or close runs. Bytes already
            // passed to the real write stay in the system's file cache and are seen by the parent;
            // this models a dying process, not a power cut.
            raise(SIGKILL);
        }
    }
    return inner(f)->pMethods->xWrite(inner(f), buffer, amount, offset);
}

int killOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<KillFile*>(file);
    // The first byte after the shim, where installKillLayer's larger szOsFile has reserved room
    // for the real file.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->real->pMethods = nullptr;
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. Null here
    // keeps it from closing a file that the real layer never set up.
    shim->base.pMethods = nullptr;
    // The real layer gets its own vfs pointer and its own file structure, never the shim's.
    const int rc = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    if (shim->real->pMethods) {
        // Every method but the write goes straight through; the version of the real file's.
        killMethods = *shim->real->pMethods;
        killMethods.xWrite = killWrite;
        // The copied pointers expect the real file's structure, so each method needs a forward
        // that swaps the shim for inner(f). A method left as copied would read the shim's bytes as
        // the real file's fields.
        killMethods.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
        killMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return inner(f)->pMethods->xRead(inner(f), b, n, o); };
        killMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return inner(f)->pMethods->xTruncate(inner(f), s); };
        killMethods.xSync = [](sqlite3_file* f, int fl) { return inner(f)->pMethods->xSync(inner(f), fl); };
        killMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return inner(f)->pMethods->xFileSize(inner(f), s); };
        killMethods.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
        killMethods.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
        killMethods.xCheckReservedLock = [](sqlite3_file* f, int* o) { return inner(f)->pMethods->xCheckReservedLock(inner(f), o); };
        killMethods.xFileControl = [](sqlite3_file* f, int op, void* a) { return inner(f)->pMethods->xFileControl(inner(f), op, a); };
        killMethods.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
        killMethods.xDeviceCharacteristics = [](sqlite3_file* f) { return inner(f)->pMethods->xDeviceCharacteristics(inner(f)); };
        // The shared-memory methods serve the write-ahead log's index, so they have to reach the
        // real file for the store to work in that mode.
        killMethods.xShmMap = [](sqlite3_file* f, int r, int s, int e, void volatile** o) {
            return inner(f)->pMethods->xShmMap(inner(f), r, s, e, o);
        };
        killMethods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return inner(f)->pMethods->xShmLock(inner(f), o, n, fl); };
        killMethods.xShmBarrier = [](sqlite3_file* f) { inner(f)->pMethods->xShmBarrier(inner(f)); };
        killMethods.xShmUnmap = [](sqlite3_file* f, int d) { return inner(f)->pMethods->xShmUnmap(inner(f), d); };
        killMethods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return inner(f)->pMethods->xFetch(inner(f), o, n, p); };
        killMethods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) { return inner(f)->pMethods->xUnfetch(inner(f), o, p); };
        shim->base.pMethods = &killMethods;
    }
    return rc;
}

// Must run before the store is opened, since files already open keep the methods they were opened
// with. Only the playing child calls it, so the parent's checks and the restarted game use the
// ordinary file layer.
void installKillLayer() {
    realVfs = sqlite3_vfs_find(nullptr);
    // The copy keeps the other functions and the private data pointer they rely on, so deleting
    // files, locking paths and the like work as in the real layer.
    killVfs = *realVfs;
    killVfs.szOsFile = int(sizeof(KillFile)) + realVfs->szOsFile;
    killVfs.zName = "gridline-kill-at-write";
    killVfs.pNext = nullptr;
    killVfs.xOpen = killOpen;
    // The 1 makes this the default layer, so that every open which names no other one comes
    // through killOpen.
    sqlite3_vfs_register(&killVfs, 1);
}

// --- Records -----------------------------------------------------------------------------------

using State = std::map<std::string, std::string>;  // key -> "kind:value"

// Values with their line breaks escaped, so that a state is one line per key in a file.
State stateOf(const platform::Prefs& prefs) {
    State state;
    for (const auto& e : prefs.entries()) {
        std::string value;
        // Backslashes are doubled as well, so a real line break and a written-out \n stay
        // different. Nothing undoes the escaping: states are compared in this form on both sides.
        for (char c : e.value) value += c == '\n' ? std::string("\\n") : c == '\\' ? std::string("\\\\") : std::string(1, c);
        state[e.key] = std::string(prefKindName(e.kind)) + ":" + value;
    }
    return state;
}

void save(const State& state, const std::string& path) {
    std::ofstream out(path);
    for (const auto& [key, entry] : state) out << key << '\t' << entry << '\n';
}

// A file that does not exist gives an empty state. The race end relies on this, as it never writes
// "paid".
State load(const std::string& path) {
    State state;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // Splits at the first tab, so a value may contain tabs but a key may not.
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) state[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return state;
}

// --- The two moments, played in a child -----------------------------------------------------

enum class Moment { RaceEnd, PurchaseGrant };

// A player some way into the game, so that the store spans several pages.
void writeStartingRecord(platform::Prefs& prefs, Moment moment) {
    for (int car = 0; car < 17; ++car) {
        const std::string i = std::to_string(car);
        prefs.setInt("CarP#" + i, car < 4 ? 1 : 0);
        prefs.setString("Car Color#" + i, "0.8/0.1/0." + i + "/1");
        for (const char* upgrade : {"Car SpeedI#", "Car TorqueI#", "Car NosI#", "Car GripI#"}) prefs.setFloat(upgrade + i, 0.5f * float(car % 5));
    }
    // Filler to give the record its size: 120 times one letter, 'a' for level 0 up to 'l' for
    // level 11.
    for (int level = 0; level < 12; ++level) prefs.setString("Level Name#" + std::to_string(level), std::string(120, 'a' + char(level)));
    prefs.setInt("Demo", 1);
    prefs.setInt("Gold", 4321);
    prefs.setInt("Diamonds", 7);
    if (moment == Moment::RaceEnd) {
        prefs.setInt("Level", 2);  // classic, win score 1000
        prefs.setInt("Selected Car", 0);
        prefs.setInt("Inflict Demage#", 15);
        for (int task = 0; task < 3; ++task) prefs.setInt("DT#" + std::to_string(task) + "TCount", 5);
    }
}

testing_support::HeadlessGame openGame(const std::string& dataDir) {
    return testing_support::HeadlessGame(testing_support::HeadlessOptions{.boot = false, .dataDir = dataDir});
}

// Plays the moment; snapshots go to `work` when it is not killed.
[[noreturn]] void playMoment(Moment moment, const std::string& dataDir, const std::string& work) {
    platform::log::setStderrLevel(platform::log::Level::Error);
    // Comes before openGame so that the store's files are opened through the kill layer.
    installKillLayer();
    auto game = openGame(dataDir);
    auto& engine = game.engine();
    if (moment == Moment::RaceEnd) {
        engine.boot("Gameplay");
        game.frames(2);
        // Any exit other than by SIGKILL fails the check: a reference play must return 0, and a
        // kill round that ends this way is missing from the kills.
        if (!Gamemanager::_gameManagerInstantce) _exit(4);
        save(stateOf(game.prefs()), work + "/before");
        plan.armed = true;
        Gamemanager::_gameManagerInstantce->gameOver(1);
        plan.armed = false;
    } else {
        engine.boot("Main Menu");
        game.frames(3);
        auto& purchases = engine.service<platform::purchases::Purchases>();
        auto* sandbox = dynamic_cast<platform::purchases::SandboxPurchases*>(&purchases.backend());
        if (!sandbox || !purchases.buy("Diamonds100")) _exit(4);
        save(stateOf(game.prefs()), work + "/before");
        plan.armed = true;
        sandbox->confirm();  // the payment
        plan.armed = false;
        // Taken with the plan disarmed between the two halves. It is the one state between nothing
        // and everything that the check accepts, namely paid but not yet granted.
        save(stateOf(game.prefs()), work + "/paid");
        plan.armed = true;
        game.frames(2);  // the grant
        plan.armed = false;
    }
    save(stateOf(game.prefs()), work + "/after");
    // The temporary stream is closed at the end of this statement, so the number is on disk before
    // _exit, which flushes nothing.
    std::ofstream(work + "/writes") << plan.writes.load();
    // Skips destructors and exit handlers, so the child neither closes the store nor flushes
    // output buffers inherited from the parent.
    _exit(0);
}

// A later start of the game on the record: the menu, a few frames.
[[noreturn]] void restartGame(const std::string& dataDir, const std::string& work) {
    platform::log::setStderrLevel(platform::log::Level::Error);
    auto game = openGame(dataDir);
    game.engine().boot("Main Menu");
    game.frames(3);
    save(stateOf(game.prefs()), work + "/restarted");
    _exit(0);
}

// Runs the function in a forked process and returns its exit code, or the negated signal number if
// a signal ended it, so a kill comes back as -SIGKILL. The function must not return, or the child
// would go on as a second parent.
template <class Child>
int runChild(Child child) {
    // Text still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) child();
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

// Lists the keys that are missing or different first, then those that should not be there. An
// empty text means the states are equal.
std::string describe(const State& found, const State& expected) {
    std::ostringstream out;
    for (const auto& [key, entry] : expected)
        if (!found.count(key) || found.at(key) != entry)
            out << " " << key << "=" << (found.count(key) ? found.at(key) : "(absent)") << " (wanted " << entry << ")";
    for (const auto& [key, entry] : found)
        if (!expected.count(key)) out << " " << key << "=" << entry << " (not wanted)";
    return out.str();
}

// Each round falls into exactly one of none, paidNotGranted, whole and partial. The torn and after
// figures count what was planned for the round.
struct Figures {
    int rounds = 0, kills = 0, none = 0, paidNotGranted = 0, whole = 0, torn = 0, after = 0;
    int partial = 0, complaints = 0, lostPurchases = 0, grantedTwice = 0;
};

// Plays the moment undisturbed to learn its states and its number of writes, then kills it once
// per round and compares what is left with those states. The generator is shared by both moments,
// so one seed determines the whole sequence of kills.
bool checkMoment(Moment moment, int rounds, std::mt19937_64& random, const std::string& root) {
    const char* name = moment == Moment::RaceEnd ? "race end" : "purchase grant";
    const std::string templateDir = root + "/template", work = root + "/work", data = root + "/data";
    fs::remove_all(root);
    fs::create_directories(templateDir);
    fs::create_directories(work);
    {
        // The inner block closes the store before the directory is copied as the template.
        auto prefs = platform::SqlitePrefs::open(platform::prefsPath(templateDir));
        writeStartingRecord(*prefs, moment);
    }
    auto freshCopy = [&] {
        fs::remove_all(data);
        fs::copy(templateDir, data, fs::copy_options::recursive);
        // Old snapshots must go, or a child that ended early would leave the previous play's files
        // to be read as its own. Removing one that is absent is no error.
        for (const char* f : {"before", "paid", "after", "writes", "restarted"}) fs::remove(work + "/" + f);
    };

    // The moment played whole, twice: what it writes, and that it writes the same each time.
    State before, paid, after;
    int writes = 0;
    for (int reference = 0; reference < 2; ++reference) {
        freshCopy();
        plan.killAt = 0;
        if (runChild([&] { playMoment(moment, data, work); }) != 0) {
            std::printf("%s: the moment did not play through\n", name);
            return false;
        }
        State b = load(work + "/before"), a = load(work + "/after"), p = load(work + "/paid");
        int w = 0;
        std::ifstream(work + "/writes") >> w;
        // The rounds depend on this repeatability: killAt is drawn from this number of writes, and
        // the killed store is compared with these states. A value that changed from play to play
        // would look like a partial result.
        if (reference == 1 && (b != before || a != after || p != paid || w != writes)) {
            std::printf("%s: two plays of the same moment differ (%d and %d writes)\n", name, writes, w);
            return false;
        }
        before = b, after = a, paid = p, writes = w;
    }
    // Also keeps the remainder by writes below from dividing by zero.
    if (before == after || writes == 0) {
        std::printf("%s: the moment changed nothing; there is nothing to check\n", name);
        return false;
    }
    std::printf("%s: %d file writes; the whole result:%s\n", name, writes, describe(after, before).c_str());

    Figures f;
    int complaints = 0;
    // Counts what the parent logs when it reopens a store. A child inherits the sink, but its
    // increments go to its own copy of the counter.
    const int sink = platform::log::addSink([&complaints](platform::log::Level level, std::string_view line) {
        if (level < platform::log::Level::Warning) return;
        ++complaints;
        std::fprintf(stderr, "log: %.*s\n", int(line.size()), line.data());
    });
    for (int round = 0; round < rounds; ++round) {
        freshCopy();
        // With 5 writes this gives 1 to 5, so the first and the last write are hit as well.
        plan.killAt = 1 + int(random() % uint64_t(writes));
        plan.when = KillPlan::When(random() % 3);
        plan.seed = random();
        ++f.rounds;
        const int status = runChild([&] { playMoment(moment, data, work); });
        if (status == -SIGKILL) ++f.kills;
        if (plan.when == KillPlan::Torn) ++f.torn;
        if (plan.when == KillPlan::After) ++f.after;
        const int complaintsBefore = complaints;
        State found;
        {
            // Opening the store performs any recovery the kill made necessary. The block closes it
            // again before the directory is searched and before another game starts on it.
            auto prefs = platform::SqlitePrefs::open(platform::prefsPath(data));
            found = stateOf(*prefs);
        }
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) ++complaints;
        if (complaints != complaintsBefore) ++f.complaints;

        // The test of the moment matters: paid is empty for the race end, and a store that lost
        // everything must not pass as a paid one.
        const bool isPaid = moment == Moment::PurchaseGrant && found == paid;
        if (found == before) ++f.none;
        else if (found == after) ++f.whole;
        else if (isPaid) ++f.paidNotGranted;
        else {
            ++f.partial;
            std::printf("%s round %d (kill at write %d%s): part of the result:%s\n", name, round, plan.killAt,
                        plan.when == KillPlan::Torn ? ", torn" : plan.when == KillPlan::After ? ", after it" : "",
                        describe(found, moment == Moment::PurchaseGrant ? paid : after).c_str());
        }
        if (moment == Moment::PurchaseGrant) {
            // The next start: a paid pack is granted exactly once, an unpaid one not at all.
            if (runChild([&] { restartGame(data, work); }) != 0) {
                std::printf("%s round %d: the game did not start again\n", name, round);
                ++f.lostPurchases;
                continue;
            }
            const State restarted = load(work + "/restarted");
            // Anything but the untouched record counts as paid, so the restart must bring it to
            // the full result.
            const State& wanted = found == before ? before : after;
            if (restarted != wanted) {
                // The entry reads like "int:107", and substr(4) drops "int:". The record starts
                // with 7 diamonds and the pack adds 100, so more than 107 means a second grant,
                // such as 207. Every other difference, in whatever key, is counted as a lost
                // purchase.
                const int diamonds = std::atoi(restarted.count("Diamonds") ? restarted.at("Diamonds").substr(4).c_str() : "0");
                if (diamonds > 107) ++f.grantedTwice;
                else ++f.lostPurchases;
                std::printf("%s round %d (kill at write %d): after a restart:%s\n", name, round, plan.killAt,
                            describe(restarted, wanted).c_str());
            }
        }
    }
    // The sink refers to the local counter, so it has to be removed before this function returns.
    platform::log::removeSink(sink);
    std::printf("%s: rounds %d, killed %d (%d in a torn write, %d right after a write); after the kill: none of it %d, paid and not yet granted %d, "
                "the whole result %d, part of it %d; opens with a complaint %d",
                name, f.rounds, f.kills, f.torn, f.after, f.none, f.paidNotGranted, f.whole, f.partial, f.complaints);
    if (moment == Moment::PurchaseGrant)
        std::printf("; after a restart: purchases lost %d, granted twice %d", f.lostPurchases, f.grantedTwice);
    std::printf("\n");
    fs::remove_all(root);
    // Requiring a kill in every round makes sure that the rounds tested something: a child that
    // finished or failed before write killAt fails the check too.
    return f.partial == 0 && f.complaints == 0 && f.lostPurchases == 0 && f.grantedTwice == 0 && f.kills == f.rounds;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 0;
    if (rounds < 1) {
        std::fprintf(stderr, "usage: result_kill_check ROUNDS [SEED]\n");
        return 2;
    }
    const uint64_t seed = argc > 2 ? std::stoull(argv[2]) : std::random_device{}();
    std::mt19937_64 random(seed);
    // The process number keeps runs at the same time out of each other's directories. The two
    // moments use the same root in turn, and each clears it first.
    const std::string root = (fs::temp_directory_path() / ("gridline-result-kill-" + std::to_string(getpid()))).string();
    platform::log::setStderrLevel(platform::log::Level::Error);
    const auto started = std::chrono::steady_clock::now();
    bool ok = checkMoment(Moment::RaceEnd, rounds, random, root);
    // The call stands before && ok so that the purchase is checked even when the race end has
    // failed.
    ok = checkMoment(Moment::PurchaseGrant, rounds, random, root) && ok;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("seed %llu, %.1f s: %s\n", (unsigned long long)seed, seconds, ok ? "every kill left all or nothing" : "FAILED");
    return ok ? 0 : 1;
}
