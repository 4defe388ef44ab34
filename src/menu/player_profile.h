#pragma once
// The player's name and the profile window: name, career, stars, cars and achievements,
// each against a total. It also backs the name window the menu shows until a name has
// been saved once.
#include <string>

#include "platform/component.h"

namespace platform::ui {
class Text;
class InputField;
}  // namespace platform::ui

class SoundManager;

class PlayerProfile : public platform::Component {
public:
    static constexpr const char* DEFAULT_NAME = "Player A";

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;

    void loadProfileVariables();
    bool playerNameStatus() const;
    bool savePlayerName();
    void OnChangeName();

private:
    std::string _contentFile;
    platform::ui::Text* _playerName = nullptr;
    platform::ui::Text* _career = nullptr;
    platform::ui::Text* _stars = nullptr;
    platform::ui::Text* _cars = nullptr;
    platform::ui::Text* _achievement = nullptr;
    int _tcareer = 0;
    int _tstars = 0;
    int _tcars = 0;  // 0: the number of cars in the garage's catalogue
    int _tachievement = 0;
    platform::ui::InputField* _nameInputField = nullptr;
    platform::ui::InputField* _newNameSaveField = nullptr;
    platform::ui::Text* _starCount = nullptr;
    SoundManager* _localSoundManager = nullptr;
};
