// The kill check at scale (tools/check.sh kill N): a child process writes ints, floats and
// texts and deletes keys, reporting each call through a pipe once it has returned, and is
// SIGKILLed at a random moment, N times over on the same store. After each kill the store
// must open without a warning, nothing may be moved aside, and every reported call must be
// in it; the one call in flight at the kill may be in or not.
//
//   prefs_kill_check ROUNDS [SEED]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/prefs/pref_text.h"
#include "platform/prefs/sqlite_prefs.h"

namespace {

using platform::PrefKind;
using platform::SqlitePrefs;
using State = std::map<std::string, std::string>;  // key -> "kind:value"

// Small, so that kills also land while the background checkpoint runs.
const SqlitePrefs::Options kOptions{platform::StoreSync::Normal, 16};
constexpr int kKeys = 60;

struct Op {
    std::string key;
    bool remove = false;
    std::string entry;  // "kind:value" written
};

// The i-th call of a round: keys keep one kind each (by their number), one call in eight
// is a delete.
Op opAt(uint64_t roundSeed, int64_t i) {
    std::mt19937_64 random(roundSeed * 1000003u + uint64_t(i));
    int k = int(random() % kKeys);
    Op op;
    op.key = (k % 3 == 0 ? "Gold#" : k % 3 == 1 ? "Car Speed#" : "Car Color#") + std::to_string(k);
    op.remove = random() % 8 == 0;
    uint64_t v = random();
    if (k % 3 == 0) op.entry = "int:" + std::to_string(int32_t(v));
    if (k % 3 == 1) op.entry = "float:" + platform::formatPrefFloat(float(int32_t(v % 2000000)) / 7.0f);
    if (k % 3 == 2) op.entry = "text:" + std::to_string(v % 1000) + "/0.5/0.25/1 " + std::string(v % 300, 'x');
    return op;
}

void applyOp(State& state, const Op& op) {
    if (op.remove) state.erase(op.key);
    else state[op.key] = op.entry;
}

void perform(SqlitePrefs& prefs, const Op& op) {
    if (op.remove) {
        prefs.deleteKey(op.key);
        return;
    }
    std::string value = op.entry.substr(op.entry.find(':') + 1);
    if (op.entry.starts_with("int:")) prefs.setInt(op.key, int32_t(std::stoll(value)));
    else if (op.entry.starts_with("float:")) prefs.setFloat(op.key, *platform::parsePrefFloat(value));
    else prefs.setString(op.key, value);
}

State read(const SqlitePrefs& prefs) {
    State state;
    for (const auto& entry : prefs.entries()) state[entry.key] = std::string(prefKindName(entry.kind)) + ":" + entry.value;
    return state;
}

[[noreturn]] void writeUntilKilled(const std::string& path, uint64_t roundSeed, int reportFd) {
    auto prefs = SqlitePrefs::open(path, kOptions);
    for (int64_t i = 0;; ++i) {
        perform(*prefs, opAt(roundSeed, i));
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: prefs_kill_check ROUNDS [SEED]\n");
        return 2;
    }
    int rounds = std::atoi(argv[1]);
    uint64_t seed = argc > 2 ? std::stoull(argv[2]) : std::random_device{}();
    std::string dir = (std::filesystem::temp_directory_path() / ("gridline-kill-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    std::string path = dir + "/prefs.sqlite";
    int complaints = 0;
    platform::log::setStderrLevel(platform::log::Level::Error);
    int sink = platform::log::addSink([&complaints](platform::log::Level level, std::string_view line) {
        if (level >= platform::log::Level::Warning) {
            ++complaints;
            std::fprintf(stderr, "log: %.*s\n", int(line.size()), line.data());
        }
    });

    std::mt19937_64 random(seed);
    State state;
    long long acknowledged = 0, lost = 0, unopenable = 0;
    auto started = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round) {
        uint64_t roundSeed = random();
        // From a kill before the store is even open to one after thousands of calls.
        auto delay = std::chrono::microseconds(random() % 4 == 0 ? random() % 2000 : random() % 60000);
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return 1;
        pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            writeUntilKilled(path, roundSeed, pipeFds[1]);
        }
        close(pipeFds[1]);
        std::this_thread::sleep_for(delay);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int64_t last = -1, index;
        while (read(pipeFds[0], &index, sizeof index) == sizeof index) last = index;
        close(pipeFds[0]);

        State expected = state;
        for (int64_t i = 0; i <= last; ++i) applyOp(expected, opAt(roundSeed, i));
        State inFlight = expected;
        applyOp(inFlight, opAt(roundSeed, last + 1));
        acknowledged += last + 1;

        int complaintsBefore = complaints;
        auto prefs = SqlitePrefs::open(path, kOptions);
        State found = read(*prefs);
        prefs.reset();
        if (complaints != complaintsBefore) ++unopenable;
        if (found != expected && found != inFlight) {
            long long missing = 0;
            for (const auto& [key, entry] : expected)
                if ((found.count(key) == 0 || found[key] != entry) && (inFlight.count(key) == 0 || inFlight[key] != found[key]))
                    ++missing;
            lost += std::max(missing, 1LL);
            std::fprintf(stderr, "round %d (seed %llu): the store differs from the %lld acknowledged calls\n", round,
                         (unsigned long long)seed, (long long)last + 1);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                std::fprintf(stderr, "round %d: the store was moved aside\n", round);
                ++unopenable;
            }
        state = found;
    }
    platform::log::removeSink(sink);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("kills %d, acknowledged calls %lld, lost %lld, opens with a complaint %lld, seed %llu, %.1f s\n", rounds,
                acknowledged, lost, unopenable, (unsigned long long)seed, seconds);
    std::filesystem::remove_all(dir);
    return lost == 0 && unopenable == 0 ? 0 : 1;
}
