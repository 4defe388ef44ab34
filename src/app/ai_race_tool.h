#pragma once
// gridline --headless --ai-race LEVEL [--cars N] [--laps N] [--seed N] [--car CAR] [--seconds LIMIT]:
// N computer cars (1-4) race on a level; one line per lap as it is completed
// ("lap: car C (NAME) lap L 93.41 s"), the finishing order, the simulated and the wall time
// and the real-time factor. Without --headless the race is shown in a window from a chase
// camera (Tab follows the next car); --seconds N --screenshot FILE.png saves the view after
// N seconds of race.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace app {

struct AiRaceToolOptions {
    std::string level;
    int cars = 4;
    int laps = 3;
    uint64_t seed = 1;
    std::string car = "0";                  // every car of the race: 0-16, a car's name or a template
    std::optional<double> seconds;          // the race's time limit (headless) or the time shown
    std::optional<std::string> dataDir;     // a fresh temporary one when empty
    std::optional<std::string> assetsDir;
    bool window = false;
    std::optional<std::string> screenshot;
    bool poseHash = false;                  // print the hash of every car's pose each second (pose_hash.h)
    std::optional<std::string> frameLog;    // with a window: a line per frame shown (frame_log.h)
};

int runAiRaceTool(const AiRaceToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
