// The spread of the race cars on the real tracks: each car alone with its computer driver,
// three laps of a circuit (its best flying lap: the best of laps 2 and 3) or one run of a
// point-to-point track, printed as a table of cars by tracks. Under each track's column:
// the cars that were not quicker than the car before them in the garage's price order, and
// each class's mean lap against the class below it.
// Under each track also the smallest gap between neighbours in price order (within a class
// and across one), the figure a change to a car or to the physics erodes first.
// Usage: build/bench/ai_spread_bench [-j N] [--cars A,B,...] [--assets DIR] [--step S] [--raw] [LEVEL ...]
//   (default: every car, levels 1-8 and demo, one process; -j runs N races at once in
//   forked processes, each race still alone in its own process and the same to the digit;
//   --assets reads the game's data from DIR, a copy of assets/ with car data being tried;
//   --step runs the physics at S seconds a step instead of the settings' fixedTimeStep;
//   --raw prints only "LEVEL CAR LAP" lines, the lap to the millisecond, for scripts)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/ai_race.h"
#include "app/ai_race_entrant.h"
#include "headless_game.h"
#include "platform/log.h"
#include "vehicle/trelk_settings.h"

namespace {

std::string assetsDir;  // the game's own when empty
double physicsStep = 0.0;  // s; the engine's own when 0

constexpr int kCars = 17;
// The garage's classes by car index: D, C, B, A, S.
constexpr int kClassOf[kCars] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4};
constexpr const char* kClassName[] = {"D", "C", "B", "A", "S"};

// s of the best flying lap (or the run), 0 when the car did not finish.
double lapOf(const std::string& level, int car) {
    testing_support::HeadlessGame game({.boot = false, .seed = 1, .assetsDir = assetsDir});
    if (physicsStep > 0.0) vehicle::Trelk_Settings::Instance(game.engine()).fixedTimeStep = float(physicsStep);
    std::string error;
    auto race = app::AiRace::start(game.engine(), {.level = level, .cars = 1, .laps = 3, .seed = 1, .car = std::to_string(car)}, error);
    if (!race) {
        std::fprintf(stderr, "%s car %d: %s\n", level.c_str(), car, error.c_str());
        return 0.0;
    }
    race->run(1200.0 * 3);
    const auto& entrant = *race->cars().front().entrant;
    if (!entrant.finished()) return 0.0;
    const auto& laps = entrant.lapTimes();
    if (!race->closed() || laps.size() < 3) return laps.empty() ? 0.0 : laps.front();
    return std::min(laps[1], laps[2]);
}


// Every (level, car) race, at most `jobs` at once, each in a child process that writes its lap
// to a pipe.
void runAll(const std::vector<std::string>& levels, const std::vector<int>& cars, int jobs,
            std::vector<std::vector<double>>& laps) {
    struct Job {
        size_t level;
        int car;
        pid_t pid;
        int pipe;
    };
    std::vector<Job> running;
    auto reap = [&](Job job) {
        double lap = 0.0;
        if (read(job.pipe, &lap, sizeof lap) != sizeof lap) lap = 0.0;
        close(job.pipe);
        int status = 0;
        waitpid(job.pid, &status, 0);
        laps[job.level][size_t(job.car)] = lap;
    };
    for (size_t l = 0; l < levels.size(); ++l)
        for (int car : cars) {
            if (jobs <= 1) {
                laps[l][size_t(car)] = lapOf(levels[l], car);
                continue;
            }
            if (int(running.size()) >= jobs) {
                reap(running.front());
                running.erase(running.begin());
            }
            int fds[2];
            if (pipe(fds) != 0) {
                laps[l][size_t(car)] = lapOf(levels[l], car);
                continue;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                const double lap = lapOf(levels[l], car);
                if (write(fds[1], &lap, sizeof lap) != sizeof lap) _exit(1);
                _exit(0);
            }
            close(fds[1]);
            running.push_back({l, car, pid, fds[0]});
        }
    for (const Job& job : running) reap(job);
}

}  // namespace

int main(int argc, char** argv) {
    platform::log::setStderrLevel(platform::log::Level::Error);
    std::vector<std::string> levels;
    std::vector<int> cars;
    int jobs = 1;
    bool raw = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-j" && i + 1 < argc) {
            jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--step" && i + 1 < argc) {
            physicsStep = std::atof(argv[++i]);
        } else if (arg == "--raw") {
            raw = true;
        } else if (arg == "--assets" && i + 1 < argc) {
            assetsDir = argv[++i];
        } else if (arg == "--cars" && i + 1 < argc) {
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                if (const int car = std::atoi(item.c_str()); car >= 0 && car < kCars) cars.push_back(car);
        } else {
            levels.push_back(arg);
        }
    }
    if (levels.empty()) levels = {"1", "2", "3", "4", "5", "6", "7", "8", "demo"};
    if (cars.empty())
        for (int car = 0; car < kCars; ++car) cars.push_back(car);

    std::vector<std::vector<double>> laps(levels.size(), std::vector<double>(kCars, 0.0));
    runAll(levels, cars, jobs, laps);
    if (raw) {
        for (size_t l = 0; l < levels.size(); ++l)
            for (int car : cars) std::printf("%s %d %.3f\n", levels[l].c_str(), car, laps[l][size_t(car)]);
        return 0;
    }

    std::printf("best flying lap, s (one run point to point; DNF: did not finish)\n| car | class |");
    for (const auto& level : levels) std::printf(" %s |", level.c_str());
    std::printf("\n|---|---|");
    for (size_t l = 0; l < levels.size(); ++l) std::printf("---|");
    std::printf("\n");
    for (int car : cars) {
        std::printf("| %d | %s |", car, kClassName[kClassOf[car]]);
        for (size_t l = 0; l < levels.size(); ++l) {
            const double lap = laps[l][size_t(car)];
            if (lap > 0.0) std::printf(" %.1f |", lap);
            else std::printf(" DNF |");
        }
        std::printf("\n");
    }
    for (size_t l = 0; l < levels.size(); ++l) {
        std::printf("\ntrack %s: out of price order:", levels[l].c_str());
        int outOfOrder = 0;
        for (size_t i = 0; i < cars.size(); ++i) {
            const double lap = laps[l][size_t(cars[i])], before = i > 0 ? laps[l][size_t(cars[i - 1])] : 0.0;
            if (lap <= 0.0 || (before > 0.0 && lap >= before)) std::printf(" %d", cars[i]), ++outOfOrder;
        }
        if (outOfOrder == 0) std::printf(" none");
        std::printf("; class means:");
        double previous = 0.0;
        for (int c = 0; c < 5; ++c) {
            double sum = 0.0;
            int n = 0;
            for (int car = 0; car < kCars; ++car)
                if (kClassOf[car] == c && laps[l][size_t(car)] > 0.0) sum += laps[l][size_t(car)], ++n;
            if (n == 0) {
                std::printf(" %s -", kClassName[c]);
                continue;
            }
            const double mean = sum / n;
            if (previous > 0.0) std::printf(" %s %.1f (%+.1f %%)", kClassName[c], mean, 100.0 * (mean / previous - 1.0));
            else std::printf(" %s %.1f", kClassName[c], mean);
            previous = mean;
        }
        // The smallest gap between neighbours (the dearer car's lap against the cheaper's),
        // within a class and from one class to the next.
        for (const bool sameClass : {true, false}) {
            double smallest = 1e9;
            int at = -1;
            for (size_t i = 1; i < cars.size(); ++i) {
                const double lap = laps[l][size_t(cars[i])], before = laps[l][size_t(cars[i - 1])];
                if (lap <= 0.0 || before <= 0.0 || (kClassOf[cars[i]] == kClassOf[cars[i - 1]]) != sameClass) continue;
                if (const double gap = 100.0 * (1.0 - lap / before); gap < smallest) smallest = gap, at = cars[i];
            }
            if (at >= 0) std::printf("; smallest gap %s: %.2f %% (car %d)", sameClass ? "in a class" : "across", smallest, at);
        }
    }
    std::printf("\n");
    return 0;
}
