// Batches of writes: kept together at the commit or not at all, also when a write or the
// commit fails, a batch is dropped half way, or the process dies in the middle.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "faulty_files.h"
#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::PrefsBatch;
using platform::SqlitePrefs;
using platform::log::Level;
using prefs_test::FaultyFiles;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;

namespace {

using Entries = std::map<std::string, std::string>;

// Gives each key the text "kind:value", so that comparing two maps catches a changed kind as well
// as a changed value: the int 1 becomes "int:1".
Entries entriesOf(const platform::Prefs& prefs) {
    Entries entries;
    for (const auto& entry : prefs.entries()) entries[entry.key] = std::string(prefKindName(entry.kind)) + ":" + entry.value;
    return entries;
}

// A race end in small: an int raised, a float and a text written, a key replaced by another
// kind and a key deleted.
void writeRaceEnd(platform::Prefs& prefs) {
    // Adds to what is there, so the result depends on the start: 1000 becomes 1500, and a second
    // run on the same store would give 2000.
    prefs.setInt("Gold", prefs.getInt("Gold", 0) + 500);
    prefs.setFloat("Best Lap#2", 61.25f);
    prefs.setString("Repairing#1", "2025/1/1/0/0/0");
    prefs.setInt("Stray", 7);  // held a text before
    prefs.deleteKey("Free Coin");
}

// Sets up what writeRaceEnd changes: a number to add to, a text under "Stray" to be replaced by an
// int, and a "Free Coin" to delete. The result is read back from the store, not built by hand.
Entries writeStartingRecord(platform::Prefs& prefs) {
    prefs.setInt("Gold", 1000);
    prefs.setString("Stray", "text");
    prefs.setInt("Free Coin", 1);
    return entriesOf(prefs);
}

// A store file holding the starting record, with the two records a test may find in it later.
// `dir` must stay declared before `path`, because members are initialised in that order and `path`
// is made from `dir`.
struct Store {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    Entries before;
    Entries after;  // the race end applied, kept

    Store() {
        before = writeStartingRecord(*SqlitePrefs::open(path));
        // What the race end leaves when each write is its own commit.
        ScratchDir other;
        // The expected result comes from running the same writes on a second store, so it follows
        // along when writeRaceEnd is changed.
        auto plain = SqlitePrefs::open(other.file("prefs.sqlite"));
        writeStartingRecord(*plain);
        writeRaceEnd(*plain);
        after = entriesOf(*plain);
    }
    // Reads through a new connection, which sees what was committed to the file and not what
    // another connection still has pending.
    Entries reopened() const { return entriesOf(*SqlitePrefs::open(path)); }
};

TEST(PrefsBatch, ACommittedBatchKeepsEveryWriteAndReadsInsideSeeThem) {
    Store store;
    {
        auto prefs = SqlitePrefs::open(store.path);
        PrefsBatch batch(*prefs);
        ASSERT_TRUE(batch.started());
        writeRaceEnd(*prefs);
        EXPECT_EQ(prefs->getInt("Gold", 0), 1500) << "a read inside the batch sees its write";
        EXPECT_FALSE(prefs->hasKey("Free Coin"));
        EXPECT_EQ(entriesOf(*SqlitePrefs::open(store.path)), store.before)
            << "another connection sees nothing before the commit";
        EXPECT_TRUE(batch.commit());
        EXPECT_TRUE(batch.commit()) << "a second commit repeats the first one's answer";
        EXPECT_FALSE(prefs->inBatch());
        EXPECT_TRUE(prefs->setInt("After", 1)) << "writes after the batch are single commits again";
    }
    Entries expected = store.after;
    expected["After"] = "int:1";
    EXPECT_EQ(store.reopened(), expected);
}

TEST(PrefsBatch, ABatchDroppedOrBrokenInsideKeepsNothing) {
    // `run` is a plain function pointer, so the lambdas below cannot capture; they get the store
    // as an argument and check the commit answers themselves. `outerCommitted` picks the record
    // that must be in the file afterwards.
    struct Case {
        const char* name;
        void (*run)(platform::Prefs& prefs);
        bool outerCommitted;
    };
    const Case cases[] = {
        {"dropped without a commit", [](platform::Prefs& p) { PrefsBatch b(p); writeRaceEnd(p); }, false},
        {"nested, both committed",
         [](platform::Prefs& p) {
             PrefsBatch outer(p);
             p.deleteKey("Free Coin");
             {
                 PrefsBatch inner(p);
                 writeRaceEnd(p);
                 EXPECT_TRUE(inner.commit()) << "joined to the outer batch";
             }
             EXPECT_TRUE(outer.commit());
         },
         true},
        {"nested, the inner one dropped",
         [](platform::Prefs& p) {
             PrefsBatch outer(p);
             { PrefsBatch inner(p); writeRaceEnd(p); }
             EXPECT_FALSE(p.setInt("Late", 1)) << "the outer batch has failed: later writes are refused";
             EXPECT_FALSE(outer.commit());
         },
         false},
        {"nested, the outer one dropped",
         [](platform::Prefs& p) {
             PrefsBatch outer(p);
             // Destroyed before `outer`, as locals go in reverse order. Its commit returns true,
             // but the outer batch never commits, so the writes are lost all the same.
             PrefsBatch inner(p);
             writeRaceEnd(p);
             EXPECT_TRUE(inner.commit());
         },
         false},
    };
    for (const auto& c : cases) {
        // New for each case, since a race end applied to a used store would not give `after`.
        Store store;
        {
            auto prefs = SqlitePrefs::open(store.path);
            c.run(*prefs);
            EXPECT_FALSE(prefs->inBatch()) << c.name;
        }
        EXPECT_EQ(store.reopened(), c.outerCommitted ? store.after : store.before) << c.name;
    }
}

TEST(PrefsBatch, ACommitThatFailsOnAFullDiskSaysSoAndKeepsNothing) {
    Store store;
    {
        // Built after the store, whose own setup must be able to write, and before the connection,
        // which must open through it and be gone before it is.
        FaultyFiles full(store.path, FaultyFiles::Fault::FullDisk);
        LogCapture log;
        auto prefs = SqlitePrefs::open(store.path);
        PrefsBatch batch(*prefs);
        writeRaceEnd(*prefs);
        EXPECT_FALSE(batch.commit()) << "a failed commit is never reported as success";
        EXPECT_NE(prefs->lastError().find("full"), std::string::npos) << prefs->lastError();
        EXPECT_EQ(log.find(Level::Error, {"batch of writes was not stored", "none of its writes were kept"}).size(), 1u);
        EXPECT_EQ(entriesOf(*prefs), store.before) << "the connection itself is back at the record before the batch";
    }
    EXPECT_EQ(store.reopened(), store.before);
}

TEST(PrefsBatch, ABatchThatCannotStartRefusesItsWritesAndTheNextOneWorks) {
    Store store;
    auto prefs = SqlitePrefs::open(store.path);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(store.path.c_str(), &holder), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would put that off until the first
    // write, and the batch below could start.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        PrefsBatch batch(*prefs);
        EXPECT_FALSE(batch.started());
        EXPECT_FALSE(prefs->setInt("Gold", 1)) << "no single commit slips through a batch that did not start";
        EXPECT_FALSE(prefs->deleteKey("Free Coin"));
        EXPECT_FALSE(batch.commit());
        EXPECT_EQ(log.find(Level::Error, {"batch of writes could not start", "locked"}).size(), 1u);
    }
    // The lock has to go before `again` is built, or that batch could not start either.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(entriesOf(*prefs), store.before);
    PrefsBatch again(*prefs);
    writeRaceEnd(*prefs);
    EXPECT_TRUE(again.commit());
    EXPECT_EQ(entriesOf(*prefs), store.after);
}

// A child writes the race end in a batch and dies by SIGKILL before its commit, or right
// after it: the store holds none of it, or all of it.
TEST(PrefsBatch, AProcessKilledInTheMiddleLeavesNoneAndKilledAfterTheCommitAll) {
    for (bool committed : {false, true}) {
        Store store;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Opened after the fork, as an SQLite connection must not be carried across one.
            auto prefs = SqlitePrefs::open(store.path);
            PrefsBatch batch(*prefs);
            writeRaceEnd(*prefs);
            // About 400,000 bytes of values, so that the open transaction is far larger than the
            // five writes of a race end.
            for (int i = 0; i < 2000; ++i) prefs->setString("Filler#" + std::to_string(i), std::string(200, 'x'));
            if (committed) {
                // `after` holds no fillers, so they are deleted again within the same batch.
                for (int i = 0; i < 2000; ++i) prefs->deleteKey("Filler#" + std::to_string(i));
                batch.commit();
            }
            // SIGKILL cannot be caught, so no destructor runs here: the batch is not rolled back
            // and the connection is not closed. Putting the store right is left to the next open.
            raise(SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        LogCapture log;
        EXPECT_EQ(store.reopened(), committed ? store.after : store.before) << (committed ? "after" : "before") << " the commit";
        EXPECT_EQ(log.countAtLeast(Level::Warning), 0u) << "the store opens cleanly";
    }
}

TEST(PrefsBatch, AnInMemoryStoreKeepsOrDropsABatchTheSameWay) {
    auto prefs = SqlitePrefs::openInMemory();
    Entries before = writeStartingRecord(*prefs);
    { PrefsBatch dropped(*prefs); writeRaceEnd(*prefs); }
    EXPECT_EQ(entriesOf(*prefs), before);
    PrefsBatch kept(*prefs);
    writeRaceEnd(*prefs);
    EXPECT_TRUE(kept.commit());
    // 1500 and not 2000: the 500 added by the dropped batch did not count.
    EXPECT_EQ(prefs->getInt("Gold", 0), 1500);
}

}  // namespace
