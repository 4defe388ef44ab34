#pragma once
// --frame-log FILE: one line per frame shown in a window, for finding hitches: the frame,
// game time, physics steps taken so far, and where the view was seen from (the last camera
// drawn, the one on top). A frame whose view stands where the one before stood is a frame
// the player sees as a stop.
#include <cstdio>
#include <string>

#include "platform/engine.h"
#include "platform/render/scene_renderer.h"

namespace app {

class FrameLog {
public:
    // Nothing is written when the file cannot be made (with a log line).
    explicit FrameLog(const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void write(platform::Engine& engine, const platform::render::SceneRenderer& renderer);

private:
    std::FILE* file_ = nullptr;
    long frames_ = 0;
};

}  // namespace app
