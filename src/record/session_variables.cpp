/*
 * Reads and updates the player's record in the store passed in. Keys for one level or car are a
 * fixed text plus its number, so the results depend on the level or car selected at the time of
 * the call.
 */
#include "record/session_variables.h"

#include "record/color_text.h"

using platform::Prefs;

int SessionVariables::getSelecteCar(const Prefs& prefs) { return prefs.getInt(SELECTED_CAR, 0); }

int SessionVariables::getCurrentLevel(const Prefs& prefs) { return prefs.getInt(LEVEL, 0); }

int SessionVariables::getCurrentLevelStars(const Prefs& prefs) {
    return prefs.getInt(LEVEL_STARS + std::to_string(getCurrentLevel(prefs)), 0);
}

void SessionVariables::Set_Level_Stars(Prefs& prefs, int _playerPosition) {
    int stars = MAX_POSITION - _playerPosition;
    int current = getCurrentLevelStars(prefs);
    // Only an improvement is stored, and the total grows by the difference: a win on a level
    // holding 1 star adds 2.
    if (stars > current) {
        prefs.setInt(LEVEL_STARS + std::to_string(getCurrentLevel(prefs)), stars);
        prefs.setInt(TOTAL_STARS, prefs.getInt(TOTAL_STARS, 0) + stars - current);
    }
    // Runs whatever the stars, so a finish without any still counts for the career.
    checkLevelStatus(prefs);
}

void SessionVariables::checkLevelStatus(Prefs& prefs) {
    // Level 4 uses "Level4S"; this mark lets each level raise the career once.
    std::string finishedKey = LEVEL + std::to_string(getCurrentLevel(prefs)) + "S";
    if (prefs.getInt(finishedKey, 0) == 0) {
        prefs.setInt(finishedKey, 1);
        prefs.setInt(PLAYER_CARRER, prefs.getInt(PLAYER_CARRER, 0) + 1);
    }
}

// A store without gold counts as 250, so a first reward of 100 stores 350.
void SessionVariables::addReward(Prefs& prefs, int _ammount) { prefs.setInt(GOLD, prefs.getInt(GOLD, 250) + _ammount); }

void SessionVariables::Apply_Car_Demage(Prefs& prefs, int _demageInflictAmmount) {
    std::string key = CAR_DEMAGE + std::to_string(getSelecteCar(prefs));
    prefs.setInt(key, prefs.getInt(key, 0) + _demageInflictAmmount);
}

float SessionVariables::getIncrementedAttribute(const Prefs& prefs, const std::string& _key, int _index) {
    return prefs.getFloat(_key + std::to_string(_index), 0.0f);
}

platform::Color SessionVariables::getCarColor(const Prefs& prefs) {
    return record::colorDecoder(prefs.getString(CAR_COLOR + std::to_string(getSelecteCar(prefs)), ""));
}
