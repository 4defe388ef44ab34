/*
 * Drives the race display from the player's car and the race's central object. load() finds what
 * the scene itself holds, start() adds the player's references and subscribes to the start event,
 * and update() then refreshes the clock, speed and gauge. The clock stands until the event has set
 * _startGame. View and control choices live in the preferences, which the button handlers write
 * and the display reads back. Most links may be null, and the part that needs one is then skipped.
 */
#include "car/car_dash_board.h"

#include <cmath>

#include "car/custom_inputs.h"
#include "car/hud_animation.h"
#include "car/nos_handler.h"
#include "car/race_links.h"
#include "car/time_text.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_car_controller.h"

namespace car {

namespace {
// Both helpers accept null, so a scene that leaves a reference unset needs no check at the call.
void setShown(platform::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
void setText(platform::ui::Text* text, std::string value) {
    if (text) text->setText(std::move(value));
}
}  // namespace

void CarDashBoard::CameraModes::fields(platform::FieldVisitor& v) {
    v.field("_distance", _distance);
    v.field("_height", _height);
    v.field("_cameraPostion", _cameraPostion);
}

void CarDashBoard::fields(platform::FieldVisitor& v) {
    v.ref("_MPH", _MPH);
    v.ref("_bestTime", _bestTime);
    v.ref("_playerPosition", _playerPosition);
    v.ref("_playerLapCount", _playerLapCount);
    v.ref("_playerPositionNotification", _playerPositionNotification);
    v.ref("_playerCurrentTimer", _playerCurrentTimer);
    v.ref("_nosImage", _nosImage);
    v.refs("_tiltControls", _tiltControls);
    v.refs("_touchControls", _touchControls);
    v.field("_enableTime", _enableTime);
    v.field("_lapCompleteClip", _lapCompleteClip);
    v.field("_playerPositionChangeClip", _playerPositionChangeClip);
    v.ref("_wrongWayObject", _wrongWayObject);
    v.records("_cameraModes", _cameraModes);
    v.field("_defaultCameraMode", _defaultCameraMode);
    v.ref("_demoDialog", _demoDialog);
    v.refs("_dialogs", _dialogs);
    v.refs("_buttonsToClose", _buttonsToClose);
    v.refs("_nosButtons", _nosButtons);
}

void CarDashBoard::load() {
    _gamemanager = findRaceCentral(scene());
    _localAudioSource = &gameObject().addComponent<platform::audio::AudioSource>();
    if (auto* camera = scene().findWithTag("MainCamera")) _cameraTransform = &camera->transform();
    // The level animation sits on the parent of the gauge image, not on the image itself, whose
    // scale nosGauge() changes.
    if (_nosImage)
        if (auto* parent = _nosImage->transform().parent()) _animationComponent = parent->gameObject().getComponent<HudAnimation>();
    if (_playerPositionNotification)
        _playerPositionAnimationComponent = _playerPositionNotification->gameObject().getComponent<HudAnimation>();

    if (engine().prefs().getInt("Demo", 0) == 1) {
        processControls();
    } else {
        for (auto* object : _buttonsToClose) setShown(object, false);
        for (auto* button : _nosButtons)
            if (button) button->setInteractable(false);
    }
}

// The race's bootstrap publishes the player's car and the chase camera, and empties the start
// event, in its own load step, which may come after this object's: both are taken before the
// first frame instead, so the order of the scene's objects does not matter.
void CarDashBoard::start() {
    // This comes first because the camera view is applied inside it and needs the chase camera.
    takePlayerReferences();
    // The lap and position clips are the race's interface sounds: the sound slider scales
    // them, and they still play once the race is decided (the cars are muted then).
    if (_gamemanager && _localAudioSource) _localAudioSource->setOutput(_gamemanager->mixerGroup(AudioGroups::Others));
    // A set startEvent_ means the handler is already subscribed, so a repeated start() does not
    // add it twice.
    if (_gamemanager && !startEvent_) {
        startEvent_ = &_gamemanager->startGameEvent();
        startSubscription_ = startEvent_->add([this] { StartGame(); });
    }
}

void CarDashBoard::takePlayerReferences() {
    if (!_gamemanager) return;
    _trelkCamera = _gamemanager->chaseCamera();
    if (auto* player = _gamemanager->player()) {
        _localController = player->getComponent<vehicle::Trelk_CarControllerV3>();
        _localNosHandler = player->getComponent<NosHandler>();
    }
    // Zero stands for no handler and switches off the gauge fill in nosGauge(), which divides by
    // this value.
    _nosMaxValue = _localNosHandler ? _localNosHandler->_maxNosAmmount : 0;
    applyCameraMode(engine().prefs().getInt("Camera Mode", 0));
}

// The subscribed lambda holds this object's pointer, so it must leave the event before the object
// goes. Clearing the pointer makes a second call harmless.
void CarDashBoard::onDestroy() {
    if (startEvent_) startEvent_->remove(startSubscription_);
    startEvent_ = nullptr;
}

void CarDashBoard::StartGame() { _startGame = true; }

void CarDashBoard::update() {
    if (_enableTime && _startGame) raceClock();
    if (_localController) setText(_MPH, std::to_string(int(_localController->speed)));
    nosGauge();
}

void CarDashBoard::raceClock() {
    const float sceneTime = float(engine().time().timeSinceSceneLoad());
    // The first call after the start signal fixes the reference time, cut to a whole second. If
    // that is at 12.7 s, the reference is 12 and the clock begins at 0.7; at 75.2 s it reads 63.2.
    if (!_setTime) {
        _setTime = true;
        _localTime = std::trunc(sceneTime);
    }
    _generalSeconds = std::fabs(_localTime - sceneTime);
    setText(_playerCurrentTimer, timeText(_generalSeconds));
}

// Formatting has a side effect here: each call plays the lap clip, if one is set. Use the classic
// variant for text that should stay silent.
std::string CarDashBoard::getTimeRepresentation(float _localSeconds) {
    if (_localAudioSource && !_lapCompleteClip.empty()) _localAudioSource->playOneShot(_lapCompleteClip);
    return timeText(_localSeconds);
}

std::string CarDashBoard::getTimeRepresentationClassic(float _localSeconds) { return timeText(_localSeconds); }

void CarDashBoard::nosGauge() {
    if (_nosImage && _localController && _nosMaxValue > 0) {
        auto& gauge = _nosImage->transform();
        const float target = _localController->NoS / _nosMaxValue;
        const float x = gauge.localScale().x;
        // Moves the bar by a share of the gap to its target. With a 0.02 s frame the share is
        // 0.06, so a bar at 1.0 heading for 0.5 goes to 0.97. The clamp stops frames longer than a
        // third of a second from overshooting.
        const float f = std::clamp(float(engine().time().deltaTime) * kGaugeBlendSpeed, 0.0f, 1.0f);
        gauge.setLocalScale({x + (target - x) * f, 1, 1});
    }
    if (!_animationComponent || !_localNosHandler) return;
    const int level = _localNosHandler->_nosLevel;
    // The animation's name, made once per level rather than every frame.
    static const std::string kNames[] = {"NoS 0 Animation", "NoS 1 Animation", "NoS 2 Animation"};
    // Levels outside the table get a name built on the spot, so the index stays within the three
    // entries.
    const std::string name = level >= 0 && level < 3 ? kNames[level] : "NoS " + std::to_string(level) + " Animation";
    // Levels 1 and 2 are left to run while their animation plays; starting them again every frame
    // would hold them at the beginning. Any other level calls Play each frame.
    if ((level == 1 || level == 2) && _animationComponent->IsPlaying(name)) return;
    _animationComponent->Play(name);
}

void CarDashBoard::applyCameraMode(int mode) {
    if (mode < 0 || size_t(mode) >= _cameraModes.size()) return;  // a stored mode this HUD does not have
    const CameraModes& m = _cameraModes[size_t(mode)];
    // The view is split over two objects: distance and height go to the chase camera, the local
    // position to the main camera's transform. Either can be absent without blocking the other.
    if (_trelkCamera) {
        _trelkCamera->distance = m._distance;
        _trelkCamera->height = m._height;
    }
    if (_cameraTransform) _cameraTransform->setLocalPosition(m._cameraPostion);
}

void CarDashBoard::changeCameraMode() {
    // Cycles 0, 1, 2 and back to 0; the count is fixed here and does not follow the size of
    // _cameraModes.
    _defaultCameraMode = _defaultCameraMode < 2 ? _defaultCameraMode + 1 : 0;
    applyCameraMode(_defaultCameraMode);
    engine().prefs().setInt("Camera Mode", _defaultCameraMode);
}

// Does not write the preference, unlike the camera button. A mode outside 0 to 2 leaves both the
// view and the button's position in the cycle alone.
void CarDashBoard::showCameraMode(int mode) {
    if (mode < 0 || mode > 2) return;
    _defaultCameraMode = mode;
    applyCameraMode(mode);
}

void CarDashBoard::playPlayerPositionAnimation(int _position) {
    setText(_playerPositionNotification, std::to_string(_position));
    if (_playerPositionAnimationComponent) _playerPositionAnimationComponent->Play("Position Animation");
    if (_localAudioSource && !_playerPositionChangeClip.empty()) _localAudioSource->playOneShot(_playerPositionChangeClip);
}

// Looked up on every call instead of cached, so a player published later is still found. With no
// player the result is null and the brake handlers drop the press.
CustomInputs* CarDashBoard::playerInputs() const {
    auto* player = _gamemanager ? _gamemanager->player() : nullptr;
    return player ? player->getComponent<CustomInputs>() : nullptr;
}

void CarDashBoard::onBrakeDown() {
    if (auto* inputs = playerInputs()) inputs->onBrakeDown();
}

void CarDashBoard::OnBrakeUp() {
    if (auto* inputs = playerInputs()) inputs->OnBrakeUp();
}

// Shows one control group and hides the other. The mode comes from the preference, so callers must
// store a new choice before calling this.
void CarDashBoard::processControls() {
    const bool tilt = engine().prefs().getInt("ControlMode", 0) != 0;
    for (auto* object : _tiltControls) setShown(object, tilt);
    for (auto* object : _touchControls) setShown(object, !tilt);
    if (auto* inputs = playerInputs()) inputs->readControlMode();
}

void CarDashBoard::swapControls() {
    auto& prefs = engine().prefs();
    // Any value other than 0 counts as tilt, so it swaps to 0, not only 1.
    prefs.setInt("ControlMode", prefs.getInt("ControlMode", 0) == 0 ? 1 : 0);
    processControls();
}

void CarDashBoard::activateTiltControls() {
    engine().prefs().setInt("ControlMode", 1);
    processControls();
    // Choosing a mode also answers the panel: this hides it and resumes the race, even if the
    // choice did not change anything.
    disableControlSelectPanel();
}

void CarDashBoard::activateButtonControls() {
    engine().prefs().setInt("ControlMode", 0);
    processControls();
    disableControlSelectPanel();
}

// Only schedules the panel. The pause belongs to activatePanel(), so this call does not stop the
// race itself.
void CarDashBoard::enableControlSelectPanel() { invoke("activatePanel", kControlSelectDelay); }

void CarDashBoard::setDialogShown(bool shown) {
    // The size check lets a scene with an empty dialog list still show and hide _demoDialog.
    if (size_t(CONTROL_SELECT) < _dialogs.size()) setShown(_dialogs[CONTROL_SELECT], shown);
    setShown(_demoDialog, shown);
}

// Pausing here is paired with the resume in disableControlSelectPanel(); a new way to close the
// panel should go through that method, or the race stays paused.
void CarDashBoard::activatePanel() {
    if (_gamemanager) _gamemanager->OnDemoPause();
    setDialogShown(true);
}

void CarDashBoard::disableControlSelectPanel() {
    if (_gamemanager) _gamemanager->OnDemoResume();
    setDialogShown(false);
}

}  // namespace car
