/*
 * Keeps a car's damage and repair under store keys built from the car's number. A repair passes
 * through beginRepair, repeated repairDue checks and completeRepair, and the stamp that the first
 * writes must live until the last.
 */
#include "damage/repair_record.h"

#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "record/clock_stamp.h"
#include "record/date_handler.h"
#include "record/session_variables.h"

namespace damage {

std::string demageKey(int car) { return SessionVariables::CAR_DEMAGE + std::to_string(car); }
std::string repairingKey(int car) { return "Repairing#" + std::to_string(car); }
std::string repairStartKey(int car) { return repairingKey(car) + "R"; }

int carDemage(const platform::Prefs& prefs, int car) { return prefs.getInt(demageKey(car), 0); }

// Damage 37 costs 555. The product is formed in 64 bits and capped at the largest int, which
// damage from 143165577 upwards would exceed.
int repairCost(int demage) {
    long long cost = (long long)demage * DEMAGE_COST_MULTIPLE;
    return cost > 0x7fffffff ? 0x7fffffff : int(cost);
}

int garageRepairMinutes(int demage) { return demage / 10; }

// Damage 37 takes 4 minutes, 40 also takes 4, and 5 takes 1, where the garage's rule gives 3, 4
// and 0.
int raceRepairMinutes(int demage) {
    if (demage <= 0) return demage / 10;
    return demage / 10 + (demage % 10 != 0 ? 1 : 0);
}

void beginRepair(platform::Prefs& prefs, const platform::Clock& clock, int car) {
    prefs.setInt(repairingKey(car), 1);
    if (!prefs.hasKey(repairStartKey(car))) DateHandler::setTimeBasedEvents(prefs, clock.nowLocalSeconds(), repairStartKey(car));
}

bool repairDue(platform::Prefs& prefs, const platform::Clock& clock, int car, int minutes, std::string& timeLeft) {
    const std::string startKey = repairStartKey(car);
    try {
        // The second check below stands outside this try, so an exception from it reaches the
        // caller.
        return DateHandler::checkTimeBasedEventStatus(prefs, clock, startKey, minutes, timeLeft);
    } catch (const record::StampDecodeError& e) {
        // A damaged stamp would keep the car in the workshop for ever: the repair starts again now.
        platform::log::error("repair of car " + std::to_string(car) + ": the start stamp \"" +
                             prefs.getString(startKey, "") + "\" is damaged (" + e.what() + "); the repair starts again now");
        DateHandler::setTimeBasedEvents(prefs, clock.nowLocalSeconds(), startKey);
        return DateHandler::checkTimeBasedEventStatus(prefs, clock, startKey, minutes, timeLeft);
    }
}

void completeRepair(platform::Prefs& prefs, int car) {
    // The stamp has to go too: beginRepair would keep it, and the next repair would count from the
    // old start.
    prefs.deleteKey(repairStartKey(car));
    prefs.deleteKey(repairingKey(car));
    prefs.setInt(demageKey(car), 0);
}

}  // namespace damage
