/*
 * Adds the two navigation component classes to the given type table, each under its own class
 * name.
 */
#include "platform/navigation/navigation_types.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace platform {

void registerNavigationTypes(ComponentTypes& types) {
    types.add<NavMeshSurface>("NavMeshSurface");
    types.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace platform
