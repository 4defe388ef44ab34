#pragma once
#include "platform/component_types.h"

namespace race {

// The race scene's component types.
void registerRaceTypes(platform::ComponentTypes& types);

}  // namespace race
