/*
 * Joins the scene's settings, read through `fields`, with the state of one running race. The mode
 * is set up before the opponents, because creating them depends on the stored mode and settings.
 * The elimination methods call one another through timers, by name.
 */
#pragma once
// The race's mode, on the central object: it prepares the HUD for the mode, creates the
// computer-driven opponents, runs the elimination schedule (elimination races) and turns a
// time-attack lap into a finishing position.
#include <string>
#include <vector>

#include "platform/component.h"
#include "race/game_modes_handler.h"
#include "race/race_dashboard.h"

namespace platform::ui {
class Text;
}

class Gamemanager;
class TrackPoints;

class GameModeManger : public platform::Component {
public:
    using GameModes = ::GameModes;
    // Seconds from the elimination event to the first countdown, not to the first elimination.
    static constexpr float FIRST_ELIMINATION_BEGIN = 30.0f;

    // --- scene data ---
    float _eliminationTimeInterval = 10.0f;
    // Adds to the interval above: 10 + 5 puts 15 seconds between eliminations.
    float _eliminationCountDownBeginTime = 5.0f;
    platform::ui::Text* _eliminationText = nullptr;
    platform::GameObject* _eliminationNofier = nullptr;
    platform::GameObject* _lapsCounter = nullptr;
    platform::GameObject* _eliminationTag = nullptr;
    std::string _timeCountDownStartClip;
    platform::GameObject* _playerCurrentStanding = nullptr;
    platform::GameObject* _medalPanel = nullptr;
    platform::ui::Text* _goldMedalText = nullptr;
    platform::ui::Text* _silverMedalText = nullptr;
    platform::ui::Text* _bronzeMedalText = nullptr;

    void fields(platform::FieldVisitor& v) override;

    void InstantiateGameMode(GameModes _gameMode, const GameModesHandler& _gameModesHandler);
    void InstantiateEnemies();
    void setElimination();
    void Elimination();
    void EliminationProcessing();
    void disableEliminationTag();
    int evaluateTimeBasedPosition(float _seconds) const;

    float eliminationTime() const { return _eliminationTime; }
    const std::vector<platform::GameObject*>& enemies() const { return _enemies; }

private:
    // Until `InstantiateGameMode` runs this default makes `InstantiateEnemies` create nothing.
    GameModes _mode = GameModes::TimeAttack;
    float _eliminationTime = 0;
    // Set only for elimination races, so it is tested before use.
    TrackPoints* _trackPointsManager = nullptr;
    Gamemanager* _gameManager = nullptr;
    GameModesHandler _gameModesHandler;
    RaceDashboard* _localDashBoard = nullptr;
    std::vector<platform::GameObject*> _enemyPositions;
    // Only cars really created, so after a skipped opponent the indexes no longer match the
    // settings' lists.
    std::vector<platform::GameObject*> _enemies;
};
