#pragma once
// The engine's clocks. Game time is scaled by timeScale (0 stops it); real time is not.
#include <cstdint>

namespace platform {

struct Time {
    double timeScale = 1.0;
    double deltaTime = 0;          // game seconds of this frame (scaled)
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double fixedDeltaTime = 0.01;  // game seconds of one fixed step
    double time = 0;               // game seconds since launch
    double fixedTime = 0;          // game seconds at the current fixed step
    double sceneStartTime = 0;     // game time when the current scene loaded
    double realtimeSinceStartup = 0;
    double maximumDeltaTime = 0.1; // at most this much game time is simulated per frame
    int64_t frameCount = 0;
    bool inFixedStep = false;
    bool inFrame = false;  // a frame of the main loop is running

    double timeSinceSceneLoad() const { return time - sceneStartTime; }
    // Inside a fixed step, deltaTime reads as the fixed step, as components expect.
    double stepDelta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace platform
