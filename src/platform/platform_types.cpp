/*
 * Hands one component registry to the UI, audio, physics scene, navigation and render modules in
 * turn, so that a single call registers the types of all five.
 */
#include "platform/platform_types.h"

#include "platform/audio/audio_types.h"
#include "platform/navigation/navigation_types.h"
#include "platform/physics_scene/physics_scene_types.h"
#include "platform/render/render_types.h"
#include "platform/ui/ui_types.h"

namespace platform {

void registerPlatformTypes(ComponentTypes& types) {
    ui::registerUiTypes(types);
    audio::registerAudioTypes(types);
    registerPhysicsSceneTypes(types);
    registerNavigationTypes(types);
    registerRenderTypes(types);
}

}  // namespace platform
