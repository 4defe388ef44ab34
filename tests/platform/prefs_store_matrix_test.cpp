// The player's store found in every bad state we know of. For each the game starts, says in
// one log line what happened, keeps a damaged file beside the store under a dated name, and
// keeps every key it can still read with its value unchanged. A store that is only not
// writable is never called damaged.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <regex>

#include "faulty_files.h"
#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::SqlitePrefs;
using platform::log::Level;
using prefs_test::FaultyFiles;
using prefs_test::LogCapture;
using prefs_test::readBytes;
using prefs_test::writeBytes;
using prefs_test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// Runs one table of bad store states through the same steps. For each row a Fixture writes a good
// store, the row's function damages it or puts something in its way, and the test opens it and
// checks the surviving keys, the kept files and the log against the row's Outcome. What the
// function returns must outlive the open store, since a lock or a fault lasts only as long as its
// object. A last test covers a full disk, where opening works and writing fails.
constexpr size_t kPage = 4096;

using Entries = std::map<std::string, std::string>;

Entries entriesOf(const SqlitePrefs& prefs) {
    Entries entries;
    // The kind goes in front of the value, so a key that came back with the same text but another
    // kind also counts as changed.
    for (const auto& entry : prefs.entries()) entries[entry.key] = std::string(prefKindName(entry.kind)) + ":" + entry.value;
    return entries;
}

// A closed store of several pages with keys of all three kinds.
Entries writePlayerStore(const std::string& path) {
    auto prefs = SqlitePrefs::open(path);
    prefs->setInt("Gold", 70000);
    prefs->setFloat("Sound", 0.25f);
    for (int i = 0; i < 300; ++i) prefs->setString("Car Color#" + std::to_string(i), std::to_string(i) + "/0.5/0.25/1 paint");
    return entriesOf(*prefs);
}

std::vector<std::string> asideNames(const ScratchDir& dir) {
    // Unlike a kept log, a kept store has nothing after the date, the time and the optional
    // number, so a name ending in "-wal" is not counted here.
    static const std::regex asideName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> found;
    for (const std::string& name : dir.names())
        if (std::regex_match(name, asideName)) found.push_back(name);
    return found;
}

// A store held in exclusive mode by another process until the object goes.
class LockingProcess {
public:
    // Two pipes tie the processes together: the child reports over "ready" once it has tried to
    // take the lock, and then waits on "release_" until the parent closes its end. The constructor
    // returns only after the report, so the lock is in place before the test opens the store.
    explicit LockingProcess(const std::string& path) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) ADD_FAILURE() << "pipe";
        child_ = fork();
        if (child_ == 0) {
            close(release_[1]);  // so that the parent's close is the end of the pipe
            close(ready[0]);
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            int rc = sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
            char ok = rc == SQLITE_OK ? 'y' : 'n';
            if (write(ready[1], &ok, 1) != 1) _exit(1);
            char any;
            // The parent sends nothing, so this read blocks until the pipe's last write end is
            // closed and then returns 0.
            while (read(release_[0], &any, 1) > 0) {
            }
            // _exit skips the exit handlers and the buffered output that the child inherited from
            // the test program. The lock goes with the process.
            _exit(0);
        }
        char ok = 'n';
        // Blocks until the child has answered. If the child ends without writing, "ok" keeps its
        // 'n' and the next check fails too.
        EXPECT_EQ(read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y') << "the other process holds the lock";
        close(ready[0]);
        close(ready[1]);
        close(release_[0]);
    }
    ~LockingProcess() {
        // Closing comes first because it is what lets the child finish; waiting before it would
        // hang. After waitpid the lock is gone and the store can be opened for writing again.
        close(release_[1]);
        waitpid(child_, nullptr, 0);
    }

private:
    pid_t child_ = -1;
    int release_[2] = {-1, -1};
};

enum class Outcome {
    MovedAside,      // damaged: kept beside the store, what can be read recovered
    PlayedReadOnly,  // not writable: left as it is, played on a copy in memory
    OpensAsIs,       // SQLite copes by itself; nothing to say
};

// The members are initialised in the order they are declared and each uses the ones before it, so
// the order must stay: directory, path, store, bytes. The store is already closed when its bytes
// are read.
struct Fixture {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    Entries written = writePlayerStore(path);
    std::string original = readBytes(path);
};

struct MatrixCase {
    const char* name;
    std::function<std::shared_ptr<void>(Fixture&)> make;  // returns what must live during the open
    Outcome outcome;
    const char* said;      // part of the one log line
    // A store read in full gives 302 keys: Gold, Sound and 300 car colours. Rows with 150 allow
    // for the keys on a lost page, and 0 asks for no key at all.
    size_t minimumKept;    // keys read back at least
};

// Gives the rows that need nothing kept alive the same return type as those that hand back a lock
// or a fault.
std::shared_ptr<void> nothing() { return nullptr; }

const MatrixCase kCases[] = {
    {"cut at a page boundary: the last page is gone",
     [](Fixture& f) { writeBytes(f.path, f.original.substr(0, f.original.size() - kPage)); return nothing(); },
     Outcome::MovedAside, "damaged", 150},
    {"cut after its third page",
     [](Fixture& f) { writeBytes(f.path, f.original.substr(0, 3 * kPage)); return nothing(); },
     Outcome::MovedAside, "damaged", 0},
    {"random bytes over one page in the middle",
     [](Fixture& f) {
         std::string bytes = f.original;
         // The fixed seed gives the same bytes in each run, so a failure can be repeated.
         std::mt19937 random(7);
         // Overwrites the fourth page, bytes 12288 to 16383, and leaves the first three and the
         // file's length alone.
         for (size_t i = 3 * kPage; i < 4 * kPage; ++i) bytes[i] = char(random());
         writeBytes(f.path, bytes);
         return nothing();
     },
     Outcome::MovedAside, "damaged", 150},
    {"zero bytes", [](Fixture& f) { writeBytes(f.path, std::string(8 * kPage, '\0')); return nothing(); },
     Outcome::MovedAside, "damaged", 0},
    {"a text file", [](Fixture& f) { writeBytes(f.path, "Gold=70000\nDiamonds=12\n"); return nothing(); },
     Outcome::MovedAside, "damaged", 0},
    {"a garbage shared-memory file beside it",
     [](Fixture& f) { writeBytes(f.path + "-shm", std::string(32768, 'S')); return nothing(); }, Outcome::OpensAsIs,
     "", 302},
    {"a shared-memory file left by an earlier run",
     [](Fixture& f) {
         std::string stale;
         {
             auto other = SqlitePrefs::open(f.dir.file("other.sqlite"));
             other->setInt("Gold", 1);
             // Read inside the block, while the other store is open, because a clean close removes
             // its shared-memory file.
             stale = readBytes(f.dir.file("other.sqlite-shm"));
         }
         writeBytes(f.path + "-shm", stale);
         return nothing();
     },
     Outcome::OpensAsIs, "", 302},
    // A run killed while it started a fresh log (after a checkpoint) leaves part of its header:
    // no write can be in it yet.
    {"a log cut inside its header",
     [](Fixture& f) { writeBytes(f.path + "-wal", std::string("\x37\x7f\x06\x82\x00\x2d\xe2", 7)); return nothing(); },
     Outcome::OpensAsIs, "", 302},
    {"a log of a header alone, damaged",
     [](Fixture& f) { writeBytes(f.path + "-wal", std::string(32, 'W')); return nothing(); }, Outcome::OpensAsIs, "", 302},
    {"a read-only store",
     [](Fixture& f) { return std::shared_ptr<void>(std::make_shared<FaultyFiles>(f.path, FaultyFiles::Fault::ReadOnlyStore)); },
     Outcome::PlayedReadOnly, "read-only", 302},
    {"a read-only data directory",
     [](Fixture& f) {
         return std::shared_ptr<void>(std::make_shared<FaultyFiles>(f.path, FaultyFiles::Fault::ReadOnlyDirectory));
     },
     Outcome::PlayedReadOnly, "cannot write", 302},
    {"a lock held by another process",
     [](Fixture& f) { return std::shared_ptr<void>(std::make_shared<LockingProcess>(f.path)); },
     Outcome::PlayedReadOnly, "locked", 302},
};

}  // namespace

TEST(PrefsStoreMatrix, EachBadStateStartsWithOneLineAndKeepsWhatCanBeRead) {
    for (const MatrixCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        std::shared_ptr<void> holder = c.make(f);
        // Taken after the damage, so it is the damaged file, not the good one, that the kept copy
        // must equal.
        std::string before = readBytes(f.path);

        LogCapture log;
        auto prefs = SqlitePrefs::open(f.path);
        Entries kept = entriesOf(*prefs);
        // Keys may be missing but not altered: each one read must be in the written set with its
        // kind and value. How many may be missing is left to minimumKept.
        for (const auto& [key, entry] : kept) {
            auto it = f.written.find(key);
            ASSERT_NE(it, f.written.end()) << "a key nobody wrote: " << key;
            EXPECT_EQ(entry, it->second) << key << " came back changed";
        }
        EXPECT_GE(kept.size(), c.minimumKept);
        std::vector<std::string> asides = asideNames(f.dir);

        switch (c.outcome) {
            case Outcome::MovedAside:
                EXPECT_FALSE(prefs->inMemory());
                ASSERT_EQ(asides.size(), 1u) << testing::PrintToString(f.dir.names());
                EXPECT_EQ(log.find(Level::Error, {f.path, c.said, f.dir.file(asides[0])}).size(), 1u);
                EXPECT_TRUE(readBytes(f.dir.file(asides[0])) == before) << "the damaged file is kept as it was";
                break;
            case Outcome::PlayedReadOnly:
                EXPECT_TRUE(prefs->inMemory());
                EXPECT_TRUE(asides.empty()) << testing::PrintToString(f.dir.names());
                EXPECT_EQ(log.find(Level::Warning, {"cannot write the store " + f.path, c.said, "not damaged"}).size(), 1u);
                EXPECT_TRUE(log.find(Level::Warning, {"damaged ("}).empty()) << "never called damaged";
                break;
            case Outcome::OpensAsIs:
                EXPECT_FALSE(prefs->inMemory());
                EXPECT_TRUE(asides.empty());
                break;
        }
        // A store that opens as it is must log no warning, and a read-only one exactly one. For a
        // store moved aside only the matching error line is counted, above.
        if (c.outcome != Outcome::MovedAside) EXPECT_EQ(log.countAtLeast(Level::Warning), c.outcome == Outcome::OpensAsIs ? 0u : 1u);
        EXPECT_TRUE(prefs->setInt("Gold", 5)) << "the game goes on writing, to a fresh store or to memory";
        // The store closes while the lock or fault is still there, and only then is that released.
        // The open that follows finds a writable store, where Gold must be 70000 and not the 5
        // written to memory.
        prefs.reset();
        holder.reset();
        if (c.outcome == Outcome::PlayedReadOnly)
            EXPECT_EQ(SqlitePrefs::open(f.path)->getInt("Gold", 0), 70000) << "the store is as it was";
    }
}

TEST(PrefsStoreMatrix, OnAFullDiskTheStoreOpensWithItsKeysAndEachFailedWriteSaysSo) {
    Fixture f;
    {
        // Declared before the store, so it is destroyed after it and the store also closes under
        // the fault.
        FaultyFiles full(f.path, FaultyFiles::Fault::FullDisk);
        LogCapture log;
        auto prefs = SqlitePrefs::open(f.path);
        EXPECT_FALSE(prefs->inMemory());
        EXPECT_EQ(entriesOf(*prefs), f.written);
        EXPECT_FALSE(prefs->setInt("Gold", 5));
        EXPECT_NE(prefs->lastError().find("full"), std::string::npos) << prefs->lastError();
        EXPECT_EQ(log.find(Level::Error, {"could not store \"Gold\"", "full"}).size(), 1u);
        // The failed write must not show in later reads: Gold is still 70000, not 5.
        EXPECT_EQ(prefs->getInt("Gold", 0), 70000);
    }
    EXPECT_TRUE(asideNames(f.dir).empty());
    EXPECT_EQ(entriesOf(*SqlitePrefs::open(f.path)), f.written);
}
