#include "platform/platform_types.h"

#include "platform/audio/audio_types.h"
#include "platform/physics_scene/physics_scene_types.h"
#include "platform/ui/ui_types.h"

namespace platform {

void registerPlatformTypes(ComponentTypes& types) {
    // Widget, sound and physics types register here as they are added.
    ui::registerUiTypes(types);
    audio::registerAudioTypes(types);
    registerPhysicsSceneTypes(types);
}

}  // namespace platform
