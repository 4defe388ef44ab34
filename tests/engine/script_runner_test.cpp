// The script runner refuses what it cannot do in a sensible time or cannot read: each
// refusal fails the line it is on, with a message that says what was wrong.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>

#include "gridline_process.h"
#include "headless_game.h"
#include "platform/prefs/data_dir.h"

namespace {

// Leaves the game unbooted: these tests need only the runner, the clock and the preferences, not a
// loaded scene.
testing_support::HeadlessOptions quietGame() {
    testing_support::HeadlessOptions options;
    options.boot = false;
    return options;
}

// A script line that must be refused, and a part of the message its failure must contain.
struct BadLine {
    const char* line;
    const char* message;
};

TEST(ScriptRunner, NumbersBeyondTheirBoundsAndExtraArgumentsFailTheirLine) {
    const BadLine cases[] = {
        {"wait 1e9", "wait's seconds must be from 0 to 3600, not 1e9"},
        {"wait -1", "wait's seconds must be from 0 to 3600"},
        {"frames 1e9", "frames' count must be from 0 to 216000"},
        {"frames 1e12", "frames' count must be from 0 to 216000"},
        {"frames 2.5", "frames needs a whole count, not 2.5"},
        {"frames nan", "frames' count must be a number, not 'nan'"},
        {"wait-scene X 1e12", "wait-scene's seconds must be from 0 to 3600"},
        {"clock +1e15", "outside the years 1970 to 9999"},
        {"clock +1e300", "outside the years 1970 to 9999"},
        {"clock -1e300", "outside the years 1970 to 9999"},
        {"clock 1e300", "outside the years 1970 to 9999"},
        {"tilt 1e300", "tilt must be from -1 to 1"},
        {"drag 1e300 0", "drag's pixels must be from -10000 to 10000"},
        {"wait 1 2", "'wait' takes no argument '2'"},
        {"frames 1 extra", "'frames' takes no argument 'extra'"},
        {"key Escape Enter", "'key' takes no argument 'Enter'"},
        {"clock +60 +60", "'clock' takes no argument '+60'"},
    };
    testing_support::HeadlessGame game(quietGame());
    // Taken before the loop so that the check after it covers all the refused clock lines
    // together.
    double clockBefore = game.clock().nowLocalSeconds();
    for (const BadLine& bad : cases) {
        SCOPED_TRACE(bad.line);
        auto failure = game.script().runText(std::string("frames 1\n") + bad.line + "\nframes 1\n");
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->line, 2);
        EXPECT_NE(failure->message.find(bad.message), std::string::npos) << failure->message;
    }
    EXPECT_EQ(game.clock().nowLocalSeconds(), clockBefore) << "a refused clock line leaves the clock alone";
    // Values at or inside the bounds, such as tilt -1 at its very edge, must pass.
    auto good = game.script().runText("wait 0.5\nframes 3\nclock +3600\nclock -60\ntilt -1\ndrag 100 -50\n");
    // The message is streamed only when the check fails, which is just when there is a failure to
    // read it from.
    EXPECT_FALSE(good.has_value()) << good->message;
    // 3600 - 60 = 3540. The comparison is exact, so the wait and the frames must not move this
    // clock.
    EXPECT_EQ(game.clock().nowLocalSeconds(), clockBefore + 3540) << "numbers within bounds still work";
}

TEST(ScriptRunner, AByteOrderMarkIsSkippedAndANulByteFailsItsLine) {
    testing_support::HeadlessGame game(quietGame());
    // The literal is split because a hex escape takes in every hex digit after it, and the "f" of
    // "frames" is one.
    EXPECT_FALSE(game.script().runText("\xEF\xBB\xBF" "frames 1\nframes 1\n").has_value());
    // The explicit length is needed: without it the string would end at the NUL, and the runner
    // would never see that byte.
    auto failure = game.script().runText(std::string("frames 1\nframes\0 1\n", 20));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->line, 2);
    EXPECT_NE(failure->message.find("NUL byte"), std::string::npos) << failure->message;
}

// Runs the real program as a separate process, since the exit status and the printed output are
// what is checked.
TEST(ScriptRunner, ADirectoryOrAMissingFileIsNoScript) {
    std::string dir = testing_support::makeTempDir("gridline-script");
    // The directory exists but holds no script text, while the other path does not exist at all;
    // both must end with status 1 and name the path.
    for (const std::string& path : {dir, dir + "/missing.txt"}) {
        SCOPED_TRACE(path);
        auto run = testing_support::runGridline("--headless --data-dir " + dir + "/data --script " + path);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(path), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("script passed"), std::string::npos) << run.output;
    }
    std::filesystem::remove_all(dir);
}

// Both amounts lie beyond the range of a 32-bit int. The refusal is tried first with no key stored
// and then over an existing value.
TEST(ScriptRunner, SetPrefRefusesAValueTheKeysKindCannotHold) {
    testing_support::HeadlessGame game(quietGame());
    for (const char* line : {"set-pref Gold 99999999999", "set-pref Diamonds -99999999999"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(game.script().runText(line).has_value());
    }
    // A refused line must not leave behind a key of another kind.
    EXPECT_FALSE(game.prefs().hasKey("Gold")) << "no float key where the game keeps an int";
    game.prefs().setInt("Gold", 250);
    EXPECT_TRUE(game.script().runText("set-pref Gold 99999999999").has_value());
    // The earlier value must survive in both kind and amount.
    EXPECT_EQ(game.prefs().kindOf("Gold"), platform::PrefKind::Int);
    EXPECT_EQ(game.prefs().getInt("Gold", 0), 250);
}

// Makes the write fail by holding the database's write lock from a second connection.
TEST(ScriptRunner, SetPrefFailsItsLineWhenTheWriteFails) {
    testing_support::HeadlessGame game(quietGame());
    game.prefs().setInt("Gold", 250);
    sqlite3* holder = nullptr;
    sqlite3_open(platform::prefsPath(game.dataDir()).c_str(), &holder);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, rather than at the first write, so the
    // game's own write finds it taken.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto failure = game.script().runText("set-pref Gold 300\n");
    // The lock is released and the connection closed before the checks, because a failing ASSERT
    // returns from the test at once.
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->line, 1);
    EXPECT_NE(failure->message.find("database is locked"), std::string::npos) << failure->message;
    // Reading after the failure must give the stored 250, not the 300 that never reached the
    // database.
    EXPECT_EQ(game.prefs().getInt("Gold", 0), 250);
}

}  // namespace
