// Stores SQLite alone would open wrongly or lose writes from: a file cut short inside a
// page, a write-ahead log without its store or with a damaged header, an empty file, and
// a store the game cannot write. Each opens with one log line saying which it is, keeps
// the damaged file beside the store, and loses nothing it can still read.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// Damages store files on disk in several ways, opens them through SqlitePrefs and checks what was
// kept, recovered and logged. The helpers build either a closed store, whose file holds the
// writes, or a copy of the files taken while the store is open, when the writes are still in the
// log. The tests then alter those bytes, start a LogCapture, open "prefs.sqlite" and compare
// values, log lines and the files now beside it. This helper finds those files by name: the whole
// name must match, and a kept log or shared-memory file counts as well as a kept store.
std::vector<std::string> asideNames(const ScratchDir& dir) {
    static const std::regex asideName(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?(-wal|-shm)?)");
    std::vector<std::string> found;
    for (const std::string& name : dir.names())
        if (std::regex_match(name, asideName)) found.push_back(name);
    return found;
}

std::string playerKey(int i) { return "Car Color#" + std::to_string(i); }
std::string playerValue(int i) { return std::to_string(i) + "/0.5/0.25/1 painted in the garage"; }

// A closed store of several pages: Gold, Diamonds and 300 colour texts.
std::map<std::string, std::string> writePlayerStore(const std::string& path) {
    // The store closes when this function returns, so the caller finds the writes in the store
    // file itself. The map is the reference that recovered values are held against.
    auto prefs = SqlitePrefs::open(path);
    prefs->setInt("Gold", 70000);
    prefs->setInt("Diamonds", 12);
    for (int i = 0; i < 300; ++i) prefs->setString(playerKey(i), playerValue(i));
    std::map<std::string, std::string> written;
    for (const auto& entry : prefs->entries()) written[entry.key] = entry.value;
    return written;
}

// The store's files as they are while the game runs: the writes are still in the log.
struct LiveFiles {
    std::string store, log;
};
LiveFiles filesWithWritesInTheLog(const ScratchDir& dir) {
    std::string path = dir.file("live.sqlite");
    auto prefs = SqlitePrefs::open(path);
    prefs->setInt("Gold", 70000);
    prefs->setString("Player Name", "Kim");
    prefs->setFloat("Sound", 0.25f);
    // Both files are read while the store is still open: closing it would move the writes into the
    // store file and leave no log to copy. A log of 32 bytes would be a header without any write.
    LiveFiles files{readBytes(path), readBytes(path + "-wal")};
    EXPECT_GT(files.log.size(), 32u) << "the writes are in the log";
    return files;
}

// Checks one direction only: what came back must have been written, with the same value. Keys that
// were lost pass here, so callers that care about them also compare sizes. The ASSERT leaves this
// helper, not the test that called it.
void expectNoChangedValues(const SqlitePrefs& prefs, const std::map<std::string, std::string>& written) {
    for (const auto& entry : prefs.entries()) {
        auto it = written.find(entry.key);
        ASSERT_NE(it, written.end()) << "a key nobody wrote: " << entry.key;
        EXPECT_EQ(entry.value, it->second) << entry.key << " came back changed";
    }
}

}  // namespace

TEST(PrefsRecovery, AStoreCutShortInsideAPageIsKeptAsideAndItsSoundPagesRecovered) {
    // Each cut is far smaller than a page of 4096 bytes, so only the last page loses bytes and the
    // file no longer ends on a page boundary.
    for (int cut : {1, 2, 37, 100}) {
        SCOPED_TRACE("cut by " + std::to_string(cut) + " bytes");
        ScratchDir dir;
        std::string path = dir.file("prefs.sqlite");
        auto written = writePlayerStore(path);
        std::string whole = readBytes(path);
        // With more than four pages, a cut in the last one still leaves whole pages to recover
        // from.
        ASSERT_GT(whole.size(), 4u * 4096);
        std::string cutBytes = whole.substr(0, whole.size() - size_t(cut));
        writeBytes(path, cutBytes);

        LogCapture log;
        auto prefs = SqlitePrefs::open(path);
        ASSERT_FALSE(prefs->inMemory());
        auto asides = asideNames(dir);
        ASSERT_EQ(asides.size(), 1u) << testing::PrintToString(dir.names());
        EXPECT_EQ(log.find(Level::Error, {path, "cut short", dir.file(asides[0]), "recovered"}).size(), 1u);
        EXPECT_TRUE(readBytes(dir.file(asides[0])) == cutBytes) << "the cut file is kept as it was";
        expectNoChangedValues(*prefs, written);
        // The floor is loose because the number of keys on the lost page depends on the layout:
        // with 302 keys written, at least 151 must come back.
        EXPECT_GE(prefs->entries().size(), written.size() / 2) << "every page but the cut one is read";
        EXPECT_TRUE(prefs->setInt("Gold", 1));
    }
}

TEST(PrefsRecovery, ALogWithoutItsStoreIsKeptAsideAndItsWritesRecovered) {
    for (bool emptyStoreBeside : {false, true}) {
        SCOPED_TRACE(emptyStoreBeside ? "an empty store file beside it" : "no store file");
        ScratchDir dir;
        LiveFiles live = filesWithWritesInTheLog(dir);
        std::string path = dir.file("prefs.sqlite");
        // The log was copied from "live.sqlite" and gets the name that belongs to "prefs.sqlite",
        // so the open finds it as that store's own log.
        writeBytes(path + "-wal", live.log);
        if (emptyStoreBeside) writeBytes(path, "");

        LogCapture log;
        auto prefs = SqlitePrefs::open(path);
        ASSERT_FALSE(prefs->inMemory());
        EXPECT_EQ(prefs->getInt("Gold", 250), 70000);
        EXPECT_EQ(prefs->getString("Player Name", ""), "Kim");
        EXPECT_EQ(prefs->getFloat("Sound", 1.0f), 0.25f);
        std::vector<std::string> asides = asideNames(dir);
        // Looks for the log among the kept files instead of asking for exactly one, so an empty
        // store file kept beside it would not fail the test.
        auto keptLog = std::find_if(asides.begin(), asides.end(), [](auto& n) { return n.ends_with("-wal"); });
        ASSERT_NE(keptLog, asides.end()) << testing::PrintToString(dir.names());
        EXPECT_TRUE(readBytes(dir.file(*keptLog)) == live.log) << "the log is kept as it was";
        // The three keys are Gold, Player Name and Sound, the ones written before the files were
        // copied.
        EXPECT_EQ(log.find(Level::Error, {path, "write-ahead log", dir.file(*keptLog), "recovered 3 keys"}).size(), 1u);
    }
}

TEST(PrefsRecovery, ALogWithADamagedHeaderIsKeptAsideBeforeSqliteDropsIt) {
    ScratchDir dir;
    LiveFiles live = filesWithWritesInTheLog(dir);
    std::string path = dir.file("prefs.sqlite");
    writeBytes(path, live.store);
    std::string damagedLog = live.log;
    // One flipped bit is enough for the stored checksum to disagree with the header, while the
    // frames after it stay whole.
    damagedLog[26] = char(damagedLog[26] ^ 0x40);  // inside the header checksum
    writeBytes(path + "-wal", damagedLog);

    LogCapture log;
    auto prefs = SqlitePrefs::open(path);
    ASSERT_FALSE(prefs->inMemory());
    std::vector<std::string> asides = asideNames(dir);
    ASSERT_EQ(asides.size(), 1u) << testing::PrintToString(dir.names());
    EXPECT_TRUE(asides[0].ends_with("-wal"));
    EXPECT_TRUE(readBytes(dir.file(asides[0])) == damagedLog) << "the log's writes are kept, byte for byte";
    EXPECT_EQ(log.find(Level::Error, {path, "write-ahead log is damaged", dir.file(asides[0])}).size(), 1u);
    // Gold is not compared before this write, so this test demands only that the log is kept and
    // that the store can be written.
    EXPECT_TRUE(prefs->setInt("Gold", 5)) << "the store goes on";
    EXPECT_EQ(prefs->getInt("Gold", 0), 5);
}

TEST(PrefsRecovery, AnEmptyStoreFileIsAnEmptyStore) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    writeBytes(path, "");
    LogCapture log;
    {
        auto prefs = SqlitePrefs::open(path);
        ASSERT_FALSE(prefs->inMemory());
        EXPECT_TRUE(prefs->entries().empty());
        // The block ends after this write and closes the store, so the last check reads the value
        // from the file through a new open.
        prefs->setInt("Demo", 1);
    }
    EXPECT_EQ(log.countAtLeast(Level::Warning), 0u);
    EXPECT_TRUE(asideNames(dir).empty()) << testing::PrintToString(dir.names());
    EXPECT_EQ(SqlitePrefs::open(path)->getInt("Demo", 0), 1);
}

TEST(PrefsRecovery, AStoreLockedByAnotherWriterIsPlayedReadOnlyAndNeverCalledDamaged) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    auto written = writePlayerStore(path);
    // Read before the holder opens the file, and again only after it has closed: on POSIX, closing
    // any descriptor of a file drops the locks the same process has on it.
    std::string bytes = readBytes(path);

    // Another program holding the store in exclusive mode, as a crashed tool might.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // The transaction stays open until the COMMIT further down, so the lock is held during the
    // whole time the store is played.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCapture log;
    auto prefs = SqlitePrefs::open(path);
    EXPECT_TRUE(prefs->inMemory());
    EXPECT_EQ(prefs->getInt("Gold", 250), 70000) << "the player's record, not a first run";
    expectNoChangedValues(*prefs, written);
    EXPECT_EQ(prefs->entries().size(), written.size());
    EXPECT_EQ(log.find(Level::Warning, {"cannot write the store " + path, "not damaged", "nothing changed"}).size(), 1u);
    EXPECT_TRUE(log.find(Level::Warning, {"damaged ("}).empty());
    // This write reaches only the copy in memory. The byte comparison and the last open show that
    // the file still has 70000.
    prefs->setInt("Gold", 1);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_TRUE(asideNames(dir).empty());
    EXPECT_TRUE(readBytes(path) == bytes) << "the store is left as it was";
    EXPECT_EQ(SqlitePrefs::open(path)->getInt("Gold", 250), 70000);
}
