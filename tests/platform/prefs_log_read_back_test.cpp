// A write-ahead log whose header SQLite refuses is kept aside, and the writes its frames
// still vouch for (by their checksums) are read back into the store: the record as of the
// last commit that checks out, deletions included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

namespace {

constexpr size_t kLogHeader = 32, kFrame = 24 + 4096;

// The files of a store the game is playing on: checkpointed with Gold 100 and a Free Coin,
// then four commits in the log (Gold, a name, the Free Coin deleted, a float).
struct LiveFiles {
    std::string store, log;
};
LiveFiles playingStore(const ScratchDir& dir) {
    const std::string path = dir.file("live.sqlite");
    {
        auto prefs = SqlitePrefs::open(path);
        prefs->setInt("Gold", 100);
        prefs->setInt("Free Coin", 1);
    }  // closing checkpoints: the store file holds these two
    auto prefs = SqlitePrefs::open(path);
    prefs->setInt("Gold", 70000);
    prefs->setString("Player Name", "Kim");
    prefs->deleteKey("Free Coin");
    prefs->setFloat("Sound", 0.25f);
    LiveFiles files{readBytes(path), readBytes(path + "-wal")};
    EXPECT_EQ((files.log.size() - kLogHeader) % kFrame, 0u) << "whole frames of 4096-byte pages";
    return files;
}

std::string flip(std::string bytes, std::initializer_list<size_t> at) {
    for (size_t i : at) bytes[i] = char(bytes[i] ^ 0x5a);
    return bytes;
}

struct Case {
    const char* damage;
    std::function<std::string(const std::string& log)> make;
    bool readBack;       // the writes come back
    bool lastCommit;     // the Sound of the last commit comes back too
};

TEST(PrefsLogReadBack, TheCommittedFramesOfALogWithADamagedHeaderAreReadBack) {
    const Case cases[] = {
        {"signature", [](const std::string& l) { return flip(l, {1}); }, true, true},
        {"format version", [](const std::string& l) { return flip(l, {6}); }, true, true},
        {"page size", [](const std::string& l) { return flip(l, {10}); }, true, true},
        {"header checksum", [](const std::string& l) { return flip(l, {26}); }, true, true},
        {"header checksum, and the last frame torn",
         [](const std::string& l) { return flip(l, {26, l.size() - 100}); }, true, false},
        {"signature and header checksum both", [](const std::string& l) { return flip(l, {1, 29}); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        ScratchDir dir;
        const LiveFiles live = playingStore(dir);
        const std::string path = dir.file("prefs.sqlite");
        writeBytes(path, live.store);
        const std::string damagedLog = c.make(live.log);
        writeBytes(path + "-wal", damagedLog);

        LogCapture log;
        {
            auto prefs = SqlitePrefs::open(path);
            ASSERT_FALSE(prefs->inMemory());
            if (c.readBack) {
                EXPECT_EQ(prefs->getInt("Gold", 0), 70000);
                EXPECT_EQ(prefs->getString("Player Name", ""), "Kim");
                EXPECT_FALSE(prefs->hasKey("Free Coin")) << "a delete in the log is read back too";
                EXPECT_EQ(prefs->hasKey("Sound"), c.lastCommit);
                if (c.lastCommit) EXPECT_EQ(prefs->getFloat("Sound", 1), 0.25f);
                EXPECT_EQ(log.find(Level::Error, {"write-ahead log is damaged", "read back its", c.lastCommit ? "4 commits" : "3 commits"}).size(), 1u);
            } else {
                EXPECT_EQ(prefs->getInt("Gold", 0), 100) << "as last checkpointed";
                EXPECT_EQ(prefs->getInt("Free Coin", 0), 1);
                EXPECT_EQ(log.find(Level::Error, {"write-ahead log is damaged", "cannot be read back"}).size(), 1u);
            }
            EXPECT_EQ(log.countAtLeast(Level::Warning), 1u) << "one line";
            EXPECT_TRUE(prefs->setInt("Diamonds", 3));
        }
        std::vector<std::string> kept;
        for (const auto& name : dir.names())
            if (std::regex_match(name, std::regex(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?-wal)"))) kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u) << testing::PrintToString(dir.names());
        EXPECT_TRUE(readBytes(dir.file(kept[0])) == damagedLog) << "the log is kept byte for byte";
        auto reopened = SqlitePrefs::open(path);
        EXPECT_EQ(reopened->getInt("Gold", 0), c.readBack ? 70000 : 100) << "what was read back is stored";
        EXPECT_EQ(reopened->getInt("Diamonds", 0), 3);
    }
}

}  // namespace
