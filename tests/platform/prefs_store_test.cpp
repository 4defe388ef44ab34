// The preference store's values: defaults, exact round trips, one kind per key,
// deletion, and what survives closing and reopening the store file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include <sqlite3.h>

#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::PrefKind;
using platform::SqlitePrefs;
using platform::log::Level;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;

namespace {

// Exercises the store's public calls and compares what comes back, mostly in memory and on a file
// where closing and reopening matter. Three value tables feed writeAll and expectAll, which build
// the same keys from an index and so must stay in step. Floats from the table are compared here by
// their bytes, since == takes -0.0f and 0.0f for equal and would miss a lost sign. Tests that
// count log lines create their LogCapture before the calls whose lines they count, and some do so
// only after the set-up.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Both ends of the 32-bit range are here, so a value narrowed or clipped on its way through the
// store would show.
const int32_t kInts[] = {0, 1, -1, 250, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()};
const float kFloats[] = {0.1f,
                         -0.0f,
                         1.0f / 3.0f,
                         16777217.0f,  // rounds to 2^24 on the way in, must not move again
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min(),
                         std::numeric_limits<float>::max(),
                         -std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
// Covers the empty text, which must not read as absent, text that looks like numbers or a date,
// characters of several bytes in UTF-8, and a text longer than one page of 4096 bytes.
const std::string kTexts[] = {"", "Player A", "2026/12/23/12/45/1", "0.5/1/0.25/1", "Jürgen 東京 🏎",
                              std::string(10000, 'x')};

// Writes every table value under its own key ("int 0", "float 3", ...).
void writeAll(SqlitePrefs& prefs) {
    for (size_t i = 0; i < std::size(kInts); ++i) prefs.setInt("int " + std::to_string(i), kInts[i]);
    for (size_t i = 0; i < std::size(kFloats); ++i) prefs.setFloat("float " + std::to_string(i), kFloats[i]);
    for (size_t i = 0; i < std::size(kTexts); ++i) prefs.setString("text " + std::to_string(i), kTexts[i]);
}

// The defaults 12345 and "fallback" are not in the tables, so a missing key cannot pass as a
// stored value.
void expectAll(const SqlitePrefs& prefs) {
    for (size_t i = 0; i < std::size(kInts); ++i)
        EXPECT_EQ(prefs.getInt("int " + std::to_string(i), 12345), kInts[i]) << "int " << i;
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        float read = prefs.getFloat("float " + std::to_string(i), 12345.0f);
        EXPECT_TRUE(sameBits(read, kFloats[i])) << "float " << i << ": wrote " << kFloats[i] << ", read " << read;
    }
    for (size_t i = 0; i < std::size(kTexts); ++i)
        EXPECT_EQ(prefs.getString("text " + std::to_string(i), "fallback"), kTexts[i]) << "text " << i;
}

}  // namespace

TEST(PrefsStore, FreshStoreGivesEachReadItsDefault) {
    ScratchDir dir;
    LogCapture log;
    auto prefs = SqlitePrefs::open(dir.file("prefs.sqlite"));
    EXPECT_FALSE(prefs->inMemory());
    EXPECT_EQ(prefs->getInt("Gold", 250), 250);
    // Here and for "Car Color#0" no default is given, and the call's own, 0 or an empty text, must
    // come back.
    EXPECT_EQ(prefs->getInt("Diamonds"), 0);
    EXPECT_EQ(prefs->getFloat("Sound", 0.75f), 0.75f);
    EXPECT_EQ(prefs->getString("Player Name", "Player A"), "Player A");
    EXPECT_EQ(prefs->getString("Car Color#0"), "");
    EXPECT_FALSE(prefs->hasKey("Gold"));
    EXPECT_EQ(prefs->kindOf("Gold"), std::nullopt);
    EXPECT_TRUE(prefs->entries().empty());
    EXPECT_EQ(log.countAtLeast(Level::Warning), 0u);
}

TEST(PrefsStore, ValuesOfEveryKindRoundTripExactlyAndSurviveReopening) {
    ScratchDir dir;
    LogCapture log;
    std::string path = dir.file("prefs.sqlite");
    {
        auto prefs = SqlitePrefs::open(path);
        writeAll(*prefs);
        expectAll(*prefs);
    }
    // The block above has closed the store, so neither a log nor a shared-memory file may be left
    // beside it.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.sqlite"}) << "a clean close leaves only the store";
    auto reopened = SqlitePrefs::open(path);
    expectAll(*reopened);
    EXPECT_EQ(log.countAtLeast(Level::Warning), 0u);
}

TEST(PrefsStore, NanStaysNan) {
    auto prefs = SqlitePrefs::openInMemory();
    prefs->setFloat("Sound", std::numeric_limits<float>::quiet_NaN());
    // NaN is not equal even to itself, so isnan is needed. A lost key would give the default 1.0f
    // and fail.
    EXPECT_TRUE(std::isnan(prefs->getFloat("Sound", 1.0f)));
    EXPECT_EQ(prefs->kindOf("Sound"), PrefKind::Float);
}

TEST(PrefsStore, KeysDifferingOnlyInTheirIndexStaySeparate) {
    auto prefs = SqlitePrefs::openInMemory();
    prefs->setInt("Car Speed#1", 3);
    prefs->setInt("Car Speed#10", 5);
    prefs->setInt("Level3S", 1);
    EXPECT_EQ(prefs->getInt("Car Speed#1"), 3);
    EXPECT_EQ(prefs->getInt("Car Speed#10"), 5);
    // "Level3" is the beginning of the stored "Level3S", as "Car Speed#1" is of "Car Speed#10"; a
    // lookup by prefix would find it.
    EXPECT_FALSE(prefs->hasKey("Level3"));
    EXPECT_FALSE(prefs->hasKey("car speed#1")) << "keys are case-sensitive";
}

TEST(PrefsStore, OverwriteKeepsTheLatestValue) {
    auto prefs = SqlitePrefs::openInMemory();
    prefs->setInt("Gold", 250);
    prefs->setInt("Gold", 180);
    prefs->setString("Daily Task", "2026/1/1/0/0/0");
    prefs->setString("Daily Task", "2026/1/2/0/0/0");
    EXPECT_EQ(prefs->getInt("Gold"), 180);
    EXPECT_EQ(prefs->getString("Daily Task"), "2026/1/2/0/0/0");
    EXPECT_EQ(prefs->entries().size(), 2u);
}

// Each key has one kind in the game, so a value of another kind is not the game's: a
// read treats it as absent and a write replaces it, each logged once per key.
TEST(PrefsStore, AValueOfAnotherKindReadsAsAbsentAndAWriteReplacesIt) {
    struct Case {
        PrefKind stored;
        PrefKind wanted;
    };
    // The six rows are each ordered pair of two different kinds out of three.
    const Case cases[] = {{PrefKind::Int, PrefKind::Float}, {PrefKind::Int, PrefKind::Text},
                          {PrefKind::Float, PrefKind::Int}, {PrefKind::Float, PrefKind::Text},
                          {PrefKind::Text, PrefKind::Int},  {PrefKind::Text, PrefKind::Float}};
    auto write = [](SqlitePrefs& prefs, PrefKind kind) {
        switch (kind) {
            case PrefKind::Int: return prefs.setInt("Gold", 7);
            case PrefKind::Float: return prefs.setFloat("Gold", 7.5f);
            case PrefKind::Text: return prefs.setString("Gold", "seven");
        }
        return false;
    };
    // True when the read gave its default. The defaults differ from what write stores, 7, 7.5 and
    // "seven", so a stored value that was converted to another kind cannot be mistaken for one.
    auto readGivesDefault = [](SqlitePrefs& prefs, PrefKind kind) {
        switch (kind) {
            case PrefKind::Int: return prefs.getInt("Gold", -3) == -3;
            case PrefKind::Float: return prefs.getFloat("Gold", -3.5f) == -3.5f;
            case PrefKind::Text: return prefs.getString("Gold", "none") == "none";
        }
        return false;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(prefKindName(c.stored)) + " stored, " + prefKindName(c.wanted) + " wanted");
        auto prefs = SqlitePrefs::openInMemory();
        write(*prefs, c.stored);

        // Created anew for each pair, after the first write, so it counts only the lines from the
        // reads and the replacing write.
        LogCapture log;
        EXPECT_TRUE(readGivesDefault(*prefs, c.wanted));
        EXPECT_TRUE(readGivesDefault(*prefs, c.wanted)) << "every read, not only the first";
        // Two reads have been made by now, and together they may log only one line.
        EXPECT_EQ(log.find(Level::Warning, {"\"Gold\"", prefKindName(c.stored), "default"}).size(), 1u)
            << "logged once, naming the key, the kind held and the default";

        EXPECT_TRUE(write(*prefs, c.wanted));
        EXPECT_EQ(prefs->kindOf("Gold"), c.wanted) << "the write of the game's kind replaces the stray value";
        // The same read now finds the new value, so it no longer gives the default.
        EXPECT_FALSE(readGivesDefault(*prefs, c.wanted));
        EXPECT_EQ(log.countAtLeast(Level::Warning), 1u) << "the key has been reported already";
    }
}

TEST(PrefsStore, ARowWhoseValueIsNotOfItsKindReadsAsAbsent) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    // The temporary store closes at the end of this statement, which leaves the file with its
    // table for the plain SQLite connection below.
    SqlitePrefs::open(path)->setInt("Gold", 70000);
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // Each row names one kind and holds a value of another: a text under int, a number under
        // text and a blob of one byte under float. setInt, setString and setFloat would not write
        // such rows, so they are put in directly.
        sqlite3_exec(db,
                     "INSERT INTO prefs VALUES ('Diamonds', 'int', 'lots'), ('Name', 'text', 12), ('Sound', 'float', x'00')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    auto prefs = SqlitePrefs::open(path);
    LogCapture log;
    EXPECT_EQ(prefs->getInt("Diamonds", 1), 1);
    EXPECT_EQ(prefs->getString("Name", "Player"), "Player");
    EXPECT_EQ(prefs->getFloat("Sound", 0.75f), 0.75f);
    EXPECT_EQ(prefs->getInt("Gold", 250), 70000);
    EXPECT_EQ(log.find(Level::Warning, {"\"Diamonds\"", "default 1"}).size(), 1u);
    // One line for each of the three bad rows, and none for Gold, which reads normally.
    EXPECT_EQ(log.countAtLeast(Level::Warning), 3u);
    // A write replaces the bad row, and the key then reads like any other.
    EXPECT_TRUE(prefs->setInt("Diamonds", 5));
    EXPECT_EQ(prefs->getInt("Diamonds", 1), 5);
}

TEST(PrefsStore, DeleteRemovesTheKeyAndFreesItsKind) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    {
        auto prefs = SqlitePrefs::open(path);
        prefs->setInt("Repairing#2", 1);
        prefs->setString("Repairing#2R", "2026/12/23/12/0/0");
        EXPECT_TRUE(prefs->hasKey("Repairing#2"));
        prefs->deleteKey("Repairing#2");
        prefs->deleteKey("Never Written");  // harmless
        EXPECT_FALSE(prefs->hasKey("Repairing#2"));
        EXPECT_EQ(prefs->getInt("Repairing#2", 9), 9);
        // The key held an int before it was deleted. Its kind went with it, so a text can be
        // stored under the same name.
        prefs->setString("Repairing#2", "now text");
        EXPECT_EQ(prefs->kindOf("Repairing#2"), PrefKind::Text);
        prefs->deleteKey("Repairing#2R");
    }
    auto reopened = SqlitePrefs::open(path);
    EXPECT_EQ(reopened->getString("Repairing#2"), "now text");
    EXPECT_FALSE(reopened->hasKey("Repairing#2R")) << "a delete is as durable as a write";
}

TEST(PrefsStore, EntriesListEveryKeyInKeyOrderWithItsValueAsText) {
    auto prefs = SqlitePrefs::openInMemory();
    prefs->setFloat("Sound", 0.1f);
    prefs->setInt("Gold", -20);
    prefs->setString("Player Name", "Ana");
    prefs->setInt("Car Speed#3", 2);
    auto entries = prefs->entries();
    ASSERT_EQ(entries.size(), 4u);
    // The keys were written as Sound, Gold, Player Name, Car Speed#3, so this order comes from
    // sorting and not from the order of writing.
    EXPECT_EQ(entries[0].key, "Car Speed#3");
    EXPECT_EQ(entries[1].key, "Gold");
    EXPECT_EQ(entries[1].value, "-20");
    EXPECT_EQ(entries[2].key, "Player Name");
    EXPECT_EQ(entries[2].kind, PrefKind::Text);
    EXPECT_EQ(entries[3].key, "Sound");
    // As a double, 0.1f is about 0.100000001490116, so the text must be made at float precision to
    // come out as "0.1".
    EXPECT_EQ(entries[3].value, "0.1");
}
