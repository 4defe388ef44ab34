// The race's decision, the result dialog, the rewards and the ways out of the race.
#include <algorithm>

#include "platform/ads/ad_service.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "damage/gameplay_demage_handler.h"
#include "race/computer_driver.h"
#include "race/gamemanager.h"
#include "race/local_way_point_manager.h"
#include "race/time_text.h"
#include "record/session_variables.h"

namespace {

void setText(platform::ui::Text* text, const std::string& value) {
    if (text) text->setText(value);
}

// The daily tasks' counters: 0 races finished, 1 races won, 2 podium finishes. A counter
// stops at its target, where the menu marks the task done.
void advanceTask(platform::Prefs& prefs, int task) {
    const std::string key = "DT#" + std::to_string(task) + "Count";
    const int count = prefs.getInt(key, 0);
    const int target = prefs.getInt("DT#" + std::to_string(task) + "TCount", 0);
    if (count < target) prefs.setInt(key, count + 1);
}

}  // namespace

void Gamemanager::gameOver(int p) {
    if (_gameDecision) return;
    if (p < 1 || p > 4) {
        platform::log::error("race: a finishing position of " + std::to_string(p) + " is outside 1 to 4; the result shows " +
                             std::to_string(std::clamp(p, 1, 4)));
        p = std::clamp(p, 1, 4);
    }
    _decidedPosition = p;
    if (_mapCamera) _mapCamera->setActive(false);
    handPlayerToComputer();
    _gameDecision = true;
    if (_gamplayCanvas) _gamplayCanvas->setEnabled(false);
    transitionTo(SnapShotsStates::Pause);
    playMusic(MusicTracks::Pause);
    OnSoundValueChangedOver();
    destroyEnemyCars();

    auto& fields = _playerWinDialogsField;
    const int gold = _handle._winScore / p;
    setText(fields._position, std::to_string(p));
    setText(fields._positionPostWords, _positonPostWordsArray[size_t(p - 1)]);
    setText(fields._score, std::to_string(gold));
    std::vector<float> laps = _playerWaypointManager ? _playerWaypointManager->_localTimeRecords : std::vector<float>{};
    std::sort(laps.begin(), laps.end());
    setText(fields._time, laps.empty() ? "00:00:00" : GPF::getTimeRepresentationClassic(laps.front()));

    auto& prefs = engine().prefs();
    const bool levelRace = !demoRace();
    for (auto* star : fields._stars)
        if (star) star->setActive(false);
    // The race's result (stars, career, damage, gold, daily tasks) is kept whole or not at
    // all: a crash in the middle must not leave the gold without the stars.
    platform::PrefsBatch result(prefs);
    if (levelRace) {
        if (p <= 3) {
            if (size_t(p - 1) < fields._stars.size() && fields._stars[size_t(p - 1)]) fields._stars[size_t(p - 1)]->setActive(true);
            SessionVariables::Set_Level_Stars(prefs, p - 1);
        } else {
            SessionVariables::Set_Level_Stars(prefs, 3);
        }
    }
    showDialog(Dialogs::GameOver, true);
    if (levelRace) setGameOverVariables();
    SessionVariables::addReward(prefs, gold);
    advanceDailyTasks(p);
    if (!result.commit()) platform::log::error("race: the result of this race could not be saved; the record is as it was before it");
    invoke("AddsCall", 0.15);
}

void Gamemanager::handPlayerToComputer() {
    if (!_player) return;
    const bool stop = _currentGameMode == GameModes::Elimination;
    ComputerDriver::takeOver(*_player, ComputerDriver::AfterDecision{3, true, stop});
}

void Gamemanager::destroyEnemyCars() {
    // The distance sign may hang on one of them; it must not go with it.
    if (_distanceCanvas) {
        _distanceCanvas->transform().setParent(nullptr, true);
        _distanceCanvas->setActive(false);
    }
    for (auto* enemy : scene().findAllWithTag("Enemy")) scene().destroy(*enemy);
}

void Gamemanager::setGameOverVariables() {
    auto& prefs = engine().prefs();
    SessionVariables::Apply_Car_Demage(prefs, prefs.getInt(SessionVariables::INFLICT_DEMAGE, 0));
    if (_localDemageHandler) _localDemageHandler->updateDemageVisuals();
}

void Gamemanager::advanceDailyTasks(int position) {
    auto& prefs = engine().prefs();
    advanceTask(prefs, 0);
    if (position == 1) advanceTask(prefs, 1);
    if (position <= 3) advanceTask(prefs, 2);
}

// The advert of the pause and of the race end. A new player's first race, the demo race,
// shows none.
void Gamemanager::AddsCall() {
    if (demoRace()) return;
    auto& ads = engine().service<platform::ads::Advertising>();
    if (ads.isReady()) ads.show();
}

void Gamemanager::showDialog(Dialogs dialog, bool shown) {
    const size_t i = size_t(dialog);
    if (i >= _dialogs.size() || !_dialogs[i]) return;
    auto* parent = _dialogs[i]->transform().parent();
    if (shown) {
        if (parent) parent->gameObject().setActive(true);
        _dialogs[i]->setActive(true);
    } else {
        if (parent) parent->gameObject().setActive(false);
        _dialogs[i]->setActive(false);
    }
}

void Gamemanager::OnNext() {
    if (demoRace()) {
        if (_localDemageHandler) {
            // The repair dialog's loading screen hands over; the dialog itself stays closed.
            if (_repairDialog && _localDemageHandler->_loading) {
                _repairDialog->setActive(true);
                for (auto* child : _repairDialog->transform().children())
                    child->gameObject().setActive(&child->gameObject() == _localDemageHandler->_loading);
            }
            _localDemageHandler->OnNext();
            return;
        }
        // Without the race's repair dialog the demo race hands over by itself, the same way.
        if (_loadingScreen) _loadingScreen->setActive(true);
        invoke("finishDemo", 2.0);
        return;
    }
    playClip(UIClips::GPButtonClick);
    if (_dialogs.size() > size_t(Dialogs::GameOver) && _dialogs[size_t(Dialogs::GameOver)])
        _dialogs[size_t(Dialogs::GameOver)]->setActive(false);
    if (_repairDialog) _repairDialog->setActive(true);
    else OnLeaveRace();
}

void Gamemanager::finishDemo() {
    engine().prefs().setInt("Demo", 1);
    engine().scenes().loadSceneAsync("Splash");
}

void Gamemanager::OnLeaveRace() {
    playClip(UIClips::GPButtonClick);
    if (_loadingScreen) _loadingScreen->setActive(true);
    engine().scenes().loadSceneAsync("Main Menu");
}

void Gamemanager::OnRestart() {
    playClip(UIClips::GPButtonClick);
    engine().scenes().loadScene(engine().scenes().current());
}

bool Gamemanager::confirmOpenDialog() {
    auto shown = [](platform::GameObject* o) { return o && o->activeInHierarchy(); };
    if (_dialogs.size() > size_t(Dialogs::Pause) && shown(_dialogs[size_t(Dialogs::Pause)])) {
        OnResume();
        return true;
    }
    if (_repairDialog && shown(_repairDialog)) {
        if (_localDemageHandler) _localDemageHandler->OnNext();
        else OnLeaveRace();
        return true;
    }
    if (_dialogs.size() > size_t(Dialogs::GameOver) && shown(_dialogs[size_t(Dialogs::GameOver)])) {
        OnNext();
        return true;
    }
    return false;
}
