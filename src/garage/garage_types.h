#pragma once
// Registers the garage's component types (wallet, catalogue, upgrades, paint, shop fulfilment).
#include "platform/component_types.h"

namespace garage {

void registerGarageTypes(platform::ComponentTypes& types);

}  // namespace garage
