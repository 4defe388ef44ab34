// A write that has returned survives the game being killed at any moment: a child
// process writes and reports each returned write through a pipe until it is SIGKILLed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/prefs/sqlite_prefs.h"
#include "prefs_fixture.h"

using platform::SqlitePrefs;
using platform::log::Level;
using prefs_test::LogCapture;
using prefs_test::ScratchDir;

namespace {

// Small, so that kills also land while the background checkpoint runs.
const SqlitePrefs::Options kChildOptions{platform::StoreSync::Normal, 32};

std::string roundKey(int round, int32_t i) { return "Round" + std::to_string(round) + " Key#" + std::to_string(i); }
int32_t counterValue(int round, int32_t i) { return round * 1'000'000 + i; }

[[noreturn]] void writeUntilKilled(const std::string& path, int round, int reportFd) {
    auto prefs = SqlitePrefs::open(path, kChildOptions);
    for (int32_t i = 0;; ++i) {
        prefs->setInt(roundKey(round, i), i);
        prefs->setInt("Counter", counterValue(round, i));
        // Reported only once both writes have returned.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

// Reads reports until `enough` have come (or the child stopped), kills the child, then
// drains what it had reported before dying. Returns the last reported index, or -1.
int32_t killAfter(pid_t child, int reportFd, int32_t enough, std::chrono::microseconds extraDelay) {
    int32_t last = -1;
    int32_t index;
    while (last < enough && read(reportFd, &index, sizeof index) == sizeof index) last = index;
    std::this_thread::sleep_for(extraDelay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";
    while (read(reportFd, &index, sizeof index) == sizeof index) last = index;
    return last;
}

}  // namespace

TEST(PrefsCrash, EveryReturnedWriteSurvivesSigkill) {
    ScratchDir dir;
    std::string path = dir.file("prefs.sqlite");
    unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<int32_t> lastReported;

    constexpr int kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeUntilKilled(path, round, pipeFds[1]);
        }
        close(pipeFds[1]);
        int32_t enough = std::uniform_int_distribution<int32_t>(50, 2500)(random);
        auto extraDelay = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random));
        int32_t last = killAfter(child, pipeFds[0], enough, extraDelay);
        close(pipeFds[0]);
        ASSERT_GE(last, 0) << "the writer reported nothing";
        lastReported.push_back(last);

        LogCapture log;
        auto prefs = SqlitePrefs::open(path);
        ASSERT_FALSE(prefs->inMemory());
        EXPECT_EQ(log.countAtLeast(Level::Warning), 0u) << "a killed writer must not look like damage";
        for (int earlier = 0; earlier <= round; ++earlier)
            for (int32_t i = 0; i <= lastReported[earlier]; ++i)
                ASSERT_EQ(prefs->getInt(roundKey(earlier, i), -1), i) << roundKey(earlier, i) << " was lost";
        int32_t counter = prefs->getInt("Counter", -1);
        EXPECT_GE(counter, counterValue(round, last));
        EXPECT_LE(counter, counterValue(round, last + 1));
    }
    for (const std::string& name : dir.names()) EXPECT_EQ(name.find("corrupt"), std::string::npos) << name;
}
