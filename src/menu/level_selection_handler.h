#pragma once
// The level selection window: levels unlock by the stars earned in races (some also want
// a particular car or car class); the window shows the three racing categories with
// their star progress, each level's lock and stars, and the chosen level's details.
// Choosing a level stores the damage its race will do; starting stores the level and
// loads the race.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace platform

class SoundManager;
class ShopManager;

class LevelSelectionHandler : public platform::Component {
public:
    enum class RacingPanels { AMATEUR = 0, URBAN_RIVALS = 1, CLUB_LEAGUE = 2 };
    enum class RacingBackgrounds { Arena = 0, Island = 1 };
    enum class StarsCount { Zero = 0, One = 1, Two = 2, Three = 3 };

    struct LevelObj {
        platform::ui::Image* _stars = nullptr;
        platform::GameObject* _lock = nullptr;
        int _unlockStarsCount = 0;
        std::string _description;
        int _inflictDemage = 0;
        RacingBackgrounds _racingBackground = RacingBackgrounds::Arena;
        platform::ui::Image* _levelImage = nullptr;
        int _requiredCarIndex = -1;
        std::string _requiredCarClass = "-1";
        std::string _anyCondition = "Any Car";

        void fields(platform::FieldVisitor& v);
    };

    struct RacingPanel {
        platform::GameObject* _panel = nullptr;
        platform::ui::Image* _panelBackgroundImage = nullptr;
        platform::ui::Image* _innerPanelImage = nullptr;
        platform::ui::Text* _goal = nullptr;
        platform::GameObject* _racingButton = nullptr;
        platform::ui::Text* _specialNote = nullptr;

        void fields(platform::FieldVisitor& v);
    };

    static constexpr const char* RACE_SCENE = "Gameplay";

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;

    void openLevelSelection();
    void openRacingPanel(int _index);
    void closeWindows();
    void selectLevel(int _index);
    int getCarDemageOff(const std::string& _key, int _demageAmmount) const;
    void OnRacing();
    void updateTabsVisuals();
    void updateLevels();
    void activateLoading();

    int currentSelectedLevel() const { return _currentSelectedLevel; }
    const std::vector<LevelObj>& levels() const { return _levels; }

private:
    bool carAllowed(const LevelObj& level) const;
    void promptForALevel();
    const std::string& backgroundSprite(RacingBackgrounds background) const;

    std::string _contentFile;
    std::vector<std::string> _backgroundImages;
    std::vector<std::string> _stars;
    std::vector<RacingPanel> _localRacingPanel;
    std::vector<LevelObj> _levels;
    platform::GameObject* _levelSelection = nullptr;
    std::vector<platform::ui::Text*> _panelStars;
    std::vector<int> _targetStars;
    platform::Color _selectedButtonColor{1, 0.8f, 0.2f, 1};
    platform::Color _notSelectedColor = platform::Color::white();
    platform::GameObject* _racingButton = nullptr;
    platform::GameObject* _loadingScreen = nullptr;
    std::string _choosePrompt;  // the details' text until a level is chosen
    SoundManager* _localSoundManager = nullptr;
    ShopManager* _localShopManager = nullptr;
    int _currentStarsCount = 0;
    int _currentSelectedLevel = 0;
    int _lastIndex = -1;
};
