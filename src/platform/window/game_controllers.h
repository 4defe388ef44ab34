#pragma once
// Game controllers: which pads SDL knows how to read. SDL's own list of controller layouts
// is used unless a "gamecontrollerdb.txt" (SDL's mapping format, one controller a line) is
// found: the player's data directory first, then the game's assets.
#include <optional>
#include <string>
#include <vector>

#include "platform/input/axis_keys.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class Input;

// The names game code reads for a game controller's buttons (the menus' and the race's);
// empty for buttons nothing uses.
std::string controllerButtonKey(int sdlButton);
// A stick's position (SDL's -32768..32767) as -1..1, with a small dead zone around the middle.
float controllerStickValue(int sdlValue);

// The pads that are plugged in, opened as they come and closed as they go (each logged by
// name; a joystick SDL has no mapping for is logged with what to do). Their buttons and
// axes become Input keys and the tilt axis: the d-pad the arrows, A "Return", B "Escape",
// the others "Gamepad X" and so on; the left stick steers "Horizontal" and, with the
// triggers, presses keys past a clear threshold (axis_keys.h).
class GameControllers {
public:
    GameControllers() = default;
    ~GameControllers() { closeAll(); }
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // Takes the controller events among SDL's; false for any other event.
    bool handle(const SDL_Event& event, Input& input);
    void closeAll();
    size_t connected() const { return open_.size(); }

private:
    std::vector<_SDL_GameController*> open_;
    AxisKeys axisKeys_;
};

// The first of `candidates` that is a readable file, if any.
std::optional<std::string> findControllerDatabase(const std::vector<std::string>& candidates);

// Adds the mappings of the first database found to SDL's (the game-controller subsystem must
// be on) and logs what was used; the number of mappings added (0 with SDL's built-in list or
// a file SDL could not read, which is logged).
int loadControllerDatabase(const std::vector<std::string>& candidates);

}  // namespace platform
