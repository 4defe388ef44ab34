#include "race/track_points.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/text.h"
#include "race/game_mode_manger.h"
#include "race/gamemanager.h"
#include "race/local_way_point_manager.h"
#include "race/race_dashboard.h"

void TrackPoints::fields(platform::FieldVisitor& v) {
    v.field("_totalLaps", _totalLaps);
    v.refs("_trackPoints", _trackPoints);
}

void TrackPoints::collectTrackPoints() {
    if (_collected) return;
    _collected = true;
    std::erase(_trackPoints, nullptr);
    if (_trackPoints.empty()) _trackPoints = scene().findAllWithTag("Check Point");
    if (_trackPoints.size() < 2) platform::log::error("race: the track has " + std::to_string(_trackPoints.size()) + " track points; laps cannot count");
}

void TrackPoints::start() {
    collectTrackPoints();
    _globalGameManager = Gamemanager::_gameManagerInstantce;
    _globalGameModeManager = Gamemanager::_localGameModeManager;
    _distanceCanvas = Gamemanager::_distanceCanvasObject;
    _distanceText = Gamemanager::_distanceCanvasText;
    if (Gamemanager::_player) _playerWayPointManager = Gamemanager::_player->getComponent<LocalWayPointManager>();
    _dashBoard = Gamemanager::_carDashBoard;
    _wrongWay = _dashBoard ? _dashBoard->wrongWayObject() : nullptr;
    if (_dashBoard && _dashBoard->playerPositionText()) _dashBoard->playerPositionText()->setText("0/0");
}

void TrackPoints::update() { CheckPositions(); }

void TrackPoints::onDestroy() {
    for (auto& s : _localPositionDeterminer)
        if (!s.gone && s.manager) s.manager->trackManagerGone();
}

void TrackPoints::addCar(LocalWayPointManager& manager, platform::GameObject& car, float progress) {
    collectTrackPoints();
    manager.registeredIn(*this);
    _localPositionDeterminer.push_back({&car, &manager, progress, false});
}

void TrackPoints::setProgress(const LocalWayPointManager& manager, float progress) {
    for (auto& s : _localPositionDeterminer)
        if (s.manager == &manager && !s.gone) s.progress = progress;
}

void TrackPoints::carGone(const LocalWayPointManager& manager) {
    for (auto& s : _localPositionDeterminer)
        if (s.manager == &manager) {
            s.gone = true;
            s.car = nullptr;
            s.manager = nullptr;
        }
}

std::vector<TrackPoints::Standing> TrackPoints::ordered(bool largestFirst) const {
    auto copy = _localPositionDeterminer;
    std::stable_sort(copy.begin(), copy.end(), [largestFirst](const Standing& a, const Standing& b) {
        return largestFirst ? a.progress > b.progress : a.progress < b.progress;
    });
    return copy;
}

void TrackPoints::CheckPositions() {
    const auto ranking = ordered(true);
    int counter = 0;
    platform::GameObject* ahead = nullptr;
    float aheadProgress = 0, playerProgress = 0;
    for (const auto& entry : ranking) {
        // A car that is gone, or going at the end of this frame (the opponents after the
        // decision), stops the ranking here.
        if (entry.gone || !entry.car || entry.car->isDestroyed()) return;
        ++counter;
        if (entry.car->compareTag("Player")) {
            _playerPosition = counter;
            playerProgress = std::fabs(entry.progress);
            if (_lastPosition == -1) _lastPosition = _playerPosition;
            else if (_playerPosition < _lastPosition && _dashBoard) _dashBoard->playPlayerPositionAnimation(_playerPosition);
            break;
        }
        ahead = entry.car;
        aheadProgress = std::fabs(entry.progress);
    }
    if (_distanceCanvas) {
        if (ahead) {
            if (!_distanceCanvas->activeSelf()) _distanceCanvas->setActive(true);
            _distanceCanvas->transform().setParent(&ahead->transform(), true);
            if (_distanceText) {
                char text[32];
                std::snprintf(text, sizeof text, "%04.0f", double(std::fabs(playerProgress - aheadProgress)));
                _distanceText->setText(text);
            }
        } else {
            _distanceCanvas->setActive(false);
        }
    }
    _lastPosition = _playerPosition;
    if (_dashBoard && _dashBoard->playerPositionText())
        _dashBoard->playerPositionText()->setText(std::to_string(counter) + "/" + std::to_string(_localPositionDeterminer.size()));
}

platform::GameObject* TrackPoints::getLastPlayer() const {
    if (_localPositionDeterminer.empty()) return nullptr;
    return ordered(false).front().car;
}

void TrackPoints::eliminatePlayer() {
    // Once the race is decided an elimination changes nothing; nor does one that finds a
    // car already gone.
    if (_globalGameManager && _globalGameManager->gameDecision()) return;
    auto* last = getLastPlayer();
    if (!last || last->isDestroyed() || !last->activeInHierarchy()) return;
    if (last->compareTag("Player")) {
        if (_globalGameManager) _globalGameManager->gameOver(_lastPosition);
        return;
    }
    std::erase_if(_localPositionDeterminer, [last](const Standing& s) { return s.car == last; });
    last->setActive(false);
    CheckPositions();
    if (_localPositionDeterminer.size() == 1 && _globalGameManager) _globalGameManager->gameOver(_lastPosition);
}

void TrackPoints::classicEvaluation() {
    if (!_globalGameManager || !_globalGameModeManager) return;
    switch (_globalGameManager->currentGameMode()) {
        case GameModes::Classic:
            _globalGameManager->gameOver(_lastPosition);
            break;
        case GameModes::TimeAttack: {
            if (!_playerWayPointManager || _playerWayPointManager->_localTimeRecords.empty()) return;
            auto laps = _playerWayPointManager->_localTimeRecords;
            std::sort(laps.begin(), laps.end());
            _globalGameManager->gameOver(_globalGameModeManager->evaluateTimeBasedPosition(laps.front()));
            break;
        }
        case GameModes::Elimination:
            break;
    }
}
