#pragma once
#include "platform/component_types.h"

namespace menu {

// The menu's and the start-up scenes' component types.
void registerMenuTypes(platform::ComponentTypes& types);

}  // namespace menu
