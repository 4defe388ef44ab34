#include "damage/repair_record.h"

#include "platform/prefs/prefs.h"
#include "record/session_variables.h"

namespace damage {

std::string demageKey(int car) { return SessionVariables::CAR_DEMAGE + std::to_string(car); }
std::string repairingKey(int car) { return "Repairing#" + std::to_string(car); }
std::string repairStartKey(int car) { return repairingKey(car) + "R"; }

int carDemage(const platform::Prefs& prefs, int car) { return prefs.getInt(demageKey(car), 0); }

int repairCost(int demage) {
    long long cost = (long long)demage * DEMAGE_COST_MULTIPLE;
    return cost > 0x7fffffff ? 0x7fffffff : int(cost);
}

int garageRepairMinutes(int demage) { return demage / 10; }

int raceRepairMinutes(int demage) {
    if (demage <= 0) return demage / 10;
    return demage / 10 + (demage % 10 != 0 ? 1 : 0);
}

void completeRepair(platform::Prefs& prefs, int car) {
    prefs.deleteKey(repairStartKey(car));
    prefs.deleteKey(repairingKey(car));
    prefs.setInt(demageKey(car), 0);
}

}  // namespace damage
