/*
 * Runs the race clock from the start signal and shows the short-lived notices. start creates the
 * audio source and subscribes to the signal; from then on update derives the time from the scene
 * clock and writes it to the timer text. The control-select panel pauses the demo when it opens,
 * and OnSelectControlMode resumes it.
 */
#include "race/race_board.h"

#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/text.h"
#include "race/gamemanager.h"
#include "race/time_text.h"

void RaceBoard::fields(platform::FieldVisitor& v) {
    v.ref("_playerPosition", _playerPosition);
    v.ref("_playerLapCount", _playerLapCount);
    v.ref("_bestTime", _bestTime);
    v.ref("_playerCurrentTimer", _playerCurrentTimer);
    v.ref("_playerPositionNotification", _playerPositionNotification);
    v.ref("_wrongWayObject", _wrongWayObject);
    v.ref("_controlSelectPanel", _controlSelectPanel);
    v.field("_lapCompleteClip", _lapCompleteClip);
    v.field("_playerPositionChangeClip", _playerPositionChangeClip);
    v.field("_notificationSeconds", _notificationSeconds);
}

void RaceBoard::start() {
    // The source is made here rather than bound in fields, so the clips stay silent until start
    // has run; the playing methods check for null.
    _localAudioSource = &gameObject().addComponent<platform::audio::AudioSource>();
    _localAudioSource->setOutput(Gamemanager::_gameManagerInstantce
                                     ? Gamemanager::_gameManagerInstantce->mixerGroup(car::AudioGroups::Others)
                                     : nullptr);
    if (Gamemanager::_gameManagerInstantce)
        Gamemanager::_startGame.add([this] { onStartGame(); });
    if (_wrongWayObject) _wrongWayObject->setActive(false);
    if (_playerPositionNotification) _playerPositionNotification->gameObject().setActive(false);
    if (_controlSelectPanel) _controlSelectPanel->setActive(false);
}

void RaceBoard::onStartGame() { _startGame = true; }

void RaceBoard::update() {
    if (!_startGame) return;
    const double sceneTime = engine().time().timeSinceSceneLoad();
    if (!_setTime) {
        _setTime = true;
        // The zero point is rounded down to a whole second, so the clock does not begin at exactly
        // 0. A signal seen at 18.3 s sets 18, and the first reading is 0.3 s.
        _localTime = std::floor(sceneTime);
    }
    // The difference is negative once time moves on, and fabs turns it into elapsed time: at scene
    // time 80.5 with a zero point of 18 it gives 62.5. Before the signal generalSeconds() stays 0.
    _generalSeconds = float(std::fabs(_localTime - sceneTime));
    if (_playerCurrentTimer) _playerCurrentTimer->setText(GPF::getTimeRepresentationClassic(_generalSeconds));
}

void RaceBoard::playPlayerPositionAnimation(int position) {
    ++_positionAnimationPlays;
    if (_playerPositionNotification) {
        _playerPositionNotification->setText(std::to_string(position));
        _playerPositionNotification->gameObject().setActive(true);
        // Restarts the countdown when places are gained in quick succession. With 1.5 s, gains at
        // 10.0 and 11.0 hide the notice at 12.5; without the cancel, the first call would hide it
        // at 11.5.
        cancelInvoke("hidePositionNotification");
        invoke("hidePositionNotification", _notificationSeconds);
    }
    if (_localAudioSource && !_playerPositionChangeClip.empty()) _localAudioSource->playOneShot(_playerPositionChangeClip);
}

void RaceBoard::hidePositionNotification() {
    if (_playerPositionNotification) _playerPositionNotification->gameObject().setActive(false);
}

// Also plays the lap-complete clip, so call it once per finished lap. getTimeRepresentationClassic
// gives the same text without the sound.
std::string RaceBoard::getTimeRepresentation(float seconds) {
    if (_localAudioSource && !_lapCompleteClip.empty()) _localAudioSource->playOneShot(_lapCompleteClip);
    return GPF::getTimeRepresentationClassic(seconds);
}

std::string RaceBoard::getTimeRepresentationClassic(float seconds) { return GPF::getTimeRepresentationClassic(seconds); }

void RaceBoard::enableControlSelectPanel() { invoke("activatePanel", 2.0); }

void RaceBoard::activatePanel() {
    // Returning before OnDemoPause matters: without a panel there would be no button to resume the
    // race.
    if (!_controlSelectPanel) return;
    _controlSelectPanel->setActive(true);
    if (auto* manager = Gamemanager::_gameManagerInstantce) manager->OnDemoPause();
}

void RaceBoard::OnSelectControlMode(int mode) {
    // Any mode other than 1 is stored as 0.
    engine().prefs().setInt("ControlMode", mode == 1 ? 1 : 0);
    if (_controlSelectPanel) _controlSelectPanel->setActive(false);
    if (auto* manager = Gamemanager::_gameManagerInstantce) manager->OnDemoResume();
}
