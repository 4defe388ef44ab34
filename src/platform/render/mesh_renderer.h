#pragma once
// Draws a mesh with a material. Until the window's renderer lands this is the model a
// renderer will read: which mesh, and the material's colour (a car body's paint).
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Material {
    Color color = Color::white();
};

class MeshRenderer : public Component {
public:
    void fields(FieldVisitor& v) override;

    // A mesh id ("Cars/Body 3"); empty: nothing to draw.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string mesh) { mesh_ = std::move(mesh); }
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    std::string mesh_;
    Material material_;
};

}  // namespace platform
