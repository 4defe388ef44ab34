/*
 * Exposes a renderer's mesh id, material and draw order as named fields, and keeps it in the
 * engine's RenderList from onEnable until onDisable.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/render/render_list.h"

namespace platform {

// Geometry given through setGeometry has no field here.
void MeshRenderer::fields(FieldVisitor& v) {
    v.field("mesh", mesh_);
    v.field("color", material_.color);
    v.field("texture", material_.texture);
    v.field("textureScale", material_.textureScale);
    v.field("textureOffset", material_.textureOffset);
    v.field("emission", material_.emission);
    v.field("wear", material_.wear);
    v.field("drawOrder", drawOrder_);
}

void MeshRenderer::onEnable() { engine().service<RenderList>().add(*this); }
void MeshRenderer::onDisable() { engine().service<RenderList>().remove(*this); }

}  // namespace platform
