#pragma once
// Registers the engine's own component types (widgets, sound sources, ...) for scene data.
#include "platform/component_types.h"

namespace platform {

void registerPlatformTypes(ComponentTypes& types);

}  // namespace platform
