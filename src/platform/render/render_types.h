#pragma once
#include "platform/component_types.h"

namespace platform {

// Cameras, lights and mesh renderers for scene data.
void registerRenderTypes(ComponentTypes& types);

}  // namespace platform
