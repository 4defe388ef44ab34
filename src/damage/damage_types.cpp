#include "damage/damage_types.h"

#include "damage/demage_handler.h"

namespace damage {

void registerDamageTypes(platform::ComponentTypes& types) {
    types.add<DemageHandler>("DemageHandler")
        .op("OnOpenDemage", &DemageHandler::OnOpenDemage)
        .op("OnRepair", &DemageHandler::OnRepair)
        .op("OnRepairNow", &DemageHandler::OnRepairNow)
        .op("repairing", &DemageHandler::repairing);
}

}  // namespace damage
