// Times durable preference writes, one by one, at each synchronous level the store
// offers. Usage: prefs_write_bench [directory] [writes]
// The directory (default: a new one under $TMPDIR) should be on the disk the data
// directory lives on, since the figures are mostly the disk's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "platform/prefs/sqlite_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::SqlitePrefs;
using platform::StoreSync;

struct Figures {
    std::vector<double> micros;  // sorted
    double closeMicros = 0;
    int checkpoints = 0;
    double logMegabytes = 0;  // write-ahead log size after the last write

    double at(double fraction) const { return micros[std::min(micros.size() - 1, size_t(fraction * micros.size()))]; }
    double worst() const { return micros.back(); }
    size_t over(double limit) const {
        return size_t(micros.end() - std::upper_bound(micros.begin(), micros.end(), limit));
    }
};

double microsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// The kind of writes a race end or a garage visit makes: integers, floats and clock
// stamps over a couple of hundred keys, mostly overwrites.
void writeOne(SqlitePrefs& prefs, int i) {
    std::string index = std::to_string(i % 200);
    switch (i % 4) {
        case 0: prefs.setInt("Car Demage#" + index, i); break;
        case 1: prefs.setFloat("Car SpeedI#" + index, float(i) * 0.25f); break;
        case 2: prefs.setString("Repairing#" + index + "R", "2026/12/23/12/" + std::to_string(i % 60) + "/1"); break;
        case 3: prefs.setInt("Gold", 250 + i); break;
    }
}

// Back to back, or in bursts with a pause between them as a game makes them.
struct Pattern {
    const char* name;
    StoreSync sync;
    int burst;  // 0: no pauses
};
constexpr std::chrono::milliseconds kPause(2);

Figures run(const std::string& directory, const Pattern& pattern, int writes) {
    std::string path = (std::filesystem::path(directory) / "prefs.sqlite").string();
    Figures figures;
    figures.micros.reserve(size_t(writes));
    auto prefs = SqlitePrefs::open(path, {pattern.sync, SqlitePrefs::defaultOptions().checkpointAfterPages});
    if (prefs->inMemory()) {
        std::fprintf(stderr, "cannot create a store in %s\n", directory.c_str());
        std::exit(1);
    }
    for (int i = 0; i < writes; ++i) {
        if (pattern.burst > 0 && i % pattern.burst == 0) std::this_thread::sleep_for(kPause);
        auto start = Clock::now();
        writeOne(*prefs, i);
        figures.micros.push_back(microsSince(start));
    }
    figures.checkpoints = prefs->checkpointsDone();
    std::error_code ec;
    figures.logMegabytes = double(std::filesystem::file_size(path + "-wal", ec)) / (1024 * 1024);
    auto start = Clock::now();
    prefs.reset();
    figures.closeMicros = microsSince(start);
    std::sort(figures.micros.begin(), figures.micros.end());
    return figures;
}

std::string makeScratchDir(const char* parent) {
    std::string pattern = (std::filesystem::path(parent) / "gridline-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

}  // namespace

int main(int argc, char** argv) {
    std::string parent = argc > 1 ? argv[1] : std::filesystem::temp_directory_path().string();
    int writes = argc > 2 ? std::atoi(argv[2]) : 10000;
    platform::log::setStderrLevel(platform::log::Level::Warning);

    std::printf("%d durable writes per run, store under %s\n", writes, parent.c_str());
    std::printf("%-14s %10s %10s %10s %10s %10s %6s %6s %6s %8s %10s\n", "sync", "median", "p90", "p99", "p99.9",
                "worst", ">1ms", ">16ms", "ckpts", "log", "close");
    const Pattern patterns[] = {
        {"NORMAL", StoreSync::Normal, 0},
        {"FULL", StoreSync::Full, 0},
        {"NORMAL bursts", StoreSync::Normal, 25},
    };
    for (const Pattern& pattern : patterns) {
        std::string directory = makeScratchDir(parent.c_str());
        Figures f = run(directory, pattern, writes);
        std::filesystem::remove_all(directory);
        std::printf("%-14s %8.1fus %8.1fus %8.1fus %8.1fus %8.1fus %6zu %6zu %6d %6.1fMB %8.0fus\n",
                    pattern.name, f.at(0.5), f.at(0.9), f.at(0.99), f.at(0.999),
                    f.worst(), f.over(1000), f.over(16000), f.checkpoints, f.logMegabytes, f.closeMicros);
    }
    std::printf("bursts: %d writes, then a %lld ms pause. log: write-ahead log size after the last write.\n", 25,
                static_cast<long long>(kPause.count()));
    return 0;
}
