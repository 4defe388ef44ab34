// The background checkpoint: it runs once the write-ahead log grows, copies the log
// into the store file, and lets the log start over instead of growing with every write.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::SqlitePrefs;
using prefs_test::ScratchDir;

namespace {

constexpr int kCheckpointAfterPages = 16;

// Waits until the background checkpoint has copied the whole log back; a minute at most,
// for a machine under any load.
bool waitUntilCaughtUp(const SqlitePrefs& prefs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!prefs.checkpointCaughtUp()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(PrefsCheckpoint, TheLogIsCopiedBackAndStartsOverInsteadOfGrowing) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    auto prefs = SqlitePrefs::open(path, {platform::StoreSync::Normal, kCheckpointAfterPages});
    auto storeSize = [&] { return std::filesystem::file_size(path); };
    auto logSize = [&] { return std::filesystem::file_size(path + "-wal"); };
    const auto sizeBefore = storeSize();

    constexpr int kRounds = 10;
    constexpr int kWritesPerRound = 100;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kWritesPerRound; ++i)
            prefs->setString("Car Color#" + std::to_string(i), std::to_string(round) + "/0.5/0.25/1");
        // A pause, as between races: the checkpoint asked for by the burst's last writes runs
        // and copies the whole log back, so the next write can start the log over. However
        // long that takes on a busy machine, the pause lasts until it has.
        ASSERT_TRUE(waitUntilCaughtUp(*prefs)) << "the checkpoint never caught up by round " << round;
    }
    EXPECT_GT(prefs->checkpointsDone(), 0);
    EXPECT_GT(storeSize(), sizeBefore) << "checkpoints copy pages into the store file";
    // Every write appends at least one page; a log that never started over would hold
    // all 1000 of them by now.
    const auto pageAndFrameHeader = 4096 + 24;
    EXPECT_LT(logSize(), 4 * kWritesPerRound * pageAndFrameHeader);
    EXPECT_EQ(prefs->getString("Car Color#7"), "9/0.5/0.25/1");
}

TEST(PrefsCheckpoint, ClosingStopsTheCheckpointThreadAndKeepsEverything) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    for (int session = 0; session < 3; ++session) {
        auto prefs = SqlitePrefs::open(path, {platform::StoreSync::Normal, kCheckpointAfterPages});
        for (int i = 0; i < 200; ++i) prefs->setInt("Achievement#" + std::to_string(i), session);
        // Closed right away, often while a checkpoint is running.
    }
    auto prefs = SqlitePrefs::open(path);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(prefs->getInt("Achievement#" + std::to_string(i), -1), 2) << i;
}
