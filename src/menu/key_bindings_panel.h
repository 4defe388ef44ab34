#pragma once
// The settings' controls page: each driving control's keys, a "Change" button per control
// that asks for a key ("press a key or a gamepad button"; Escape cancels), and a button
// that puts every control back to its default keys. While the question is open every key
// goes to it (nothing else in the menu answers) but the F-keys, which stay the window's; a
// key the game keeps for itself is refused in the question, which stays open; a key another control had moves here, and the
// page says so. The choices are the store's (platform/input/key_bindings.h): the race reads
// them at its load and again whenever it resumes from its pause.
//
// The same page (assets/resources/Settings/Controls Page.json) sits behind the menu's
// settings dialog and behind the race's pause dialog; `_hideWhileOpen` names what it stands
// in for while open (the pause dialog). When the panel itself goes (the settings closed, the
// race resumed by its pause key) an open question ends, and a page left open is closed when
// the panel shows again.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/input/key_bindings.h"

namespace platform {
class GameObject;
}
namespace platform::ui {
class Text;
}

namespace menu {

class KeyBindingsPanel : public platform::Component {
public:
    struct Row {
        std::string action;                       // the action's name in the bindings file
        platform::ui::Text* keysText = nullptr;   // shows its keys
        void fields(platform::FieldVisitor& v);
    };

    std::string bindings;                          // the actions' data file
    std::vector<Row> _rows;
    platform::GameObject* _pressKeyDialog = nullptr;  // the question, shown while waiting
    platform::ui::Text* _pressKeyText = nullptr;      // its text
    platform::ui::Text* _messageText = nullptr;       // what the last choice did
    platform::GameObject* _page = nullptr;            // the page itself, shown while open
    std::vector<platform::GameObject*> _hideWhileOpen;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The page's way in and out (buttons).
    void OnOpenPage();
    void OnClosePage();
    bool pageOpen() const;

    // Asks for a key for `action` (a button's argument).
    void OnChangeKey(const std::string& action);
    void OnCancelKey();
    void OnResetKeys();

    // The action being asked for, empty when no question is open.
    const std::string& waitingFor() const { return waiting_; }

private:
    void onKey(const std::string& key);
    void closeQuestion();
    void refresh();
    void say(const std::string& message);

    platform::KeyBindings keys_;
    std::string waiting_;
};

}  // namespace menu
