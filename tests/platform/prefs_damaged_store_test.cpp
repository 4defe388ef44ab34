// A store file that cannot be used is moved aside under a dated name, with a log line
// naming both paths, and the game goes on with a fresh store; nothing is wiped.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>

#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::SqlitePrefs;
using platform::log::Level;
using prefs_test::LogCapture;
using prefs_test::readBytes;
using prefs_test::writeBytes;
using prefs_test::ScratchDir;
namespace fs = std::filesystem;

namespace {

// A real store with enough keys to span several pages, closed cleanly.
std::string realStoreBytes(const ScratchDir& dir) {
    std::string path = dir.file("real.sqlite");
    {
        // The block closes the store before its bytes are read: SQLite copies the write-ahead log
        // into the file when the last connection closes, and until then the file alone may lack
        // rows.
        auto prefs = SqlitePrefs::open(path);
        for (int i = 0; i < 300; ++i) prefs->setString("Car Color#" + std::to_string(i), "0.25/0.5/0.75/1 and more text");
    }
    std::string bytes = readBytes(path);
    // Removed so that the scratch directory is left with the damaged store alone.
    fs::remove(path);
    return bytes;
}

// Makes a valid SQLite file with a `prefs` table of other columns, so neither opening the file nor
// finding the table by name is enough to accept it.
void makeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1);", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
}

// `make` puts the damage at `path`; the directory is there for the cases that first build a real
// store to cut up.
struct Damage {
    const char* name;
    std::function<void(const ScratchDir&, const std::string& path)> make;
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const ScratchDir&, const std::string& path) {
         std::string bytes;
         // The same bytes on each run, from 0 to 250. They begin with 0 and 138, so they do not
         // match the "SQLite format 3" text that starts a database file.
         for (int i = 0; i < 8192; ++i) bytes += char((i * 7919) % 251);
         writeBytes(path, bytes);
     }},
    {"truncated store",
     [](const ScratchDir& dir, const std::string& path) {
         std::string bytes = realStoreBytes(dir);
         ASSERT_GT(bytes.size(), 3 * 4096u);
         // The extra 100 bytes make the cut fall inside a page: a store of 16384 bytes would keep
         // 8292, two pages of 4096 and a piece of the third.
         writeBytes(path, bytes.substr(0, bytes.size() / 2 + 100));
     }},
    {"store cut inside its header",
     [](const ScratchDir& dir, const std::string& path) { writeBytes(path, realStoreBytes(dir).substr(0, 60)); }},
    {"garbage with a log and an index beside it",
     [](const ScratchDir&, const std::string& path) {
         writeBytes(path, std::string(4096, 'G'));
         // SQLite looks for a log under this name beside the store, so one left behind would be
         // paired with the fresh store.
         writeBytes(path + "-wal", std::string(5000, 'W'));
         writeBytes(path + "-shm", std::string(32768, 'S'));
     }},
    {"another program's database", [](const ScratchDir&, const std::string& path) { makeForeignDatabase(path); }},
    {"a directory in its place", [](const ScratchDir&, const std::string& path) { fs::create_directory(path); }},
};

}  // namespace

TEST(PrefsDamagedStore, IsMovedAsideWithALogLineAndAFreshStoreWorks) {
    const std::regex asideName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6})");
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        ScratchDir dir;
        std::string path = dir.file("prefs.sqlite");
        damage.make(dir, path);
        // Noted before the open, which moves the store away.
        bool wasDirectory = fs::is_directory(path);
        std::string damagedBytes = wasDirectory ? "" : readBytes(path);
        std::vector<std::string> companions;
        for (const char* suffix : {"-wal", "-shm"})
            if (fs::exists(path + suffix)) companions.push_back(suffix);

        LogCapture log;
        {
            auto prefs = SqlitePrefs::open(path);
            ASSERT_FALSE(prefs->inMemory());
            EXPECT_FALSE(prefs->hasKey("Gold"));
            prefs->setInt("Gold", 300);
        }

        std::vector<std::string> asides;
        // regex_match needs the whole name to fit, so a moved log, whose name ends in "-wal", is
        // not counted as a second store.
        for (const std::string& name : dir.names())
            if (std::regex_match(name, asideName)) asides.push_back(name);
        ASSERT_EQ(asides.size(), 1u) << "exactly one moved-aside store";
        std::string aside = dir.file(asides[0]);
        EXPECT_EQ(log.find(Level::Error, {path, aside}).size(), 1u) << "one line naming both paths";
        if (!wasDirectory) EXPECT_TRUE(readBytes(aside) == damagedBytes) << "the damaged file is kept as it was";
        for (const std::string& suffix : companions)
            EXPECT_TRUE(fs::exists(aside + suffix)) << suffix << " moved along with the store; files: "
                                                    << testing::PrintToString(dir.names());

        // A separate capture keeps the error line expected from the first open out of this count.
        LogCapture reopenLog;
        auto reopened = SqlitePrefs::open(path);
        EXPECT_EQ(reopened->getInt("Gold"), 300) << "the fresh store keeps what is written to it";
        EXPECT_EQ(reopenLog.countAtLeast(Level::Warning), 0u);
    }
}

TEST(PrefsDamagedStore, ASecondDamagedStoreInTheSameSecondGetsItsOwnName) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    writeBytes(path, std::string(4096, 'A'));
    SqlitePrefs::open(path);
    // Overwrites the fresh store that the open before it left. The dated names go down to the
    // second, so two damaged stores this close together need something more to tell them apart.
    writeBytes(path, std::string(4096, 'B'));
    SqlitePrefs::open(path);
    std::vector<std::string> contents;
    for (const std::string& name : dir.names())
        if (name.find(".corrupt-") != std::string::npos) contents.push_back(readBytes(dir.file(name)).substr(0, 1));
    // The order of the names need not be the order of the damage, so the contents are sorted
    // before comparing.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"A", "B"}));
}

TEST(PrefsDamagedStore, WithNowhereToKeepAStoreTheGameRunsOnMemory) {
    ScratchDir dir;
    writeBytes(dir.file("not-a-dir"), "x");
    // A plain file stands where the directory should be, so nothing can be created or moved there,
    // even by root, whom file permissions would not stop.
    std::string path = dir.file("not-a-dir") + "/prefs.sqlite";
    LogCapture log;
    auto prefs = SqlitePrefs::open(path);
    EXPECT_TRUE(prefs->inMemory());
    EXPECT_EQ(log.find(Level::Error, {path, "memory"}).size(), 1u);
    prefs->setInt("Gold", 5);
    EXPECT_EQ(prefs->getInt("Gold"), 5);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"not-a-dir"});
}
