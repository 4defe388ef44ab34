#pragma once
// Screenshots of the game in a real window under a virtual display (xvfb-run), for tests
// that check what must be visible by its pixels.
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Share of pixels in the rectangle (fractions of the picture, top-left origin) that pass.
    template <class Test>
    double share(double x0, double y0, double x1, double y1, Test test) const {
        int hits = 0, all = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y)
            for (int x = int(x0 * width); x < int(x1 * width); ++x, ++all) {
                const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
                if (test(p[0], p[1], p[2])) ++hits;
            }
        return all ? double(hits) / all : 0;
    }
};

// A PNG file as a picture; nothing when it cannot be read.
std::optional<Picture> loadPicture(const std::string& pngFile);

// Whether this machine can open a window under a virtual display.
bool canOpenWindows();
// Whether it can also play a window with a keyboard and a mouse (xdotool).
bool canDriveWindows();

// Plays the game under a virtual display with tests/window/DRIVER (an xdotool script given
// the game and `dir`, the game's data directory). Nothing when it passed; else what the
// script printed.
std::optional<std::string> playWindow(const std::string& driver, const std::string& dir);

// Runs `gridline ARGUMENTS --screenshot FILE` at 1280x720 with its data in `dir` and loads the
// picture; nothing when the run failed or wrote none (the run's output is in dir/out.txt).
std::optional<Picture> windowShot(const std::string& dir, const std::string& arguments);
// The same after a script (the script's text is written to dir/script.txt).
std::optional<Picture> windowShotAfterScript(const std::string& dir, const std::string& script);

}  // namespace testing_support
