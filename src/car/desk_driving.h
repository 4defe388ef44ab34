#pragma once
// Driving at a desk, on the race HUD: keys (and gamepad buttons, by the names the window
// gives them) work the on-screen controls exactly as a finger does, pressing a control while
// the key is down and letting it go (a click) when the key comes up. A control that is
// hidden or locked (the other control mode's set, the demo race's closed controls, the HUD
// before the start) does not answer its key either. In tilt mode the steering keys and the
// gamepad's stick steer through the "Horizontal" axis instead.
//
// Around the controls: Enter or Space taps the start screen; on the demo race's
// control-select panel, Left/Right pick and Enter or Space confirms; on an open race dialog,
// Enter or Space confirms it; Escape or the pause keys pause and resume. The first race shows a line
// saying which keys do what ("Key Help Shown" in the preference store remembers that it was).
//
// The keys of a control that names an `action` are the player's choice for that action
// (platform/input/key_bindings.h, read from `bindings` at load and again when the game
// resumes from its pause, whose settings can change them), and so are the pause keys
// (action "Pause") and, in tilt mode, the steering keys on the "Horizontal" axis.
#include <string>
#include <vector>

#include "platform/component.h"

namespace platform {
class GameObject;
class Prefs;
class KeyBindings;
}
namespace platform::ui {
class Text;
}

namespace car {

class CarDashBoard;
class RaceCentral;

class DeskDriving : public platform::Component {
public:
    // One control and the keys that work it.
    struct KeyControl {
        std::string action;              // the player's keys for this action, if set
        std::vector<std::string> keys;   // else these
        platform::GameObject* control = nullptr;
        void fields(platform::FieldVisitor& v);
    };

    static constexpr double kKeyHelpSeconds = 12.0;

    std::vector<KeyControl> controls;
    std::vector<std::string> tapKeys{"Return", "Space"};
    std::vector<std::string> confirmKeys{"Return", "Space"};
    std::vector<std::string> pauseKeys{"Escape", "p"};
    std::string pauseAction;        // with Escape, the player's keys for this action pause
    std::string bindings;           // the actions' data file (relative to the assets)
    std::vector<std::string> previousChoiceKeys{"Left", "a"};
    std::vector<std::string> nextChoiceKeys{"Right", "d"};
    platform::GameObject* controlSelectPanel = nullptr;     // shown while the mode is chosen
    std::vector<platform::GameObject*> controlChoices;       // its buttons, left to right
    platform::GameObject* keyHelp = nullptr;                 // the line that explains the keys
    // Its text, written with the player's keys: "{Brake}" becomes the keyboard keys of the
    // action "Brake" ("Down/S"), "{Gamepad}" the gamepad inputs of every control.
    platform::ui::Text* keyHelpText = nullptr;

    // `pattern` with each "{Action}" replaced by that action's keyboard keys and "{Gamepad}"
    // by the gamepad inputs of all actions, as the player reads them.
    static std::string keyHelpWithKeys(const std::string& pattern, const platform::KeyBindings& keys, const platform::Prefs& prefs);

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void update() override;


private:
    bool handleControlSelect();
    void handleControls();
    void press(platform::GameObject& control);
    void release(platform::GameObject& control);
    void keyHelpStep();
    void readBindings();

    RaceCentral* race_ = nullptr;
    std::vector<bool> held_;     // by control: its key holds it down
    int choice_ = 0;
    bool helpShown_ = false;
    double helpLeft_ = 0;  // game seconds the key help has still to be seen
    bool wasPaused_ = false;
    std::string keyHelpPattern_;  // the key help as written, with its "{Action}" places
};

}  // namespace car
