#include "platform/render/mesh_renderer.h"

#include "platform/fields.h"

namespace platform {

void MeshRenderer::fields(FieldVisitor& v) {
    v.field("mesh", mesh_);
    v.field("color", material_.color);
}

}  // namespace platform
