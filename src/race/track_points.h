#pragma once
// The level's track manager: the track points every car follows, and the standings, each
// car's progress along them. Every frame it ranks the cars, shows the player's place on the
// HUD and hangs the distance sign on the car just ahead. It answers the race-end questions:
// which car is last (an elimination), and where the player finished.
#include <string>
#include <vector>

#include "platform/component.h"
#include "race/race_dashboard.h"

namespace platform::ui {
class Text;
}

class Gamemanager;
class GameModeManger;
class LocalWayPointManager;

class TrackPoints : public platform::Component {
public:
    struct Standing {
        platform::GameObject* car = nullptr;
        LocalWayPointManager* manager = nullptr;
        float progress = 0;
        bool gone = false;  // the car was destroyed
    };

    int _totalLaps = 3;
    // In driving order; empty in data: the level's objects tagged "Check Point", in order.
    std::vector<platform::GameObject*> _trackPoints;

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void CheckPositions();
    void eliminatePlayer();
    platform::GameObject* getLastPlayer() const;
    void classicEvaluation();

    // --- the cars' waypoint managers ---
    void addCar(LocalWayPointManager& manager, platform::GameObject& car, float progress);
    void setProgress(const LocalWayPointManager& manager, float progress);
    void carGone(const LocalWayPointManager& manager);
    platform::GameObject* wrongWay() const { return _wrongWay; }

    const std::vector<Standing>& standings() const { return _localPositionDeterminer; }
    int playerPosition() const { return _playerPosition; }
    int lastPosition() const { return _lastPosition; }

private:
    void collectTrackPoints();
    std::vector<Standing> ordered(bool largestFirst) const;
    void rank(bool largestFirst, std::vector<Standing>& out) const;

    std::vector<Standing> _localPositionDeterminer;
    std::vector<Standing> ranking_;  // this frame's, kept so that ranking every frame allocates nothing
    platform::GameObject* _wrongWay = nullptr;
    RaceDashboard* _dashBoard = nullptr;
    int _playerPosition = 0;
    int _lastPosition = -1;
    Gamemanager* _globalGameManager = nullptr;
    LocalWayPointManager* _playerWayPointManager = nullptr;
    GameModeManger* _globalGameModeManager = nullptr;
    platform::GameObject* _distanceCanvas = nullptr;
    platform::ui::Text* _distanceText = nullptr;
    bool _collected = false;
};
