// The chase view of a fast drive in a window moves on in every frame, also in the frames that
// have no physics step of their own (the step is longer than a 60th of a second).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "headless_game.h"
#include "window_shot.h"

namespace {

struct Frame {
    double time = 0;
    long steps = 0;
    double x = 0, y = 0, z = 0;   // where the view was seen from
};

std::vector<Frame> readFrameLog(const std::string& file) {
    std::vector<Frame> frames;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        long number = 0;
        Frame f;
        if (fields >> number >> f.time >> f.steps >> f.x >> f.y >> f.z) frames.push_back(f);
    }
    return frames;
}

TEST(SmoothMotion, TheChaseViewMovesOnInEveryFrameOfAFastDrive) {
    if (!testing_support::canOpenWindows()) GTEST_SKIP() << "xvfb-run is not installed";
    // A screenshot run steps frames of exactly 1/60 s of game time, as a 60 Hz screen would.
    auto dir = testing_support::makeTempDir("gridline-smooth");
    auto shot = testing_support::windowShot(dir, "--drive 0 --seconds 4 --frame-log " + dir + "/frames.csv");
    ASSERT_TRUE(shot.has_value()) << "see " << dir << "/out.txt";
    const std::vector<Frame> frames = readFrameLog(dir + "/frames.csv");
    ASSERT_GT(frames.size(), 200u) << "a line per frame";

    // From 2 s on the car is fast: every frame's view travels about as far as the others'.
    std::vector<double> travel;
    std::vector<long> stepsInFrame;
    for (size_t i = 1; i < frames.size(); ++i) {
        if (frames[i].time < 2.0) continue;
        travel.push_back(std::hypot(frames[i].x - frames[i - 1].x, frames[i].y - frames[i - 1].y, frames[i].z - frames[i - 1].z));
        stepsInFrame.push_back(frames[i].steps - frames[i - 1].steps);
    }
    ASSERT_GT(travel.size(), 60u);
    EXPECT_NE(std::count(stepsInFrame.begin(), stepsInFrame.end(), 0L), 0)
        << "the game's physics step is longer than a frame, so some frames have no step of their own";
    std::vector<double> sorted = travel;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    ASSERT_GT(median, 0.1) << "m per frame: the car is going";
    for (size_t i = 0; i < travel.size(); ++i)
        EXPECT_GT(travel[i], 0.6 * median) << "frame " << i << " (" << stepsInFrame[i] << " physics steps) of the fast part "
                                           << "barely moved: the player sees a stop";
    std::system(("rm -rf '" + dir + "'").c_str());
}

}  // namespace
