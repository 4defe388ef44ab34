#include "platform/render/render_types.h"

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

namespace platform {

void registerRenderTypes(ComponentTypes& types) {
    types.add<Camera>("Camera");
    types.add<DirectionalLight>("DirectionalLight");
    types.add<MeshRenderer>("MeshRenderer");
}

}  // namespace platform
