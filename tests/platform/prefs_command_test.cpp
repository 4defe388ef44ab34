// "gridline prefs ...": every sub-command against the same small store, by table.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>

#include <sqlite3.h>

#include "gridline_process.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/prefs_command.h"
#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::PrefEntry;
using platform::PrefKind;
using platform::SqlitePrefs;

namespace {

// Makes a new in-memory store on each call, so no case sees another's changes. The keys are not
// written in sorted order, so the "list" case, which expects "Car Speed#3" before "Gold", checks
// the order too.
std::unique_ptr<SqlitePrefs> sampleStore() {
    auto prefs = SqlitePrefs::openInMemory();
    prefs->setInt("Gold", 250);
    prefs->setInt("Car Speed#3", 2);
    prefs->setFloat("Sound", 0.5f);
    prefs->setString("Player Name", "Player A");
    // A raw tab or newline would break the one line per key of "list", so it must escape them,
    // while "get" prints the text as it is.
    prefs->setString("Note", "two\tparts\nand a back\\slash");
    return prefs;
}

// What a key should hold after the command: absent (kind unset) or this kind and value text.
struct Expected {
    std::string key;
    std::optional<PrefKind> kind;
    // Compared with the text from entries(), not with what was typed: "1e-3" is expected back as
    // "0.001".
    std::string value;
};

// One command line and what it must lead to. The exit code is 0 for success, 1 for a request that
// is refused or fails, and 2 for bad usage. `after` names just the keys to look at; changes to
// other keys are not noticed.
struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string out;           // exact
    std::string errContains;   // empty: err must be empty
    std::vector<Expected> after;
};

// Each row gets its own sampleStore, so the order of rows does not matter and "Gold" is 250 at the
// start of each. Where a "set" on an existing key must be refused, `after` repeats the old value
// to show that nothing changed.
const Case kCases[] = {
    {{"list"}, 0,
     "Car Speed#3\tint\t2\nGold\tint\t250\nNote\ttext\ttwo\\tparts\\nand a back\\\\slash\n"
     "Player Name\ttext\tPlayer A\nSound\tfloat\t0.5\n",
     "", {}},
    {{"get", "Car Speed#3"}, 0, "2\n", "", {}},
    {{"get", "Sound"}, 0, "0.5\n", "", {}},
    {{"get", "Note"}, 0, "two\tparts\nand a back\\slash\n", "", {}},
    {{"get", "Diamonds"}, 1, "", "no key \"Diamonds\"", {}},

    // New keys take the narrowest kind the value reads as.
    {{"set", "Diamonds", "20"}, 0, "", "", {{"Diamonds", PrefKind::Int, "20"}}},
    {{"set", "Level", "-7"}, 0, "", "", {{"Level", PrefKind::Int, "-7"}}},
    {{"set", "Max", "2147483647"}, 0, "", "", {{"Max", PrefKind::Int, "2147483647"}}},
    {{"set", "Min", "-2147483648"}, 0, "", "", {{"Min", PrefKind::Int, "-2147483648"}}},
    // A whole number past the int range is refused rather than guessed to be a float.
    {{"set", "Past Max", "2147483648"}, 1, "", "does not fit a 32-bit int", {{"Past Max", std::nullopt, ""}}},
    {{"set", "Gold", "99999999999"}, 1, "", "is not a 32-bit int", {{"Gold", PrefKind::Int, "250"}}},
    {{"set", "--float", "Past Max", "2147483648"}, 0, "", "", {{"Past Max", PrefKind::Float, "2147483648"}}},
    {{"set", "Music", "0.1"}, 0, "", "", {{"Music", PrefKind::Float, "0.1"}}},
    {{"set", "Car SpeedI#2", "1e-3"}, 0, "", "", {{"Car SpeedI#2", PrefKind::Float, "0.001"}}},
    {{"set", "Daily Task", "2026/12/23/12/45/1"}, 0, "", "", {{"Daily Task", PrefKind::Text, "2026/12/23/12/45/1"}}},
    {{"set", "Nickname", "nan"}, 0, "", "", {{"Nickname", PrefKind::Text, "nan"}}},
    {{"set", "Word", "inf"}, 0, "", "", {{"Word", PrefKind::Text, "inf"}}},
    {{"set", "Huge", "1e999"}, 0, "", "", {{"Huge", PrefKind::Text, "1e999"}}},
    {{"set", "Spaced", " 5"}, 0, "", "", {{"Spaced", PrefKind::Text, " 5"}}},
    {{"set", "Empty", ""}, 0, "", "", {{"Empty", PrefKind::Text, ""}}},

    // Existing keys keep their kind.
    {{"set", "Gold", "300"}, 0, "", "", {{"Gold", PrefKind::Int, "300"}}},
    {{"set", "Gold", "3.5"}, 1, "", "not a 32-bit int", {{"Gold", PrefKind::Int, "250"}}},
    {{"set", "Gold", "lots"}, 1, "", "not a 32-bit int", {{"Gold", PrefKind::Int, "250"}}},
    {{"set", "Sound", "1"}, 0, "", "", {{"Sound", PrefKind::Float, "1"}}},
    {{"set", "Sound", "loud"}, 1, "", "not a float", {{"Sound", PrefKind::Float, "0.5"}}},
    {{"set", "Player Name", "42"}, 0, "", "", {{"Player Name", PrefKind::Text, "42"}}},

    // Forced kinds.
    {{"set", "--text", "Code", "007"}, 0, "", "", {{"Code", PrefKind::Text, "007"}}},
    {{"set", "--float", "Volume", "2"}, 0, "", "", {{"Volume", PrefKind::Float, "2"}}},
    {{"set", "--int", "Count", "2.5"}, 1, "", "not a 32-bit int", {{"Count", std::nullopt, ""}}},
    {{"set", "--float", "Gold", "2.5"}, 1, "", "holds int", {{"Gold", PrefKind::Int, "250"}}},
    {{"set", "--int", "Gold", "9"}, 0, "", "", {{"Gold", PrefKind::Int, "9"}}},
    {{"set", "--", "--odd key", "5"}, 0, "", "", {{"--odd key", PrefKind::Int, "5"}}},

    {{"delete", "Car Speed#3"}, 0, "", "", {{"Car Speed#3", std::nullopt, ""}, {"Gold", PrefKind::Int, "250"}}},
    {{"delete", "Diamonds"}, 1, "", "no key \"Diamonds\"", {}},

    // Bad usage.
    {{}, 2, "", "usage:", {}},
    {{"frobnicate"}, 2, "", "usage:", {}},
    {{"list", "extra"}, 2, "", "usage:", {}},
    {{"get"}, 2, "", "usage:", {}},
    {{"get", "Gold", "Sound"}, 2, "", "usage:", {}},
    {{"set", "Gold"}, 2, "", "usage:", {{"Gold", PrefKind::Int, "250"}}},
    {{"set", "--bogus", "Gold", "1"}, 2, "", "unknown option --bogus", {{"Gold", PrefKind::Int, "250"}}},
    {{"delete"}, 2, "", "usage:", {}},
};

// The brackets keep empty arguments and spaces visible in a failure message: setting "Spaced" to "
// 5" reads "prefs [set] [Spaced] [ 5]".
std::string describe(const std::vector<std::string>& args) {
    std::string text = "prefs";
    for (const auto& arg : args) text += " [" + arg + "]";
    return text;
}

}  // namespace

TEST(PrefsCommand, EachCaseGivesItsExitCodeOutputAndStore) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(describe(c.args));
        auto prefs = sampleStore();
        std::ostringstream out, err;
        EXPECT_EQ(platform::runPrefsCommand(*prefs, c.args, out, err), c.exitCode);
        EXPECT_EQ(out.str(), c.out);
        // An empty string is found in every text, so searching for it would prove nothing; an
        // empty errContains asks for silence instead.
        if (c.errContains.empty())
            EXPECT_EQ(err.str(), "");
        else
            EXPECT_NE(err.str().find(c.errContains), std::string::npos) << "err: " << err.str();
        for (const Expected& expected : c.after) {
            // An absent key must give an unset kind. This check is also the one that catches a
            // missing key, which the loop below would pass over.
            EXPECT_EQ(prefs->kindOf(expected.key), expected.kind) << expected.key;
            if (!expected.kind) continue;
            for (const PrefEntry& entry : prefs->entries())
                if (entry.key == expected.key) EXPECT_EQ(entry.value, expected.value) << expected.key;
        }
    }
}

TEST(PrefsCommand, HelpGoesToStandardOutput) {
    auto prefs = sampleStore();
    std::ostringstream out, err;
    // Help that was asked for is a success; in the table, an empty command line gets the usage
    // text on `err` with exit code 2.
    EXPECT_EQ(platform::runPrefsCommand(*prefs, {"help"}, out, err), 0);
    EXPECT_NE(out.str().find("usage:"), std::string::npos);
    EXPECT_EQ(err.str(), "");
}

// A float shown by list or get and typed back into set must be the very same float.
TEST(PrefsCommand, FloatTextReadsBackAsTheSameFloat) {
    // A fixed seed, so that a failure comes back on the next run.
    std::mt19937 random(12345);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random numbers, which reaches tiny, huge and negative floats
        // alike.
        uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Leaves out infinities and NaNs, about 1 pattern in 256 or some 78 of the 20000; "set"
        // takes "inf" and "nan" as text.
        if (!std::isfinite(value)) continue;
        std::string text = platform::formatPrefFloat(value);
        auto parsed = platform::parsePrefFloat(text);
        ASSERT_TRUE(parsed) << text;
        // Compares bytes, because == would take 0.0 and -0.0 as equal.
        ASSERT_EQ(std::memcmp(&*parsed, &value, sizeof value), 0) << text;
    }
}

namespace {

// Another program holding the store's write lock, or the whole store in exclusive mode.
class LockHolder {
public:
    // `sql` must leave a transaction open, as that is what holds the lock until the destructor
    // ends it. The check is an EXPECT because gtest's ASSERT macros return from the function,
    // which a constructor does not allow.
    LockHolder(const std::string& path, const char* sql) {
        sqlite3_open(path.c_str(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
    }
    ~LockHolder() {
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace

TEST(PrefsCommand, AWriteThatFailsExitsNonZeroWithTheReason) {
    prefs_test::ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    // Opened before the lock is taken, so that the open goes through and it is the write that
    // meets the lock.
    auto prefs = SqlitePrefs::open(path);
    prefs->setInt("Gold", 250);
    LockHolder writer(path, "BEGIN IMMEDIATE");
    for (std::vector<std::string> args : {std::vector<std::string>{"set", "Gold", "300"}, {"delete", "Gold"}}) {
        SCOPED_TRACE(args[0]);
        std::ostringstream out, err;
        EXPECT_EQ(platform::runPrefsCommand(*prefs, args, out, err), 1);
        EXPECT_NE(err.str().find("database is locked"), std::string::npos) << err.str();
    }
}

TEST(PrefsCommand, AStoreThatCannotBeWrittenIsReadButNotChanged) {
    prefs_test::ScratchDir dir;
    // This connection closes at the end of the statement; left open, it could keep the next line
    // from getting its exclusive lock.
    SqlitePrefs::open(dir.file("prefs.sqlite"))->setInt("Gold", 250);
    // With a write-ahead log, BEGIN EXCLUSIVE alone still lets others read; the exclusive locking
    // mode is what shuts them out.
    LockHolder exclusive(dir.file("prefs.sqlite"), "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE");
    // Runs the program as a separate process, so here opening the store happens under the lock
    // too, unlike in the test above.
    auto get = testing_support::runGridline("--data-dir " + dir.path() + " prefs get Gold");
    EXPECT_EQ(get.status, 0);
    EXPECT_NE(get.output.find("250"), std::string::npos) << get.output;
    auto set = testing_support::runGridline("--data-dir " + dir.path() + " prefs set Gold 300");
    EXPECT_EQ(set.status, 1);
    EXPECT_NE(set.output.find("cannot be written"), std::string::npos) << set.output;
}
