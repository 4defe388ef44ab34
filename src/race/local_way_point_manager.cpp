/*
 * Turns waypoint triggers into laps, lap times and a progress value that it reports to the track
 * manager each frame. start places the car at the first point, heading for the second, and
 * registers it; OnWaypointTrigger then moves the current point on every listed hit, but advances
 * the target only when the hit point is the target. A null _globalTrackPoints switches off
 * progress, triggers and deregistration alike.
 */
#include "race/local_way_point_manager.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/ui/text.h"
#include "race/gamemanager.h"
#include "race/race_dashboard.h"
#include "race/track_points.h"
#include "vehicle/trelk_car_controller.h"

namespace {
// Straight-line distance, not the length along the road; a missing point counts as 0.
float distanceBetween(const platform::GameObject* a, const platform::GameObject* b) {
    if (!a || !b) return 0;
    return glm::length(a->transform().position() - b->transform().position());
}
}  // namespace

// Compares pointers, not names. Returns -1 for a point that is not in the list, which
// OnWaypointTrigger uses to ignore foreign triggers.
int LocalWayPointManager::indexOf(const platform::GameObject* point) const {
    if (!_globalTrackPoints) return -1;
    auto& list = _globalTrackPoints->_trackPoints;
    auto it = std::find(list.begin(), list.end(), point);
    return it == list.end() ? -1 : int(it - list.begin());
}

platform::GameObject* LocalWayPointManager::pointAt(int index) const {
    if (!_globalTrackPoints) return nullptr;
    auto& list = _globalTrackPoints->_trackPoints;
    if (list.empty()) return nullptr;
    const int n = int(list.size());
    // Wraps in both directions; the extra + n is needed because % keeps the sign in C++. With 5
    // points, index -1 gives (-1 + 5) % 5 = 4 and index 5 gives 0.
    return list[size_t(((index % n) + n) % n)];
}

// Moves the current point and its two neighbours but leaves _targetWaypoint alone, which is how
// OnWaypointTrigger can tell an expected hit from a stray one. A null point clears only the
// current point and keeps the old neighbours.
void LocalWayPointManager::setCurrentWayPoint(platform::GameObject* point) {
    _currentWayPoint = point;
    if (!_globalTrackPoints || !point) return;
    auto& list = _globalTrackPoints->_trackPoints;
    if (list.empty()) return;
    const int n = int(list.size());
    const int index = indexOf(point);
    if (point->name() == "Track Point 0") {
        _nextWaypoint = pointAt(index + 1);
        _previousWaypoint = list[size_t(n - 1)];
    } else {
        _nextWaypoint = point->name() == list[size_t(n - 1)]->name() ? list[0] : pointAt(index + 1);
        _previousWaypoint = pointAt(index - 1);
    }
}

void LocalWayPointManager::load() {
    // Outside a race (the drive tool, a test track) the car follows no track points, and
    // leaves its track hooks to whatever else the car carries.
    if (!scene().findWithTag("Gamemanager")) setEnabled(false);
}

void LocalWayPointManager::start() {
    _globalTrackPoints = Gamemanager::_trackManager;
    if (!_globalTrackPoints || _globalTrackPoints->_trackPoints.empty()) {
        // Outside a race (the drive tool, a test track) a car has no track points to follow.
        if (Gamemanager::_gameManagerInstantce)
            platform::log::error("race: \"" + gameObject().name() + "\" finds no track points to follow");
        // With this cleared, update, OnWaypointTrigger and onDestroy return without touching the
        // track manager.
        _globalTrackPoints = nullptr;
        return;
    }
    auto& list = _globalTrackPoints->_trackPoints;
    _totaltWaypoints = int(list.size());
    _wrongWay = _globalTrackPoints->wrongWay();
    _totalLaps = _globalTrackPoints->_totalLaps;
    _isPlayer = gameObject().compareTag("Player");
    setCurrentWayPoint(list[0]);
    // The first target is the second point, so crossing the first point from the grid does not
    // count as a lap.
    _targetWaypoint = _nextWaypoint;
    _player = &gameObject();
    _localController = gameObject().getComponent<vehicle::Trelk_CarControllerV3>();
    _dashBoard = Gamemanager::_carDashBoard;
    _playerRigidBody = gameObject().getComponent<platform::Rigidbody>();
    if (_isPlayer) {
        if (_dashBoard && _dashBoard->bestTimeText()) _dashBoard->bestTimeText()->setText("00:00:00");
        if (_dashBoard && _dashBoard->lapCountText())
            _dashBoard->lapCountText()->setText(std::to_string(_lapCount) + "/" + std::to_string(_totalLaps));
        invokeRepeating("angleCheck", 0.1, 2);
    }
    _targetDistance = distanceBetween(_currentWayPoint, _nextWaypoint);
    _currentDistance = progressNow();
    // Registered last, so that the standings receive a finished starting value rather than 0.
    _globalTrackPoints->addCar(*this, gameObject(), _currentDistance);
}

// Distance already credited plus the part of the current leg done, measured by how near the next
// point is. With 400 covered, a leg of 100 and 30 left to go, the result is 400 + (100 - 30) =
// 470. It falls again when the car moves away from the next point, and is negative for a car
// starting behind the first one.
float LocalWayPointManager::progressNow() const {
    if (!_nextWaypoint) return _coveredDistance;
    return _coveredDistance + (_targetDistance - glm::length(transform().position() - _nextWaypoint->transform().position()));
}

void LocalWayPointManager::update() {
    if (!_globalTrackPoints) return;
    _currentDistance = progressNow();
    _globalTrackPoints->setProgress(*this, _currentDistance);
}

void LocalWayPointManager::onDestroy() {
    // trackManagerGone clears the pointer when the manager goes first, so this call never reaches
    // a manager that has reported its end.
    if (_globalTrackPoints) _globalTrackPoints->carGone(*this);
}

void LocalWayPointManager::OnWaypointTrigger(platform::GameObject& _waypoint) {
    if (!_globalTrackPoints || indexOf(&_waypoint) < 0) return;
    auto& list = _globalTrackPoints->_trackPoints;
    platform::GameObject* target = _targetWaypoint;
    setCurrentWayPoint(&_waypoint);
    // A lap counts only when the car reaches the point it was heading for and that point
    // closes the lap (the first, or the last of a point-to-point track). Backing into the
    // previous point while heading for the first is not a lap.
    const bool closesLap = target == list.front() || (!Gamemanager::_currentLapLoop && target == list.back());
    if (closesLap && &_waypoint == target) {
        ++_lapCount;
        const float clock = _dashBoard ? _dashBoard->generalSeconds() : float(engine().time().timeSinceSceneLoad());
        // Lap time is the clock now minus the clock at the previous lap, starting from 0. Laps
        // closed at 62 s and 121 s give 62 and 59.
        const float lap = std::fabs(clock - _lastLapTime);
        _lastLapTime = clock;
        _localTimeRecords.push_back(lap);
        // Sorting puts the fastest lap in front, so _localTimeRecords is not in the order the laps
        // were driven.
        std::sort(_localTimeRecords.begin(), _localTimeRecords.end());
        _bestLapTime = _localTimeRecords.front();
        platform::log::info("best lap " + std::to_string(_bestLapTime));
        if (_isPlayer && _dashBoard) {
            if (_dashBoard->lapCountText())
                _dashBoard->lapCountText()->setText(std::to_string(_lapCount) + "/" + std::to_string(_totalLaps));
            if (_dashBoard->bestTimeText()) _dashBoard->bestTimeText()->setText(_dashBoard->getTimeRepresentation(_bestLapTime));
        }
        // The player's last lap opens the evaluation; any other car is just deactivated.
        if (_lapCount >= _totalLaps) {
            if (_isPlayer) _globalTrackPoints->classicEvaluation();
            else gameObject().setActive(false);
        }
    }
    // Only reaching the target credits the leg. Arriving at a point 100 from the last one,
    // progress is 0 + (100 - 0) = 100; afterwards, with 80 to the next point, it is 100 + (80 -
    // 80) = 100, so the standings see no jump. A point hit out of turn adds no covered distance.
    if (_targetWaypoint == _currentWayPoint) {
        _coveredDistance += distanceBetween(_currentWayPoint, _previousWaypoint);
        _targetDistance = distanceBetween(_currentWayPoint, _nextWaypoint);
        _targetWaypoint = _nextWaypoint;
    }
}

// Runs for the player's car every 2 s, so the warning can appear or vanish that much late.
void LocalWayPointManager::angleCheck() {
    if (!_currentWayPoint || !_wrongWay) return;
    const platform::Vec3 along = _currentWayPoint->transform().forward();
    const platform::Vec3 facing = transform().forward();
    platform::Vec3 velocity = _playerRigidBody ? _playerRigidBody->velocity() : platform::Vec3(0);
    const float speed = glm::length(velocity);
    const platform::Vec3 direction = speed > 1e-4f ? velocity / speed : platform::Vec3(0);
    // A dot product of -0.4 means the car is turned about 114 degrees or more from the point's
    // forward direction. It must also not be moving along that direction. A standing car has a
    // zero direction, so its dot product is 0 and facing alone decides.
    const bool wrongWay = glm::dot(along, facing) <= -0.4f && glm::dot(along, direction) <= 0.0f;
    if (_wrongWay->activeSelf() != wrongWay) _wrongWay->setActive(wrongWay);
}

// Laps, target and covered distance are kept; progress drops by itself, as it depends on the
// distance to the next point.
void LocalWayPointManager::respwan() {
    if (!_currentWayPoint) return;
    const auto& point = _currentWayPoint->transform();
    if (_playerRigidBody && _playerRigidBody->hasBody()) {
        _playerRigidBody->setPosition(point.position());
        _playerRigidBody->setRotation(point.rotation());
        // Without clearing both velocities the car would leave the point with the speed and spin
        // it had before.
        _playerRigidBody->setVelocity(platform::Vec3(0));
        _playerRigidBody->setAngularVelocity(platform::Vec3(0));
    }
    transform().setPosition(point.position());
    transform().setRotation(point.rotation());
    if (_localController && _localController->_nosHandler) _localController->_nosHandler->setNosUsed(false);
}
