/*
 * Ties each component class to a text name in the registry it is given. The names are plain
 * strings, separate from the C++ class names, so renaming a class here leaves the name it is
 * registered under unchanged.
 */
#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/effects/glow.h"
#include "platform/render/effects/minimap_view.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/motion_blur.h"

namespace platform {

void registerRenderTypes(ComponentTypes& types) {
    types.add<Camera>("Camera");
    types.add<DirectionalLight>("DirectionalLight");
    types.add<MeshRenderer>("MeshRenderer");
    types.add<MotionBlur>("MotionBlur");
    types.add<fx::ParticleEmitter>("ParticleEmitter");
    types.add<fx::Glow>("Glow");
    types.add<fx::MapMarker>("MapMarker");
    types.add<fx::MinimapView>("MinimapView");
}

}  // namespace platform
