/*
 * Keeps one Standing per registered car and turns their progress into places. Waypoint managers
 * enter cars through addCar, feed setProgress and report a loss through carGone; update then ranks
 * the list, moves the distance sign and writes the HUD text. The place found there is kept in
 * _lastPosition, which eliminatePlayer and classicEvaluation pass to Gamemanager when the race
 * ends. Pointers to the shared race objects are copied once in start and may be null, so each use
 * checks them.
 */
#include "race/track_points.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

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

// Called from both start and addCar, because a car may register before this component starts; the
// flag makes the work happen once. Null entries go first, so a list holding nothing else also
// falls back to the tag search.
void TrackPoints::collectTrackPoints() {
    if (_collected) return;
    _collected = true;
    std::erase(_trackPoints, nullptr);
    if (_trackPoints.empty()) _trackPoints = scene().findAllWithTag("Check Point");
    if (_trackPoints.size() < 2) platform::log::error("race: the track has " + std::to_string(_trackPoints.size()) + " track points; laps cannot count");
}

void TrackPoints::start() {
    collectTrackPoints();
    // These are copies of Gamemanager's static pointers, so a value set there after this start is
    // not seen here.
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
    // The managers hold a link back to this object from registeredIn, so those still alive are
    // told that it is ending.
    for (auto& s : _localPositionDeterminer)
        if (!s.gone && s.manager) s.manager->trackManagerGone();
}

void TrackPoints::addCar(LocalWayPointManager& manager, platform::GameObject& car, float progress) {
    collectTrackPoints();
    // The track points are collected by now, so the manager can read them when it is told.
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
            // The entry stays, with its pointers cleared, because CheckPositions reads it as a
            // stop mark and the car still counts in the total on the HUD.
            s.gone = true;
            s.car = nullptr;
            s.manager = nullptr;
        }
}

std::vector<TrackPoints::Standing> TrackPoints::ordered(bool largestFirst) const {
    std::vector<Standing> out;
    rank(largestFirst, out);
    return out;
}

void TrackPoints::rank(bool largestFirst, std::vector<Standing>& out) const {
    // An insertion sort of a handful of cars, equal progress keeping the order the cars came
    // in (as a stable sort would), into a list kept between frames.
    out.assign(_localPositionDeterminer.begin(), _localPositionDeterminer.end());
    for (size_t i = 1; i < out.size(); ++i) {
        const Standing moving = out[i];
        size_t j = i;
        // The strict comparison is what keeps ties in order: progress 5, 7, 7 with the largest
        // first gives the second car, the third, then the first.
        for (; j > 0 && (largestFirst ? moving.progress > out[j - 1].progress : moving.progress < out[j - 1].progress); --j)
            out[j] = out[j - 1];
        out[j] = moving;
    }
}

namespace {
// Sets `text` to `value` unless it already shows it.
void show(platform::ui::Text& text, std::string_view value) {
    if (text.text() != value) text.setText(std::string(value));
}

// "%04.0f" of a distance, without printf for the whole metres it nearly always is.
void showDistance(platform::ui::Text& text, double metres) {
    char buffer[32];
    const double whole = std::nearbyint(metres);
    // Written as a negation so that NaN also takes the printf path, along with negative and huge
    // values that the whole-number path cannot handle.
    if (!(whole >= 0.0 && whole < 1e15)) {
        std::snprintf(buffer, sizeof buffer, "%04.0f", metres);
        show(text, buffer);
        return;
    }
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(whole)).ptr;
    const size_t count = size_t(end - digits);
    // Pads to four digits: 7.4 m shows 0007, while 12345 is shown in full.
    const size_t pad = count < 4 ? 4 - count : 0;
    std::fill_n(buffer, pad, '0');
    std::copy(digits, end, buffer + pad);
    show(text, std::string_view(buffer, pad + count));
}
}  // namespace

// Walks the ranking from the leader down to the car tagged "Player", remembering the car passed
// just before. With the player third of five, counter ends at 3, ahead is the second car and the
// HUD reads 3/5.
void TrackPoints::CheckPositions() {
    rank(true, ranking_);
    const auto& ranking = ranking_;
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
            // -1 means no place has been seen yet, so the first ranking plays no animation. After
            // that it plays when the place improves, as from 3 to 2, and not when it drops.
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
            if (_distanceText) showDistance(*_distanceText, double(std::fabs(playerProgress - aheadProgress)));
        } else {
            // The player leads, so there is no car to hang the sign on.
            _distanceCanvas->setActive(false);
        }
    }
    // Must follow the loop, which compares against the previous frame's place.
    _lastPosition = _playerPosition;
    if (_dashBoard && _dashBoard->playerPositionText()) {
        char text[48];
        char* end = std::to_chars(text, text + 20, counter).ptr;
        *end++ = '/';
        end = std::to_chars(end, text + sizeof text, _localPositionDeterminer.size()).ptr;
        show(*_dashBoard->playerPositionText(), std::string_view(text, size_t(end - text)));
    }
}

platform::GameObject* TrackPoints::getLastPlayer() const {
    if (_localPositionDeterminer.empty()) return nullptr;
    // Smallest progress first; among equals, the car registered earliest. The result can be null
    // when that entry belongs to a car already gone.
    return ordered(false).front().car;
}

void TrackPoints::eliminatePlayer() {
    // Once the race is decided an elimination changes nothing; nor does one that finds a
    // car already gone.
    if (_globalGameManager && _globalGameManager->gameDecision()) return;
    auto* last = getLastPlayer();
    if (!last || last->isDestroyed() || !last->activeInHierarchy()) return;
    if (last->compareTag("Player")) {
        // The player is last and so is out; the race ends with the place from the latest ranking.
        if (_globalGameManager) _globalGameManager->gameOver(_lastPosition);
        return;
    }
    // Erased before ranking again, so the new places and the total leave this car out. With two
    // cars and the opponent last, CheckPositions makes the player first of one, and the test below
    // ends the race with place 1.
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
            // Without a finished lap there is no time to judge, and the race is not ended here.
            if (!_playerWayPointManager || _playerWayPointManager->_localTimeRecords.empty()) return;
            // Sorting a copy leaves the manager's own lap order alone; the front is then the
            // shortest lap.
            auto laps = _playerWayPointManager->_localTimeRecords;
            std::sort(laps.begin(), laps.end());
            _globalGameManager->gameOver(_globalGameModeManager->evaluateTimeBasedPosition(laps.front()));
            break;
        }
        // This mode is settled car by car in eliminatePlayer.
        case GameModes::Elimination:
            break;
    }
}
