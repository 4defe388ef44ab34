#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 context. Real mouse, touch and
// keyboard events become the same Input events headless runs inject.
#include <memory>
#include <string>

#include "platform/input.h"
#include "platform/math.h"

namespace platform {

class Window {
public:
    // Nothing, with a log line, when no display or no OpenGL 3.3 is available.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves pending events into `input`; false once the player has closed the window.
    bool pumpEvents(Input& input);
    void present();
    // Drawable size in pixels.
    Vec2 size() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
