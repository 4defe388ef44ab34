// The race scene's bootstrap, start step, tap to start and the hand-over to the race.
#include "race/gamemanager.h"

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content_file.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "car/car_dash_board.h"
#include "car/custom_inputs.h"
#include "car/nospickups.h"
#include "damage/gameplay_demage_handler.h"
#include "race/computer_driver.h"
#include "race/game_mode_manger.h"
#include "race/intro_camera_animation.h"
#include "race/local_way_point_manager.h"
#include "race/race_dashboard.h"
#include "race/track_points.h"
#include "record/session_variables.h"
#include "vehicle/race_start_signal.h"
#include "vehicle/trelk_camera.h"

namespace {

// The stand-in levels a race is played on when its own level is missing from the data.
const std::string FALLBACK_LEVEL_PATH = "Levels\\Levels Practice";
const std::string FALLBACK_DEMO_PATH = "Demo Scene\\Demo Practice";

// Only a missing object is logged here. The component lookup's result is passed on as it is, so
// callers test the pointer before they use it.
template <class T>
T* componentOnTagged(const platform::Scene& scene, const char* tag) {
    auto* object = scene.findWithTag(tag);
    if (!object) {
        platform::log::error(std::string("race: no object tagged \"") + tag + "\" in the scene");
        return nullptr;
    }
    return object->getComponent<T>();
}

}  // namespace

void Gamemanager::WinDialogFields::fields(platform::FieldVisitor& v) {
    v.ref("_position", _position);
    v.ref("_positionPostWords", _positionPostWords);
    v.refs("_stars", _stars);
    v.ref("_score", _score);
    v.ref("_time", _time);
}

void Gamemanager::fields(platform::FieldVisitor& v) {
    v.field("_gameplayCars", _gameplayCars);
    v.field("_mixer", _mixer);
    v.field("_snapShots", _snapShots);
    v.field("_gameMusicTracks", _gameMusicTracks);
    v.field("_gameInterfaceSound", _gameInterfaceSound);
    v.field("_globalMixerGroups", _globalMixerGroups);
    v.refs("_dialogs", _dialogs);
    v.field("_levelRecords", _levelRecords);
    v.record("_playerWinDialogsField", _playerWinDialogsField);
    v.ref("_musicScrollBar", _musicScrollBar);
    v.ref("_soundScrollBar", _soundScrollBar);
    v.ref("_gamplayCanvas", _gamplayCanvas);
    v.ref("_highQualityToggle", _highQualityToggle);
    v.ref("_lowQualityToggle", _lowQualityToggle);
    v.ref("_blueToggle", _blueToggle);
    v.ref("_motionBlur", _motionBlur);
    v.ref("_distanceCanvas", _distanceCanvas);
    v.ref("_distanceCanvasRender", _distanceCanvasRender);
    v.field("_swooshClip", _swooshClip);
    v.ref("_tapCanvas", _tapCanvas);
    v.ref("_repairDialog", _repairDialog);
    v.ref("_loadingScreen", _loadingScreen);
    // The visitor works on a vector, so the fixed array goes through a copy and back. Only as many
    // words as both hold are taken over: a list of two replaces "st" and "nd" and leaves "rd" and
    // "th", and a fifth word is ignored.
    std::vector<std::string> words(_positonPostWordsArray.begin(), _positonPostWordsArray.end());
    v.field("_positonPostWordsArray", words);
    for (size_t i = 0; i < _positonPostWordsArray.size() && i < words.size(); ++i) _positonPostWordsArray[i] = words[i];
    v.field("skyboxList", skyboxList);
}

// ---------------------------------------------------------------- bootstrap

void Gamemanager::load() {
    // The order matters. The class-wide references of the last race go first; the records must be
    // read before levelLoad picks one; the mixer must be there before levelLoad routes the cars'
    // sounds into its groups; and chooseSky needs both the picked record and the main camera that
    // levelLoad finds.
    resetStep();
    // A race left from its pause dialog leaves the clock at 0, and OnRestart does not start it
    // again, so each load does.
    engine().time().timeScale = 1;
    readLevelRecords();
    audioSetUp();
    levelLoad();
    chooseSky();
    platform::log::info("level no : " + _handle._levelNum);
}

// These references are static and outlive the scene, so without this step a new race could begin
// with pointers to destroyed objects.
void Gamemanager::resetStep() {
    _gameManagerInstantce = nullptr;
    _startGame.clear();
    // Handlers of the last race's NOS systems must never be called again.
    _graphicsQualityEvent.clear();
    // Likewise the last race's elimination schedule, when that race was left before its tap.
    _elimEvent.clear();
    _player = nullptr;
    _camera = nullptr;
    _localGameModeManager = nullptr;
    _playerWaypointManager = nullptr;
    _trackManager = nullptr;
    _playerCustomInputs = nullptr;
    _localDemageHandler = nullptr;
    _carDashBoard = nullptr;
    _mainCamera = nullptr;
    _distanceCanvasText = nullptr;
    _distanceCanvasObject = nullptr;
    _gameManagerInstantce = this;
}

// Can run twice, as the destructor calls it too; the second run no longer finds this object
// registered and returns. The test also protects a newer race: if its Gamemanager has already
// registered itself, this one must not wipe the references that now belong to it.
void Gamemanager::onDestroy() {
    // The references name objects of this scene; none may outlive it.
    if (_gameManagerInstantce != this) return;
    // resetStep ends by registering this object again, so the pointer has to be cleared after it.
    resetStep();
    _gameManagerInstantce = nullptr;
    _nosManager = nullptr;
}

// Also when the engine goes without unloading its scene (the end of a test).
Gamemanager::~Gamemanager() { onDestroy(); }

car::CarDashBoard* Gamemanager::carDashBoard() const { return _localCarDashBoard; }

void Gamemanager::readLevelRecords() {
    if (_levelRecords.empty()) return;
    platform::readContentFile(engine(), _levelRecords, [this](platform::FieldVisitor& v) {
        v.records("_localGameModesHandler", _localGameModesHandler);
    });
}

void Gamemanager::audioSetUp() {
    auto& audio = engine().service<platform::audio::AudioSystem>();
    _mixerInstance = &audio.mixer(_mixer);
    transitionTo(SnapShotsStates::TapPlay);
    // Silences the music for the tap screen: start() already plays the track, and gameActivate
    // brings the slider's level back with OnMusicValueChanged.
    defaultTapStartMusic();
    _gameMusicSource = &gameObject().addComponent<platform::audio::AudioSource>();
    _gameMusicSource->setOutput(mixerGroup(AudioGroups::Music));
    _gameMusicSource->setLoop(true);
    _interfaceSoundSource = &gameObject().addComponent<platform::audio::AudioSource>();
    _interfaceSoundSource->setOutput(mixerGroup(AudioGroups::Others));
}

// A preference not yet written reads as 0, so a new player gets the demo race until "Demo" is
// stored as 1, as finishDemo does. It is read afresh at each call, so the answer changes as soon
// as that is stored.
bool Gamemanager::demoRace() const { return engine().prefs().getInt("Demo", 0) != 1; }

void Gamemanager::levelLoad() {
    // The record must be picked and the level and the car built before publicationStep, which
    // passes the record's lap count to the track and finds the objects by tag.
    auto& prefs = engine().prefs();
    const int level = prefs.getInt(SessionVariables::LEVEL, 0);
    // A bad index does not stop the race: with 11 records, index 12 gives record 0, and with none
    // at all a default record is made. The caller gets a copy, so changes to _handle leave the
    // list alone.
    auto record = [this](int index) -> GameModesHandler {
        if (index >= 0 && size_t(index) < _localGameModesHandler.size()) return _localGameModesHandler[size_t(index)];
        platform::log::error("race: no level record " + std::to_string(index) + " (there are " +
                             std::to_string(_localGameModesHandler.size()) + "); the race uses record 0");
        return _localGameModesHandler.empty() ? GameModesHandler{} : _localGameModesHandler.front();
    };
    // Record 10 is the demo race's, on the demo track also when the menu chose it.
    const int chosen = demoRace() ? DEMO_RECORD : level;
    _handle = record(chosen);
    // The track follows the index asked for, not the record found: if record 10 is missing, record
    // 0's laps and mode are raced on the demo track.
    const bool demoTrack = chosen == DEMO_RECORD;
    _levelTemplate = demoTrack ? DEMO_SCENE_PATH : LEVEL_PATH + _handle._levelNum;
    if (!engine().resources().exists(_levelTemplate)) {
        const std::string& fallback = demoTrack ? FALLBACK_DEMO_PATH : FALLBACK_LEVEL_PATH;
        platform::log::warning("race: the level \"" + _levelTemplate + "\" is missing; the race is run on \"" + fallback + "\"");
        // The fallback replaces only the track; _handle keeps the laps, mode and reward of its
        // record, and its _levelNum still picks the sky.
        _levelTemplate = fallback;
    }
    engine().instantiate(_levelTemplate, platform::Vec3(0), platform::identityRotation());
    _currentLapLoop = _handle._loopLap;

    if (auto* car = createPlayerCar()) car->setActive(true);
    publicationStep();

    _currentGameMode = _handle._currentGameMode;
    if (_distanceCanvasRender) _distanceCanvasRender->setEnabled(_currentGameMode != GameModes::TimeAttack);
    // The HUD and the controls wait for the intro's end.
    if (_gamplayCanvas) _gamplayCanvas->setEnabled(false);

    // The fences follow the record the menu chose, also in the demo race.
    for (auto& name : record(level)._fencesToActivate) {
        // A fence waiting to be switched on is inactive, so the search has to cover inactive
        // objects. The loop runs over a member of the temporary record, which the language keeps
        // alive until the loop ends; a reference returned by a function might not have that
        // effect.
        if (auto* fence = scene().findIncludingInactive(name)) fence->setActive(true);
        else platform::log::error("race: the level has no fence \"" + name + "\"");
    }

    _localGameModeManager = gameObject().getComponent<GameModeManger>();
    if (_localGameModeManager) {
        _localGameModeManager->InstantiateGameMode(_currentGameMode, _handle);
        _localGameModeManager->InstantiateEnemies();
    } else {
        platform::log::error("race: the race's central object has no GameModeManger");
    }
    routeCarSounds();
}

void Gamemanager::routeCarSounds() {
    auto* cars = mixerGroup(AudioGroups::Cars);
    if (!cars) return;
    for (const char* tag : {"Player", "Enemy"})
        for (auto* car : scene().findAllWithTag(tag))
            for (auto* source : car->getComponentsInChildren<platform::audio::AudioSource>(true)) source->setOutput(cars);
}

platform::GameObject* Gamemanager::createPlayerCar() {
    int index = engine().prefs().getInt(SessionVariables::SELECTED_CAR, 0);
    if (index < 0 || size_t(index) >= _gameplayCars.size()) {
        platform::log::error("race: no race car " + std::to_string(index) + "; the player drives car 0");
        index = 0;
    }
    // An empty list also fails the range test above and is logged twice, but only this test keeps
    // car 0 from being read out of it.
    if (_gameplayCars.empty()) {
        platform::log::error("race: the scene lists no race cars");
        return nullptr;
    }
    auto* spawn = scene().findWithTag("Player Pos");
    if (!spawn) platform::log::error("race: the level has no \"Player Pos\"; the car starts at the origin");
    const platform::Vec3 at = spawn ? spawn->transform().position() : platform::Vec3(0);
    const platform::Quat facing = spawn ? spawn->transform().rotation() : platform::identityRotation();
    // The player's driving inputs go on before the car loads, so its controller takes them.
    scene().beginBatch();
    auto* car = engine().instantiate(GAMEPLAY_CARS_PATH + _gameplayCars[size_t(index)], at, facing);
    if (car) car->addComponent<car::CustomInputs>();
    scene().endBatch();
    return car;
}

void Gamemanager::publicationStep() {
    auto& s = scene();
    if (auto* main = s.findWithTag("MainCamera")) _mainCamera = main->getComponent<platform::Camera>();
    _distanceCanvasObject = _distanceCanvas;
    if (auto* text = s.findWithTag("Distance Text")) _distanceCanvasText = text->getComponent<platform::ui::Text>();
    if (auto* nos = s.findWithTag("Nos Manager")) _nosManager = nos->getComponent<car::Nospickups>();
    _localCarDashBoard = componentOnTagged<car::CarDashBoard>(s, "Dash Board");
    if (_localCarDashBoard) _carDashBoard = _localCarDashBoard;
    _trackManager = componentOnTagged<TrackPoints>(s, "Track Manager");
    if (_trackManager) _trackManager->_totalLaps = _handle._totalLaps;
    _player = s.findWithTag("Player");
    if (_player) _playerWaypointManager = _player->getComponent<LocalWayPointManager>();
    else platform::log::error("race: no car tagged \"Player\"");
    _camera = componentOnTagged<vehicle::Trelk_Camera>(s, "Trelk Camera");
    _localGameModeManager = gameObject().getComponent<GameModeManger>();
    _localDemageHandler = gameObject().getComponent<GameplayDemageHandler>();
    // The pointer is kept before the object is switched off, since enableControls, the pause and
    // gameOver use it to show or hide the minimap.
    _mapCamera = s.findWithTag("Map Camera");
    if (_mapCamera) _mapCamera->setActive(false);
    if (_camera && _player) _camera->setPlayerCar(_player);
}

int Gamemanager::skyIndexFor(const std::string& levelNum) {
    if (levelNum == "1") return 0;
    if (levelNum == "2" || levelNum == "6") return 1;
    if (levelNum == "3") return 2;
    if (levelNum == "4" || levelNum == "5") return 3;
    if (levelNum == "7" || levelNum == "8") return 4;
    return 5;
}

void Gamemanager::chooseSky() {
    _skyIndex = skyIndexFor(_handle._levelNum);
    // Each sky takes three values. Index 3 reads places 9, 10 and 11, so the list must hold at
    // least 12; when it is too short the function returns and the cameras keep their own colours.
    const size_t at = size_t(_skyIndex) * 3;
    if (at + 2 >= skyboxList.size()) return;
    // The scene's sky: every camera that draws a sky (the race camera and the intro's) shows it.
    const platform::Color sky{skyboxList[at], skyboxList[at + 1], skyboxList[at + 2], 1};
    // Only the main camera is made to clear with the sky. The others keep their way of clearing
    // and get the colour both as sky and as background.
    if (_mainCamera) _mainCamera->clearFlags = platform::CameraClear::Skybox;
    for (auto* camera : scene().findComponents<platform::Camera>()) {
        camera->skyColor = sky;
        camera->backgroundColor = sky;
    }
}

// ---------------------------------------------------------------- start step

void Gamemanager::start() {
    auto& prefs = engine().prefs();
    if (_musicScrollBar) _musicScrollBar->setValue(prefs.getFloat("Music", 0));
    if (_soundScrollBar) _soundScrollBar->setValue(prefs.getFloat("Sound", 0));
    // Missing preferences read as 0, which means blur off and low quality. Setting the toggles
    // cannot store a choice or raise the quality event, because their handlers return unless the
    // time scale is 0, and load() has set it to 1.
    const bool blur = prefs.getInt("Blur", 0) == 1;
    if (_motionBlur) _motionBlur->setActive(blur);
    if (blur && _blueToggle) _blueToggle->setIsOn(true);
    const bool high = prefs.getInt("Graphics Quality", 0) == 1;
    if (_highQualityToggle) _highQualityToggle->setIsOn(high);
    if (_lowQualityToggle) _lowQualityToggle->setIsOn(!high);
    if (_player) _playerCustomInputs = _player->getComponent<car::CustomInputs>();
    // Picks up sources added to the cars since levelLoad's pass. Routing a source again only sets
    // the same group.
    routeCarSounds();
    playMusic(MusicTracks::Gameplay);
}

// ---------------------------------------------------------------- tap and intro

void Gamemanager::tapStartCanvas() {
    if (!_tapCanvasPressed) {
        playAudioShot(_swooshClip);
        invoke("gameActivate", 2.0);
        _tapCanvasPressed = true;
        // The elimination schedule starts with the tap, not with the controls. The event is
        // emptied below, so a later tap cannot run the same handlers again.
        if (!_elimEvent.empty()) _elimEvent.raise();
    }
    _elimEvent.clear();
}

void Gamemanager::gameActivate() {
    auto* intro = componentOnTagged<IntroCameraAnimation>(scene(), "Intro Camera");
    transitionTo(SnapShotsStates::GameStart);
    if (_tapCanvas) {
        _tapCanvas->setEnabled(false);
        _tapCanvas->gameObject().setActive(false);
    }
    // Undoes the silence set by audioSetUp, now that the tap screen is gone.
    OnMusicValueChanged();
    // With an intro, the controls wait for its end. Without one they are opened here, or the HUD
    // would stay hidden and the start events would not be raised.
    if (intro) {
        intro->CustomAwake();
    } else {
        platform::log::error("race: no intro camera; the race starts at once");
        enableControls();
    }
}

void Gamemanager::enableControls() {
    if (_mapCamera) _mapCamera->setActive(true);
    if (_distanceCanvasRender) _distanceCanvasRender->setEnabled(true);
    transitionTo(SnapShotsStates::Gameplay);
    OnSoundValueChanged();
    if (_gamplayCanvas) _gamplayCanvas->setEnabled(true);
    ComputerDriver::releaseAll(scene());
    _startGame.raise();
    vehicle::RaceStartSignal::raise();
    // Set last, so handlers of the two events above still read gameplayStarted() as false.
    _gameplayStarted = true;
}

// ---------------------------------------------------------------- sound helpers

platform::audio::MixerGroup* Gamemanager::mixerGroup(AudioGroups group) const {
    const size_t i = size_t(group);
    if (!_mixerInstance || i >= _globalMixerGroups.size()) return nullptr;
    return _mixerInstance->findGroup(_globalMixerGroups[i]);
}

void Gamemanager::transitionTo(SnapShotsStates state) {
    // A state's number is its place in _snapShots: TapPlay is 3, so the list needs four names. A
    // shorter list or a missing mixer is passed over without a log; only a name unknown to the
    // mixer is reported.
    const size_t i = size_t(state);
    if (!_mixerInstance || i >= _snapShots.size()) return;
    if (auto* snapshot = _mixerInstance->findSnapshot(_snapShots[i])) snapshot->transitionTo(0);
    else platform::log::error("race: the mixer has no snapshot \"" + _snapShots[i] + "\"");
}

void Gamemanager::setMixerFloat(const char* parameter, float value) {
    if (_mixerInstance) _mixerInstance->setFloat(parameter, value);
}

void Gamemanager::playAudioShot(const std::string& clip) {
    if (_interfaceSoundSource && !clip.empty()) _interfaceSoundSource->playOneShot(clip);
}

void Gamemanager::playClip(UIClips clip) {
    const size_t i = size_t(clip);
    if (i < _gameInterfaceSound.size()) playAudioShot(_gameInterfaceSound[i]);
}

void Gamemanager::playMusic(MusicTracks track) {
    const size_t i = size_t(track);
    if (!_gameMusicSource || i >= _gameMusicTracks.size()) return;
    // Both tracks share one source, so starting one replaces the other; pause and resume rely on
    // this.
    _gameMusicSource->setClip(_gameMusicTracks[i]);
    _gameMusicSource->play();
}

const std::string& Gamemanager::getCarsName(int carName) const {
    // The function returns a reference, so the empty name must outlive the call. For a valid index
    // the reference points into _gameplayCars and is good only while that list is unchanged.
    static const std::string none;
    if (carName < 0 || size_t(carName) >= _gameplayCars.size()) return none;
    return _gameplayCars[size_t(carName)];
}

// ---------------------------------------------------------------- buttons for the player's car

void Gamemanager::playerRespawner() {
    if (_playerWaypointManager) _playerWaypointManager->respwan();
}

// The inputs are looked up in start(), so before that, or without a player's car, this button and
// the six below do nothing.
void Gamemanager::OnNos() {
    if (_playerCustomInputs) _playerCustomInputs->NoSUsed();
}
void Gamemanager::handBrakeDown() {
    if (_playerCustomInputs) _playerCustomInputs->OnHandBrakeDown();
}
void Gamemanager::handBrakeUp() {
    if (_playerCustomInputs) _playerCustomInputs->OnHandBrakeUp();
}
void Gamemanager::OnSteerDownLeft() {
    if (_playerCustomInputs) _playerCustomInputs->OnSteerDownLeft();
}
void Gamemanager::OnSteerDownRight() {
    if (_playerCustomInputs) _playerCustomInputs->OnSteerDownRight();
}
void Gamemanager::OnSteerUpLeft() {
    if (_playerCustomInputs) _playerCustomInputs->OnSteerUpLeft();
}
void Gamemanager::OnSteerUpRight() {
    if (_playerCustomInputs) _playerCustomInputs->OnSteerUpRight();
}
