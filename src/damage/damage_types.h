#pragma once
// Registers the damage and repair component types.
#include "platform/component_types.h"

namespace damage {

void registerDamageTypes(platform::ComponentTypes& types);

}  // namespace damage
