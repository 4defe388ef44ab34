#pragma once
// Draws a mesh with a material: its colour (a car body's paint), an optional surface texture
// multiplied into it, and the texture's scale and offset (a fence's scrolling stripes).
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Material {
    Color color = Color::white();
    // A surface texture id: "Surface/Asphalt" and the other made-up surfaces (see
    // render/surface_textures.h), or a picture under assets/textures/. Empty: plain colour.
    std::string texture;
    Vec2 textureScale{1, 1};   // repeats per texture coordinate unit
    Vec2 textureOffset{0, 0};  // a scrolling texture's shift (a fence's stripes)
    // Added light for surfaces that glow (brake lights), 0 none.
    float emission = 0;
    // How worn and dirty the surface looks, 0 new to 1 wrecked (a damaged car's paint).
    float wear = 0;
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
    // Texture coordinates, one per point, may come with it; without them a texture is laid
    // over the world in 10 m tiles.
    void setGeometry(std::vector<Vec3> trianglePoints, std::vector<Vec2> textureCoordinates = {}) {
        geometry_ = std::make_shared<const std::vector<Vec3>>(std::move(trianglePoints));
        uvs_ = textureCoordinates.empty() ? nullptr
                                          : std::make_shared<const std::vector<Vec2>>(std::move(textureCoordinates));
    }
    const std::shared_ptr<const std::vector<Vec3>>& geometry() const { return geometry_; }
    const std::shared_ptr<const std::vector<Vec2>>& geometryUvs() const { return uvs_; }
    bool hasSomethingToDraw() const { return geometry_ || !mesh_.empty(); }
    // Drawn after the renderers of a lower order in the same view; within an order, the near
    // pieces first, so that what lies behind them is not shaded. The ground under a road
    // draws after the road (1).
    int drawOrder() const { return drawOrder_; }
    void setDrawOrder(int order) { drawOrder_ = order; }
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    std::string mesh_;
    std::shared_ptr<const std::vector<Vec3>> geometry_;
    std::shared_ptr<const std::vector<Vec2>> uvs_;
    Material material_;
    int drawOrder_ = 0;
};

}  // namespace platform
