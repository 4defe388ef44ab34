#pragma once
// The race scene's central object (tagged "Gamemanager"). At load it clears and fills the
// class-wide references, picks the level record by "Demo" and "Level", builds the level
// and the player's car, and has the mode and the opponents set up. Then it runs the race's
// steps: the tap to start, the intro's hand-over, the decision and the result, pause and
// the settings, and the demo race's stops.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "car/race_links.h"
#include "platform/component.h"
#include "platform/event.h"
#include "race/game_modes_handler.h"
#include "race/race_dashboard.h"

namespace platform {
class Camera;
namespace ui {
class Text;
class Slider;
class Toggle;
class Canvas;
}  // namespace ui
namespace audio {
class AudioMixer;
class AudioSource;
class MixerSnapshot;
}  // namespace audio
}  // namespace platform

namespace vehicle {
class Trelk_Camera;
}

class GameModeManger;
class TrackPoints;
class LocalWayPointManager;
class GameplayDemageHandler;
namespace car {
class CustomInputs;
}

class Gamemanager : public platform::Component, public car::RaceCentral {
public:
    using AudioGroups = car::AudioGroups;
    using UIClips = car::UIClips;
    enum class MusicTracks { Gameplay = 0, Pause = 1 };
    enum class SnapShotsStates { Gameplay = 0, Pause = 1, GameStart = 2, TapPlay = 3 };
    enum class Dialogs { Pause = 0, GameOver = 1 };

    // The result dialog's widgets.
    struct WinDialogFields {
        platform::ui::Text* _position = nullptr;
        platform::ui::Text* _positionPostWords = nullptr;
        std::vector<platform::GameObject*> _stars;
        platform::ui::Text* _score = nullptr;
        platform::ui::Text* _time = nullptr;
        void fields(platform::FieldVisitor& v);
    };

    static inline const std::string DEMO_SCENE_PATH = "Demo Scene\\Demo Gameplay";
    static inline const std::string LEVEL_PATH = "Levels\\Levels ";
    static inline const std::string GAMEPLAY_CARS_PATH = "Gameplay Cars\\";
    static constexpr int DEMO_RECORD = 10;

    // --- class-wide values ---
    static inline car::RaceEvent _graphicsQualityEvent;
    static inline car::RaceEvent _elimEvent;
    static inline car::RaceEvent _startGame;
    static inline bool _currentLapLoop = true;
    static inline Gamemanager* _gameManagerInstantce = nullptr;
    static inline GameModeManger* _localGameModeManager = nullptr;
    static inline platform::Camera* _mainCamera = nullptr;
    static inline platform::GameObject* _distanceCanvasObject = nullptr;
    static inline car::Nospickups* _nosManager = nullptr;
    static inline platform::ui::Text* _distanceCanvasText = nullptr;
    static inline RaceDashboard* _carDashBoard = nullptr;
    static inline TrackPoints* _trackManager = nullptr;
    static inline platform::GameObject* _player = nullptr;
    static inline LocalWayPointManager* _playerWaypointManager = nullptr;
    static inline vehicle::Trelk_Camera* _camera = nullptr;
    static inline GameplayDemageHandler* _localDemageHandler = nullptr;
    static inline car::CustomInputs* _playerCustomInputs = nullptr;

    // --- scene data ---
    std::vector<std::string> _gameplayCars;
    std::string _mixer;                              // resource path of the race mixer
    std::vector<std::string> _snapShots;             // by SnapShotsStates
    std::vector<std::string> _gameMusicTracks;       // clips by MusicTracks
    std::vector<std::string> _gameInterfaceSound;    // clips by UIClips
    std::vector<std::string> _globalMixerGroups;     // group names by AudioGroups
    std::vector<platform::GameObject*> _dialogs;     // by Dialogs
    std::string _levelRecords;                       // the file of `_localGameModesHandler`
    std::vector<GameModesHandler> _localGameModesHandler;
    WinDialogFields _playerWinDialogsField;
    platform::ui::Slider* _musicScrollBar = nullptr;
    platform::ui::Slider* _soundScrollBar = nullptr;
    platform::ui::Canvas* _gamplayCanvas = nullptr;
    platform::ui::Toggle* _highQualityToggle = nullptr;
    platform::ui::Toggle* _lowQualityToggle = nullptr;
    platform::ui::Toggle* _blueToggle = nullptr;
    platform::GameObject* _motionBlur = nullptr;     // the race camera's blur effect, on or off
    platform::GameObject* _distanceCanvas = nullptr;
    platform::ui::Canvas* _distanceCanvasRender = nullptr;
    std::string _swooshClip;
    platform::ui::Canvas* _tapCanvas = nullptr;
    platform::GameObject* _repairDialog = nullptr;
    platform::GameObject* _loadingScreen = nullptr;  // shown while the demo race hands over
    std::array<std::string, 4> _positonPostWordsArray{"st", "nd", "rd", "th"};
    std::vector<float> skyboxList;                   // six sky colours (r, g, b each), chosen by `_levelNum`

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;
    void onDestroy() override;
    ~Gamemanager() override;

    // --- buttons ---
    void tapStartCanvas() override;
    void playerRespawner() override;
    void OnNos();
    void handBrakeDown();
    void handBrakeUp();
    void OnSteerDownLeft();
    void OnSteerDownRight();
    void OnSteerUpLeft();
    void OnSteerUpRight();
    void OnNext();
    void OnRestart();
    void OnLeaveRace();  // the repair dialog's way out, to the menu
    void OnPause() override;
    void OnResume() override;
    void OnMusicValueChanged();
    void OnSoundValueChanged();
    void OnHighQualityToggleChanged();
    void OnLowQualityToggleChanged();
    void OnBlurToggle();

    // --- steps, run by others or as delayed calls ---
    void gameActivate();
    void enableControls();
    void gameOver(int _playerPosition);
    void AddsCall();
    void finishDemo();
    void OnDemoPause() override;
    void OnDemoResume() override;
    void OnSoundValueChangedOver();
    void defaultTapStartMusic();
    void playMusic(MusicTracks track);
    void playAudioShot(const std::string& clip);
    void playClip(UIClips clip) override;
    const std::string& getCarsName(int carName) const;
    // Every sound source of the race cars (engine, skid, exhaust) plays into group `Cars`.
    void routeCarSounds();

    // --- car::RaceCentral ---
    car::RaceEvent& startGameEvent() override { return _startGame; }
    car::RaceEvent& graphicsQualityEvent() override { return _graphicsQualityEvent; }
    platform::GameObject* player() const override { return _player; }
    vehicle::Trelk_Camera* chaseCamera() const override { return _camera; }
    car::Nospickups* nosManager() const override { return _nosManager; }
    car::CarDashBoard* carDashBoard() const override;
    platform::audio::MixerGroup* mixerGroup(AudioGroups group) const override;
    bool tapCanvasPressed() const override { return _tapCanvasPressed; }
    bool gameplayStarted() const override { return _gameplayStarted; }
    bool gameDecision() const override { return _gameDecision; }
    bool paused() const override { return _paused; }
    bool confirmOpenDialog() override;

    // --- state, for the HUD, scripts and tests ---
    const GameModesHandler& handle() const { return _handle; }
    GameModes currentGameMode() const { return _currentGameMode; }
    bool demoRace() const;
    int decidedPosition() const { return _decidedPosition; }
    platform::GameObject* mapCamera() const { return _mapCamera; }
    platform::audio::AudioSource* musicSource() const { return _gameMusicSource; }
    platform::audio::AudioSource* interfaceSource() const { return _interfaceSoundSource; }
    platform::audio::AudioMixer* mixer() const { return _mixerInstance; }
    int skyIndex() const { return _skyIndex; }
    const std::string& levelTemplate() const { return _levelTemplate; }

    // The sky list's index for a level name: "1" 0; "2" and "6" 1; "3" 2; "4" and "5" 3;
    // "7" and "8" 4; any other name 5.
    static int skyIndexFor(const std::string& levelNum);

private:
    void resetStep();
    void audioSetUp();
    void levelLoad();
    void publicationStep();
    void chooseSky();
    void readLevelRecords();
    platform::GameObject* createPlayerCar();
    void transitionTo(SnapShotsStates state);
    void setMixerFloat(const char* parameter, float value);
    void showDialog(Dialogs dialog, bool shown);
    void destroyEnemyCars();
    void setGameOverVariables();
    void advanceDailyTasks(int position);
    void handPlayerToComputer();

    platform::audio::AudioSource* _gameMusicSource = nullptr;
    platform::audio::AudioSource* _interfaceSoundSource = nullptr;
    platform::audio::AudioMixer* _mixerInstance = nullptr;
    GameModes _currentGameMode = GameModes::TimeAttack;
    bool _gameplayStarted = false;
    bool _gameDecision = false;
    GameModesHandler _handle;
    bool _tapCanvasPressed = false;
    bool _paused = false;
    platform::GameObject* _mapCamera = nullptr;
    bool _mapHiddenByPause = false;  // the minimap was on when the pause hid it
    int _decidedPosition = 0;
    int _skyIndex = 5;
    std::string _levelTemplate;
    car::CarDashBoard* _localCarDashBoard = nullptr;  // the HUD of the player's car
};
