/*
 * Translates SDL game controller events into the key names and axis values that `Input` takes, so
 * that a controller acts like a keyboard plus a tilt axis. `handle` opens controllers as they are
 * plugged in, keeps their handles in `open_` and closes them on removal; `closeAll` closes those
 * still open. The database functions at the end find a mapping file and add it to SDL's own
 * mappings.
 */
#include "platform/window/game_controllers.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/input.h"
#include "platform/log.h"

namespace platform {

std::string controllerButtonKey(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "Up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "Down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "Left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "Right";
        case SDL_CONTROLLER_BUTTON_A: return "Return";
        case SDL_CONTROLLER_BUTTON_B: return "Escape";
        // The race's controls (docs/race-car.md).
        case SDL_CONTROLLER_BUTTON_X: return "Gamepad X";
        case SDL_CONTROLLER_BUTTON_Y: return "Gamepad Y";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "Gamepad LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "Gamepad RB";
        case SDL_CONTROLLER_BUTTON_BACK: return "Gamepad Back";
        case SDL_CONTROLLER_BUTTON_START: return "Gamepad Start";
        // An empty name means the button has no key; `handle` then swallows the event.
        default: return "";
    }
}

float controllerStickValue(int raw) {
    constexpr float kDeadZone = 0.15f;
    // SDL's axis values run from -32768 to 32767, so the lowest one would come out slightly below
    // -1 without the clamp.
    const float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    if (std::abs(v) < kDeadZone) return 0.0f;
    // Rescales what lies outside the dead zone to the full range, so the value grows from 0 at its
    // edge instead of jumping to 0.15. Half deflection gives (0.5 - 0.15) / 0.85, about 0.41; full
    // deflection still gives 1.
    return (v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone);
}

bool GameControllers::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event `which` is a device index, good for opening the controller; in a
            // removed event it is an instance id. That is why removal compares ids from the open
            // handles.
            if (auto* controller = SDL_GameControllerOpen(e.cdevice.which)) {
                open_.push_back(controller);
                log::info(std::string("window: game controller connected: ") + (SDL_GameControllerName(controller) ?: "?"));
            } else {
                log::warning(std::string("window: a game controller could not be opened (") + SDL_GetError() + ")");
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            std::erase_if(open_, [&](SDL_GameController* c) {
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != e.cdevice.which) return false;
                log::info(std::string("window: game controller disconnected: ") + (SDL_GameControllerName(c) ?: "?"));
                // Closed inside the predicate, while the handle is still at hand; returning true
                // then drops the pointer from `open_`.
                SDL_GameControllerClose(c);
                return true;
            });
            return true;
        case SDL_JOYDEVICEADDED:
            // Controllers SDL has a mapping for arrive as SDL_CONTROLLERDEVICEADDED as well.
            if (!SDL_IsGameController(e.jdevice.which))
                log::warning(std::string("window: joystick \"") + (SDL_JoystickNameForIndex(e.jdevice.which) ?: "?") +
                             "\" has no controller mapping; add its line to gamecontrollerdb.txt in the data directory");
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto name = controllerButtonKey(e.cbutton.button);
            if (name.empty()) return true;
            if (e.type == SDL_CONTROLLERBUTTONDOWN) input.keyDown(name);
            else input.keyUp(name);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The keys get the clamped value without the dead zone; only the "Horizontal" axis
            // goes through `controllerStickValue`.
            const float value = std::clamp(float(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    // The left stick steers through the tilt axis, as tilting a phone would.
                    input.setAxis("Horizontal", controllerStickValue(e.caxis.value));
                    // The same movement also drives a pair of keys, so sideways stick motion
                    // reaches `Input` both as an axis and as key names.
                    axisKeys_.move(input, "Gamepad Stick Left", "Gamepad Stick Right", value);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY: axisKeys_.move(input, "Gamepad Stick Up", "Gamepad Stick Down", value); break;
                // SDL reports triggers from 0 upwards only, so there is no key name for the
                // negative direction.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: axisKeys_.move(input, "", "Gamepad LT", value); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: axisKeys_.move(input, "", "Gamepad RT", value); break;
                // Other axes, such as the right stick's, count as handled but change nothing.
                default: break;
            }
            return true;
        }
        // False tells the caller that the event was not a controller's; every case above returns
        // true, even when it had nothing to do.
        default: return false;
    }
}

void GameControllers::closeAll() {
    for (auto* c : open_) SDL_GameControllerClose(c);
    // With the list emptied, a second call closes nothing twice.
    open_.clear();
}

std::optional<std::string> findControllerDatabase(const std::vector<std::string>& candidates) {
    for (const auto& path : candidates) {
        // With an error code passed in, a path that cannot be examined is skipped instead of
        // throwing.
        std::error_code ec;
        if (path.empty() || !std::filesystem::is_regular_file(path, ec)) continue;
        // Opening the file proves it can be read; an unreadable one is passed over in favour of
        // the next candidate.
        if (std::ifstream(path).good()) return path;
    }
    return std::nullopt;
}

int loadControllerDatabase(const std::vector<std::string>& candidates) {
    // Only the first usable candidate is loaded, so the order of the list is its priority; files
    // are not merged.
    const auto file = findControllerDatabase(candidates);
    if (!file) {
        log::info("window: no gamecontrollerdb.txt; SDL's built-in controller mappings are used");
        return 0;
    }
    const int added = SDL_GameControllerAddMappingsFromFile(file->c_str());
    // SDL signals failure with -1. Callers see 0 both then and when no file was found, and the log
    // tells the two apart.
    if (added < 0) {
        log::warning("window: the controller database " + *file + " could not be read (" + SDL_GetError() +
                     "); SDL's built-in controller mappings are used");
        return 0;
    }
    log::info("window: " + std::to_string(added) + " controller mappings from " + *file);
    return added;
}

}  // namespace platform
