/*
 * Hands each field of a level record to a visitor under its data key, the mode by name rather than
 * by number, so that Gamemanager::readLevelRecords can fill its list of records from a file.
 */
#include "race/game_modes_handler.h"

#include "platform/fields.h"

void GameModesHandler::fields(platform::FieldVisitor& v) {
    v.enumeration("_currentGameMode", _currentGameMode,
                  {{"TimeAttack", GameModes::TimeAttack}, {"Classic", GameModes::Classic}, {"Elimination", GameModes::Elimination}});
    v.field("_levelNum", _levelNum);
    v.field("_totalLaps", _totalLaps);
    v.field("GoldTime", GoldTime);
    v.field("SilverTime", SilverTime);
    v.field("BronzeTime", BronzeTime);
    v.field("_enemyCarsReference", _enemyCarsReference);
    v.field("_enemyCarsSpeed", _enemyCarsSpeed);
    v.field("_fencesToActivate", _fencesToActivate);
    v.field("_winScore", _winScore);
    v.field("_loopLap", _loopLap);
}
