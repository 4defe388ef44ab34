#pragma once
// Registers the sound component types for scene data, with the operations bindings may call.
#include "platform/component_types.h"

namespace platform::audio {

void registerAudioTypes(ComponentTypes& types);

}  // namespace platform::audio
