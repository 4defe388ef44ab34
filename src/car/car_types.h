#pragma once
// Registers the player car's component types for scene data.
#include "platform/component_types.h"

namespace car {

void registerCarTypes(platform::ComponentTypes& types);

}  // namespace car
