#pragma once
// Every race car's progress along the track points: the point it passed last, the one it
// heads for, laps and lap times, its progress value in the standings, the wrong-way warning
// (the player's car) and the respawn on the last point passed.
#include <vector>

#include "platform/component.h"
#include "vehicle/car_hooks.h"
#include "race/race_dashboard.h"

namespace platform {
class Rigidbody;
}
namespace vehicle {
class Trelk_CarControllerV3;
}

class TrackPoints;

class LocalWayPointManager : public platform::Component, public vehicle::CarTrackHooks {
public:
    int _lapCount = 0;
    int _totalLaps = 0;
    std::vector<float> _localTimeRecords;
    float _bestLapTime = 0;
    float _lastLapTime = 0;

    void load() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // --- vehicle::CarTrackHooks ---
    void OnWaypointTrigger(platform::GameObject& _waypoint) override;
    void respwan() override;

    void angleCheck();

    platform::GameObject* CurrentWayPoint() const { return _currentWayPoint; }
    void setCurrentWayPoint(platform::GameObject* point);
    platform::GameObject* nextWaypoint() const { return _nextWaypoint; }
    platform::GameObject* previousWaypoint() const { return _previousWaypoint; }
    platform::GameObject* targetWaypoint() const { return _targetWaypoint; }
    float progress() const { return _currentDistance; }
    bool isPlayer() const { return _isPlayer; }
    // The track manager went first (the scene is being unloaded).
    void trackManagerGone() { _globalTrackPoints = nullptr; }
    // The standings it is registered in, told when the car goes.
    void registeredIn(TrackPoints& track) { _globalTrackPoints = &track; }

private:
    int indexOf(const platform::GameObject* point) const;
    platform::GameObject* pointAt(int index) const;
    float progressNow() const;

    platform::GameObject* _currentWayPoint = nullptr;
    platform::GameObject* _nextWaypoint = nullptr;
    platform::GameObject* _previousWaypoint = nullptr;
    platform::GameObject* _player = nullptr;
    platform::GameObject* _wrongWay = nullptr;
    platform::GameObject* _targetWaypoint = nullptr;
    RaceDashboard* _dashBoard = nullptr;
    platform::Rigidbody* _playerRigidBody = nullptr;
    vehicle::Trelk_CarControllerV3* _localController = nullptr;
    TrackPoints* _globalTrackPoints = nullptr;
    bool _isPlayer = false;
    int _totaltWaypoints = 0;
    float _coveredDistance = 0;
    float _targetDistance = 0;
    float _currentDistance = 0;
};
