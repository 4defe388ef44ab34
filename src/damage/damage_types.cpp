/*
 * Registers the two damage components under their type names, each with a table of methods that
 * can be reached by name.
 */
#include "damage/damage_types.h"

#include "damage/demage_handler.h"
#include "damage/gameplay_demage_handler.h"

namespace damage {

void registerDamageTypes(platform::ComponentTypes& types) {
    // The names are plain text, so renaming a method does not change them. "repairing" is also the
    // name under which DemageHandler schedules its repeating step, so keep the two alike.
    types.add<DemageHandler>("DemageHandler")
        .op("OnOpenDemage", &DemageHandler::OnOpenDemage)
        .op("OnRepair", &DemageHandler::OnRepair)
        .op("OnRepairNow", &DemageHandler::OnRepairNow)
        .op("repairing", &DemageHandler::repairing);
    types.add<GameplayDemageHandler>("GameplayDemageHandler")
        .op("updateDemageVisuals", &GameplayDemageHandler::updateDemageVisuals)
        .op("OnOpenDemage", &GameplayDemageHandler::OnOpenDemage)
        .op("OnRepair", &GameplayDemageHandler::OnRepair)
        .op("OnRepairNow", &GameplayDemageHandler::OnRepairNow)
        .op("OnVideoCash", &GameplayDemageHandler::OnVideoCash)
        .op("OnNext", &GameplayDemageHandler::OnNext)
        .op("OnMenu", &GameplayDemageHandler::OnMenu)
        .op("repairing", &GameplayDemageHandler::repairing)
        .op("leave", &GameplayDemageHandler::leave);
}

}  // namespace damage
