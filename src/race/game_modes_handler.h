#pragma once
// A level's race record: its mode, track, laps, medal times, opponents, fences and reward.
// The race reads them from assets/race/levels.json; level i of the menu is record i, and
// record 10 is also the demo race's.
#include <string>
#include <vector>

namespace platform {
class FieldVisitor;
}

enum class GameModes { TimeAttack = 0, Classic = 1, Elimination = 2 };

struct GameModesHandler {
    GameModes _currentGameMode = GameModes::TimeAttack;
    std::string _levelNum;
    int _totalLaps = 1;
    float GoldTime = 0, SilverTime = 0, BronzeTime = 0;
    std::vector<int> _enemyCarsReference;   // car indexes (`GAMEPLAY_CARS`)
    std::vector<float> _enemyCarsSpeed;     // km/h, one per opponent
    // Names of fence objects in the level, switched on for this record. Names rather than
    // references, because the level they live in is built after the records are read.
    std::vector<std::string> _fencesToActivate;
    int _winScore = 0;
    bool _loopLap = true;

    void fields(platform::FieldVisitor& v);
};
