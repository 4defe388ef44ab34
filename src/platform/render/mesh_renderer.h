#pragma once
// Draws a mesh with a material. Until the window's renderer lands this is the model a
// renderer will read: which mesh, and the material's colour (a car body's paint).
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Material {
    Color color = Color::white();
    Vec2 textureOffset{0, 0};  // a scrolling texture's shift (a fence's stripes)
};

class MeshRenderer : public Component {
public:
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // A mesh id ("Cars/Body 3"); empty: nothing to draw, unless geometry is given.
    const std::string& mesh() const { return mesh_; }
    void setMesh(std::string mesh) { mesh_ = std::move(mesh); }
    // Geometry made by code (a road along a track): three corners per triangle, in the
    // object's own space. It stands in for the mesh id.
    void setGeometry(std::vector<Vec3> trianglePoints) {
        geometry_ = std::make_shared<const std::vector<Vec3>>(std::move(trianglePoints));
    }
    const std::shared_ptr<const std::vector<Vec3>>& geometry() const { return geometry_; }
    bool hasSomethingToDraw() const { return geometry_ || !mesh_.empty(); }
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    std::string mesh_;
    std::shared_ptr<const std::vector<Vec3>> geometry_;
    Material material_;
};

}  // namespace platform
