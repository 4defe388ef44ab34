/*
 * Opens the SDL window and its OpenGL context, then turns SDL's event queue into calls on `Input`.
 * Positions live in two systems: SDL's window units with the origin at the top left, and drawable
 * pixels with the origin at the bottom left. `pumpEvents` converts from the first to the second
 * and `setTextInput` goes back the other way. The `textInput` flag that `setTextInput` keeps also
 * decides in `pumpEvents` whether a held key counts again.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "platform/log.h"
#include "platform/window/game_controllers.h"

namespace platform {

// Keeps the SDL handles out of window.h, so code that includes the header does not need SDL's own.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Mirrors SDL's text input state; false at first because `open` stops the text input SDL
    // starts with.
    bool textInput = false;
    GameControllers controllers;
};

namespace {

// Key names as game code reads them: "Escape", "Left", "Return", "Space", letters in lower case.
std::string keyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return "Escape";
        case SDLK_AC_BACK: return "Escape";  // a phone's back key
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_SPACE: return "Space";
        case SDLK_RETURN: return "Return";
        case SDLK_KP_ENTER: return "Keypad Enter";
        // Left and right share one name, so game code cannot tell them apart.
        case SDLK_LSHIFT: case SDLK_RSHIFT: return "Shift";
        case SDLK_LCTRL: case SDLK_RCTRL: return "Ctrl";
        case SDLK_BACKSPACE: return "Backspace";
        case SDLK_DELETE: return "Delete";
        case SDLK_HOME: return "Home";
        case SDLK_END: return "End";
        case SDLK_TAB: return "Tab";
        default: break;
    }
    // Other keys keep SDL's name, and only one-byte names are lowered: "A" becomes "a", "F1"
    // stays. The cast matters because `tolower` is undefined for negative values.
    std::string name = SDL_GetKeyName(key);
    if (name.size() == 1) name[0] = char(std::tolower((unsigned char)name[0]));
    return name;
}

// Keys that repeat while held when a field is being edited.
bool repeatsWhileEditing(const std::string& key) {
    return key == "Backspace" || key == "Delete" || key == "Left" || key == "Right";
}

}  // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height,
                                     const std::vector<std::string>& controllerDatabases) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error(std::string("window: no display (") + SDL_GetError() + ")");
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The constructor is private, so `make_unique` cannot be used here.
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    w->impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl_->window) {
        log::error(std::string("window: cannot open (") + SDL_GetError() + ")");
        SDL_Quit();
        return nullptr;
    }
    w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->context) {
        log::error(std::string("window: no OpenGL 3.3 context (") + SDL_GetError() + ")");
        SDL_DestroyWindow(w->impl_->window);
        SDL_Quit();
        return nullptr;
    }
    // Makes `present` wait for the display's refresh; the result is not checked, so a driver that
    // refuses does not stop the game.
    SDL_GL_SetSwapInterval(1);
    // SDL starts with text input on; it is turned on while a field is being edited.
    SDL_StopTextInput();
    // Started apart from the video subsystem so that a failure here costs only the controllers,
    // not the window.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::warning(std::string("window: no game controllers (") + SDL_GetError() + ")");
    else
        loadControllerDatabase(controllerDatabases);
    // `glGetString` needs a current context; `SDL_GL_CreateContext` has made the new one current.
    log::info(std::string("window: OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return w;
}

// The pads are closed by hand because `impl_` is destroyed only after this body, when `SDL_Quit`
// has already run. The context goes before its window.
Window::~Window() {
    if (!impl_) return;
    impl_->controllers.closeAll();
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_Quit();
}

// On a high-DPI display this can exceed the window's size: a 1280x720 window may have 2560x1440
// pixels.
Vec2 Window::size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return Vec2(float(w), float(h));
}

// Empties the whole queue; a quit event only changes the result, and events behind it are still
// delivered. Sizes are read once, before the loop.
bool Window::pumpEvents(Input& input) {
    bool open = true;
    Vec2 screen = size();
    int windowW = 0, windowH = 0;
    SDL_GetWindowSize(impl_->window, &windowW, &windowH);
    // Window coordinates (top-left origin) to drawable pixels with the origin bottom-left.
    auto toScreen = [&](float x, float y) {
        // With a 1280x720 window and 2560x1440 pixels both scales are 2, so (100, 50) becomes
        // (200, 1340). A zero window size falls back to a scale of 1.
        float sx = windowW > 0 ? screen.x / float(windowW) : 1, sy = windowH > 0 ? screen.y / float(windowH) : 1;
        return Vec2(x * sx, screen.y - y * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN: {
                auto name = keyName(e.key.keysym.sym);
                // Repeats are dropped outside text editing, so holding a key counts as one press.
                if (!e.key.repeat) {
                    input.keyDown(name);
                } else if (impl_->textInput && repeatsWhileEditing(name)) {
                    // A held Backspace keeps deleting: each repeat is a fresh press.
                    input.keyUp(name);
                    input.keyDown(name);
                }
                break;
            }
            case SDL_TEXTINPUT: input.text(e.text.text); break;
            case SDL_TEXTEDITING: input.composition(e.edit.text); break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_JOYDEVICEADDED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
            case SDL_CONTROLLERAXISMOTION: impl_->controllers.handle(e, input); break;
            case SDL_KEYUP: input.keyUp(keyName(e.key.keysym.sym)); break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL also makes mouse events out of touches; without this test a finger would
                // arrive twice, as pointer 0 and as its own pointer.
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    input.pointer(PointerPhase::Down, toScreen(float(e.button.x), float(e.button.y)), 0);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID)
                    input.pointer(PointerPhase::Up, toScreen(float(e.button.x), float(e.button.y)), 0);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    input.pointer(PointerPhase::Move, toScreen(float(e.motion.x), float(e.motion.y)), 0);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Move;
                // Finger positions are already fractions of the window, so they scale straight to
                // pixels: (0.25, 0.25) on 2560x1440 gives (640, 1080).
                Vec2 at(e.tfinger.x * screen.x, (1 - e.tfinger.y) * screen.y);
                // Pointer 0 is the mouse, so fingers start at 1: id 0 becomes 1 and id 1234
                // becomes 235.
                input.pointer(phase, at, 1 + int(e.tfinger.fingerId % 1000));
                break;
            }
            default: break;
        }
    }
    return open;
}

// May be called repeatedly while a field is edited: the rectangle is updated at each call with
// `on`, but SDL's text input is switched only on a change.
void Window::setTextInput(bool on, Vec2 areaMin, Vec2 areaMax) {
    if (on) {
        int windowW = 0, windowH = 0;
        SDL_GetWindowSize(impl_->window, &windowW, &windowH);
        Vec2 screen = size();
        float sx = screen.x > 0 ? float(windowW) / screen.x : 1, sy = screen.y > 0 ? float(windowH) / screen.y : 1;
        // The rectangle's top comes from `areaMax.y` because y is flipped. At half scale and a
        // height of 1440, (200, 100) to (600, 160) becomes x 100, y 640, 200 wide, 30 high.
        SDL_Rect area{int(areaMin.x * sx), int((screen.y - areaMax.y) * sy), int((areaMax.x - areaMin.x) * sx),
                      int((areaMax.y - areaMin.y) * sy)};
        SDL_SetTextInputRect(&area);
    }
    if (on == impl_->textInput) return;
    impl_->textInput = on;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void Window::present() { SDL_GL_SwapWindow(impl_->window); }

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // A flag of 0 returns to the window. After a failure `fullscreen` still tells the real state,
    // as it asks SDL.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warning(std::string("window: cannot switch full screen (") + SDL_GetError() + ")");
}

// The desktop flag includes SDL's plain full-screen bit, so either kind of full screen counts.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

}  // namespace platform
