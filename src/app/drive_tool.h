#pragma once
// gridline --headless --drive CAR [--seconds N]: a car round the test loop under the scripted
// driver, one CSV line per simulated second: t,speed_kmh,gear,rpm,drifting
// (gear counts from 1, -1 in reverse; drifting is 1 while the rear right tyre slides).
// Without --headless the drive is shown in a window, from the chase camera, in real time.
// With --track LEVEL (1-8, demo) the car drives that level's track from its grid instead, and
// the lines end with the metres driven along the track and the distance off the racing line.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace app {

struct DriveToolOptions {
    std::string car;                        // 0-16, a race car's name, "default" or a template path
    double seconds = 60.0;
    std::optional<std::string> dataDir;     // a fresh temporary one when empty
    std::optional<std::string> assetsDir;
    uint64_t seed = 1;
    bool window = false;                    // show the drive instead of printing it
    std::optional<std::string> screenshot;  // with a window: save the last frame, then stop
    std::optional<std::string> track;       // a level's track instead of the test loop
    bool poseHash = false;                  // print the hash of the car's pose each second (pose_hash.h)
    std::optional<std::string> frameLog;    // with a window: a line per frame shown (frame_log.h)
};

int runDriveTool(const DriveToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
