#pragma once
// Registers the vehicle simulation's component types for scene data.
#include "platform/component_types.h"

namespace vehicle {

void registerVehicleTypes(platform::ComponentTypes& types);

}  // namespace vehicle
