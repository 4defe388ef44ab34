#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 context. Real mouse, touch and
// keyboard events become the same Input events headless runs inject.
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/window/game_controllers.h"

namespace platform {

class Window {
public:
    // Nothing, with a log line, when no display or no OpenGL 3.3 is available. The first of
    // `controllerDatabases` that exists adds its controller mappings (game_controllers.h).
    static std::unique_ptr<Window> open(const std::string& title, int width, int height,
                                        const std::vector<std::string>& controllerDatabases = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves pending events into `input`; false once the player has closed the window.
    // A game controller's d-pad arrives as the arrow keys, A as "Return", B as "Escape"; its
    // left stick and triggers also as keys once pushed well over ("Gamepad Stick Left",
    // "Gamepad LT", see axis_keys.h). Controllers plugged in or out while the game runs are
    // opened and closed, and logged.
    bool pumpEvents(Input& input);
    // Typed text and input-method composition arrive only while this is on; `area` (screen
    // pixels, origin bottom-left) is where the field is, so the input method's window can
    // open beside it.
    void setTextInput(bool on, Vec2 areaMin = Vec2(0), Vec2 areaMax = Vec2(0));
    void present();
    // Full screen on the desktop's own resolution, or back to the resizable window.
    void setFullscreen(bool on);
    bool fullscreen() const;
    // Drawable size in pixels.
    Vec2 size() const;

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
