#pragma once
// A car's damage and timed repair in the player's store, as both the garage and the
// race's repair dialog read them: "Car Demage#" + car (percent), "Repairing#" + car
// (present while a repair runs) and "Repairing#" + car + "R" (the repair's start stamp).
#include <string>

namespace platform {
class Clock;
class Prefs;
}

namespace damage {

constexpr int DEMAGE_COST_MULTIPLE = 15;  // gold per percent of damage
constexpr int INSTANT_REPAIR_COST = 2;    // diamonds
constexpr int UNRACEABLE_DEMAGE = 60;     // from this damage a car cannot race

std::string demageKey(int car);
std::string repairingKey(int car);
std::string repairStartKey(int car);

int carDemage(const platform::Prefs& prefs, int car);
int repairCost(int demage);
// The garage cuts damage / 10 to whole minutes; the race rounds it up.
int garageRepairMinutes(int demage);
int raceRepairMinutes(int demage);

// Starts a car's timed repair. An existing start stamp stays, so starting again never
// moves the repair's start.
void beginRepair(platform::Prefs& prefs, const platform::Clock& clock, int car);
// Whether the car's repair of `minutes` is done, with the minutes:seconds left. A damaged
// start stamp is logged and the repair starts again now.
bool repairDue(platform::Prefs& prefs, const platform::Clock& clock, int car, int minutes, std::string& timeLeft);
// Ends a car's repair: the repair keys go and the damage is 0.
void completeRepair(platform::Prefs& prefs, int car);

}  // namespace damage
