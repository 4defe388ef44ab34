#pragma once
// A static collider made of triangles: ground, roads, walls. The triangles come from the
// data itself ("vertices": x, y, z, ...; "triangles": three vertex indices each), from a
// mesh file named by resource path ("mesh": "Test Tracks\\Loop Road"), or from code.
// A mesh with bad indices is refused with a log line and leaves no collider.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics_scene/collider_component.h"

namespace platform {

class MeshCollider : public ColliderComponent {
public:
    std::vector<float> vertices;    // x, y, z per vertex, in the object's frame
    std::vector<int> triangles;     // three indices per triangle
    std::string mesh;               // resource path of a mesh file, used when set

    void fields(FieldVisitor& v) override;
    void load() override;
    std::unique_ptr<ColliderComponent> clone() const override;

    // Replaces the triangles (rebuilds the collider when it is switched on).
    void setMesh(std::vector<Vec3> points, std::vector<uint32_t> indices);
    size_t triangleCount() const { return indices_.size() / 3; }
    // The triangles as read, in the object's frame (the navigation mesh reads them too).
    const std::vector<Vec3>& points() const { return points_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

protected:
    physics::Shape shape(Vec3 scale) const override;
    bool staticOnly() const override { return true; }
    bool hasShape() const override { return !indices_.empty(); }

private:
    bool readMeshFile();
    bool takeFlatLists(const std::vector<float>& flat, const std::vector<int>& tris, const std::string& source);
    std::vector<Vec3> points_;
    std::vector<uint32_t> indices_;
};

}  // namespace platform
