/*
 * Prepares the race for its mode, brings in the opponents, times the eliminations and ranks a
 * time-attack lap. `InstantiateGameMode` has to run first, since it stores the mode, the settings
 * and the managers the other methods use. Eliminations are a chain of timers: the elimination
 * event leads to `setElimination`, then `Elimination` starts `EliminationProcessing` once a
 * second, and at zero that eliminates a car and schedules `Elimination` again.
 */
#include "race/game_mode_manger.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/text.h"
#include "race/computer_driver.h"
#include "race/gamemanager.h"
#include "race/race_dashboard.h"
#include "race/time_text.h"
#include "race/track_points.h"
#include "vehicle/trelk_camera_config.h"

namespace {

void setShown(platform::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}

// Shortest decimal text of a number: 5 reads "5", 2.5 reads "2.5".
std::string shortest(float value) {
    // `%g` writes at most six significant digits, so 32 characters are ample.
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

}  // namespace

void GameModeManger::fields(platform::FieldVisitor& v) {
    v.field("_eliminationTimeInterval", _eliminationTimeInterval);
    v.field("_eliminationCountDownBeginTime", _eliminationCountDownBeginTime);
    v.ref("_eliminationText", _eliminationText);
    v.ref("_eliminationNofier", _eliminationNofier);
    v.ref("_lapsCounter", _lapsCounter);
    v.ref("_eliminationTag", _eliminationTag);
    v.field("_timeCountDownStartClip", _timeCountDownStartClip);
    v.ref("_playerCurrentStanding", _playerCurrentStanding);
    v.ref("_medalPanel", _medalPanel);
    v.ref("_goldMedalText", _goldMedalText);
    v.ref("_silverMedalText", _silverMedalText);
    v.ref("_bronzeMedalText", _bronzeMedalText);
}

// The settings are copied into the member, so the caller's handler need not outlive the call.
void GameModeManger::InstantiateGameMode(GameModes _gameMode, const GameModesHandler& handler) {
    _mode = _gameMode;
    _gameModesHandler = handler;
    _gameManager = Gamemanager::_gameManagerInstantce;
    _localDashBoard = Gamemanager::_carDashBoard;
    // Medal times use the dashboard's format when there is one, and the shared helper otherwise.
    auto medal = [this](float seconds) {
        return _localDashBoard ? _localDashBoard->getTimeRepresentationClassic(seconds) : GPF::getTimeRepresentationClassic(seconds);
    };
    switch (_gameMode) {
        case GameModes::TimeAttack:
            if (_goldMedalText) _goldMedalText->setText(medal(handler.GoldTime));
            if (_silverMedalText) _silverMedalText->setText(medal(handler.SilverTime));
            if (_bronzeMedalText) _bronzeMedalText->setText(medal(handler.BronzeTime));
            setShown(_medalPanel, true);
            setShown(_playerCurrentStanding, false);
            break;
        case GameModes::Elimination:
            setShown(_medalPanel, false);
            _trackPointsManager = Gamemanager::_trackManager;
            setShown(_lapsCounter, false);
            // The callback captures `this`, so the component must still exist when the event
            // fires.
            Gamemanager::_elimEvent.add([this] { setElimination(); });
            break;
        default:
            setShown(_medalPanel, false);
            break;
    }
}

// Opponent i takes place i, car number `cars[i]` and speed i. One that is skipped leaves its place
// empty and does not shift the others.
void GameModeManger::InstantiateEnemies() {
    if (_mode == GameModes::TimeAttack) return;
    _enemyPositions = scene().findAllWithTag("Enemy Pos");
    const auto& cars = _gameModesHandler._enemyCarsReference;
    for (size_t i = 0; i < cars.size(); ++i) {
        // With 3 places and 5 opponents, i = 3 logs the shortage and ends the loop after three.
        if (i >= _enemyPositions.size()) {
            platform::log::error("race: the level has " + std::to_string(_enemyPositions.size()) +
                                 " opponent places for " + std::to_string(cars.size()) + " opponents; the rest stay out");
            break;
        }
        // Without a manager the name is empty and the opponent is skipped below. The reference
        // binds to a temporary, which lives until the end of this pass.
        const std::string& name = _gameManager ? _gameManager->getCarsName(cars[i]) : std::string();
        if (name.empty()) {
            platform::log::error("race: no race car " + std::to_string(cars[i]) + " for opponent " + std::to_string(i));
            continue;
        }
        auto& spot = _enemyPositions[i]->transform();
        // Tagged before its components load, so none of them takes it for the player's car.
        scene().beginBatch();
        auto* car = engine().instantiate(Gamemanager::GAMEPLAY_CARS_PATH + name, spot.position(), spot.rotation());
        if (car) car->setTag("Enemy");
        // Comes before the null check so that the batch is closed even when no car was made.
        scene().endBatch();
        if (!car) continue;
        // The player's inputs and the camera's configuration are not an opponent's.
        for (auto& c : car->components()) {
            const std::string type = c->typeName();
            if (type == "CustomInputs" || type == "Trelk_CameraConfig") c->setEnabled(false);
        }
        // A missing speed becomes 0, which `attachHeld` takes as the car's own top speed.
        const float speed = i < _gameModesHandler._enemyCarsSpeed.size() ? _gameModesHandler._enemyCarsSpeed[i] : 0.0f;
        // Done before the car is activated, so a car with a driver is already held at the start.
        // The result is not used: a car without a driver still joins `_enemies`.
        ComputerDriver::attachHeld(*car, speed);
        car->setActive(true);
        _enemies.push_back(car);
    }
}

// With the default timings the first countdown starts 30 seconds after the event and the first car
// goes at 35; later ones follow every 15 seconds.
void GameModeManger::setElimination() { invoke("Elimination", FIRST_ELIMINATION_BEGIN); }

void GameModeManger::Elimination() {
    if (_gameManager) _gameManager->playAudioShot(_timeCountDownStartClip);
    _eliminationTime = _eliminationCountDownBeginTime;
    setShown(_eliminationNofier, true);
    invokeRepeating("EliminationProcessing", 0, 1);
}

// Shows the value before lowering it: a start of 5 reads 5, 4, 3, 2, 1, 0 over six calls, and the
// call that shows 0 eliminates.
void GameModeManger::EliminationProcessing() {
    if (_eliminationText) _eliminationText->setText("Elimination in " + shortest(_eliminationTime) + " sec");
    if (_eliminationTime > 0) {
        _eliminationTime -= 1;
        return;
    }
    setShown(_eliminationTag, true);
    if (_trackPointsManager) _trackPointsManager->eliminatePlayer();
    // Without this the repeating call would go on at zero and eliminate another car every second.
    cancelInvoke("EliminationProcessing");
    setShown(_eliminationNofier, false);
    invoke("Elimination", _eliminationTimeInterval);
    invoke("disableEliminationTag", 3);
    if (_gameManager) _gameManager->playAudioShot(_timeCountDownStartClip);
}

void GameModeManger::disableEliminationTag() { setShown(_eliminationTag, false); }

// Limits are inclusive and tested from the best down, so the times must rise from gold to bronze.
// With 60, 70 and 80, a lap of 70 gives 2 and 80.1 gives 4.
int GameModeManger::evaluateTimeBasedPosition(float _seconds) const {
    if (_seconds <= _gameModesHandler.GoldTime) return 1;
    if (_seconds <= _gameModesHandler.SilverTime) return 2;
    if (_seconds <= _gameModesHandler.BronzeTime) return 3;
    return 4;
}
