#pragma once
#include "platform/component_types.h"

namespace platform {

// NavMeshSurface, NavMeshAgent.
void registerNavigationTypes(ComponentTypes& types);

}  // namespace platform
