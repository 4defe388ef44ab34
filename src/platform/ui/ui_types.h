#pragma once
// Registers the widget types for scene data, with the operations bindings may call.
#include "platform/component_types.h"

namespace platform::ui {

void registerUiTypes(ComponentTypes& types);

}  // namespace platform::ui
