/*
 * Links the intro's steps with delayed calls made by name: moveToPosition, activateObject and
 * setSprite run once per shot, then depthSettings and enableGo hand over to the race.
 * _initialIndex selects both the shot and its countdown object, and _spriteStatus tells update
 * which way to fade the overlay. CustomAwake starts the chain; update runs beside it and only
 * drifts the rig and colours the overlay, so the timing does not depend on it.
 */
#include "race/intro_camera_animation.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "race/gamemanager.h"

void IntroCameraAnimation::fields(platform::FieldVisitor& v) {
    v.ref("_localSprite", _localSprite);
    v.field("_mainCameraTargetMask", _mainCameraTargetMask);
    v.field("_localCamera", _localCamera);
    v.field("_spriteFadeOutTime", _spriteFadeOutTime);
    v.field("_spriteFadeInTime", _spriteFadeInTime);
    v.field("_motionSpeed", _motionSpeed);
    v.refs("_targetObjects", _targetObjects);
    v.field("_fadeInColor", _fadeInColor);
    v.field("_fadeOutColor", _fadeOutColor);
    v.ref("_localCam", _localCam);
    v.field("_whooshSound", _whooshSound);
}

// The Gamemanager statics are read once here, so they have to be set before this call. The order
// in which findAllWithTag returns the objects is the order of the shots.
void IntroCameraAnimation::CustomAwake() {
    _camPos = scene().findAllWithTag("CamPos");
    _raceCamera = Gamemanager::_mainCamera;
    _gameManager = Gamemanager::_gameManagerInstantce;
    _parent = transform().parent();
    moveToPosition();
    _enable = true;
}

// _initialIndex starts at -1, so the first call takes shot 0. A full pass lasts 1.2 + 3.0 + 1.2 =
// 5.4 s. When shots are lacking, the chain still goes on, because enableGo at its end is what
// turns the controls on.
void IntroCameraAnimation::moveToPosition() {
    ++_initialIndex;
    if (_parent && size_t(_initialIndex) < _camPos.size()) {
        auto& shot = _camPos[size_t(_initialIndex)]->transform();
        _parent->setPosition(shot.position());
        _parent->setRotation(shot.rotation());
    } else if (size_t(_initialIndex) >= _camPos.size()) {
        platform::log::error("race: the level has " + std::to_string(_camPos.size()) + " intro shots (\"CamPos\"); shot " +
                             std::to_string(_initialIndex) + " keeps the camera where it is");
    }
    invoke("activateObject", 1.2);
    _spriteStatus = true;
}

void IntroCameraAnimation::activateObject() {
    if (_gameManager) _gameManager->playAudioShot(_whooshSound);
    // Each countdown object gives way to the next.
    showTarget(_initialIndex - 1, false);
    showTarget(_initialIndex, true);
    invoke("setSprite", 3.0);
}

void IntroCameraAnimation::setSprite() {
    _spriteStatus = false;
    // Shots 0 and 1 lead to another shot, with 1.2 s for the overlay to fade in before the cut;
    // shot 2 ends the loop.
    if (_initialIndex <= 1) {
        invoke("moveToPosition", 1.2);
    } else {
        // Has to come before depthSettings, which schedules enableGo: cancelling afterwards would
        // drop that call too.
        cancelInvoke();
        depthSettings();
    }
}

void IntroCameraAnimation::depthSettings() {
    if (_localCam) {
        _localCam->clearFlags = platform::CameraClear::Depth;
        _localCam->cullingMask = _localCamera;
    }
    if (_raceCamera) _raceCamera->cullingMask = _mainCameraTargetMask;
    if (_localSprite) _localSprite->setEnabled(false);
    showTarget(2, false);
    showTarget(3, true);
    invoke("enableGo", 1.3);
}

void IntroCameraAnimation::enableGo() {
    if (_gameManager) _gameManager->enableControls();
    if (_localCam) scene().destroy(_localCam->gameObject(), 0.7);
}

// An index outside the list or an empty slot is ignored. The first shot relies on this when it
// asks to hide object -1.
void IntroCameraAnimation::showTarget(int index, bool shown) {
    if (index >= 0 && size_t(index) < _targetObjects.size() && _targetObjects[size_t(index)])
        _targetObjects[size_t(index)]->setActive(shown);
}

// The final object goes with the intro camera, 0.7 s into the race.
void IntroCameraAnimation::onDestroy() {
    // Before shot 2 the chain cannot have reached depthSettings, so object 3 has not been shown by
    // it.
    if (_initialIndex >= 2) showTarget(3, false);
}

void IntroCameraAnimation::update() {
    // The drift and the fades are only to be seen; headless runs skip them.
    if (!_enable || !engine().presenting()) return;
    const float dt = float(engine().time().deltaTime);
    if (_parent) _parent->setPosition(_parent->position() - _parent->forward() * dt * _motionSpeed);
    if (!_localSprite) return;
    const bool out = _spriteStatus;
    // The fade "times" act as rates: each frame covers this share of the colour difference still
    // left. At 1.5 a frame of 0.1 s covers 15 %, so the fade slows as it nears its goal, and the
    // cap at 1 stops a long frame from overshooting.
    const float fraction = std::min(1.0f, dt * (out ? _spriteFadeOutTime : _spriteFadeInTime));
    const platform::Color from = _localSprite->color(), to = out ? _fadeOutColor : _fadeInColor;
    _localSprite->setColor(platform::Color{from.r + (to.r - from.r) * fraction, from.g + (to.g - from.g) * fraction,
                                           from.b + (to.b - from.b) * fraction, from.a + (to.a - from.a) * fraction});
}
