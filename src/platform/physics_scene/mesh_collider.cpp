/*
 * Supplies a triangle mesh shape from a resource file, from inline lists or from code. All three
 * routes end in points_ and indices_, which are kept unscaled and are either fully checked or
 * empty. Empty indices make hasShape false, so the base class then creates no collider.
 */
#include "platform/physics_scene/mesh_collider.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace platform {

void MeshCollider::fields(FieldVisitor& v) {
    ColliderComponent::fields(v);
    v.field("vertices", vertices);
    v.field("triangles", triangles);
    v.field("mesh", mesh);
}

void MeshCollider::load() {
    // A named mesh file wins over the inline lists, which are not used as a fallback if the file
    // fails.
    if (!mesh.empty()) readMeshFile();
    else if (!vertices.empty() || !triangles.empty()) takeFlatLists(vertices, triangles, "its data");
}

bool MeshCollider::readMeshFile() {
    const nlohmann::json* data = engine().resources().load(mesh);
    auto refuse = [&](const std::string& why) {
        log::error("MeshCollider on '" + name() + "': mesh '" + mesh + "' " + why + "; no collider");
        return false;
    };
    if (!data) return refuse("cannot be read");
    if (!data->is_object() || !data->contains("vertices") || !data->contains("triangles"))
        return refuse("should hold \"vertices\" and \"triangles\"");
    std::vector<float> flat;
    std::vector<int> tris;
    // The JSON conversion throws on entries of the wrong type; catching it here turns bad data
    // into a logged refusal.
    try {
        flat = (*data)["vertices"].get<std::vector<float>>();
        tris = (*data)["triangles"].get<std::vector<int>>();
    } catch (const std::exception&) {
        return refuse("should list numbers");
    }
    return takeFlatLists(flat, tris, "mesh '" + mesh + "'");
}

bool MeshCollider::takeFlatLists(const std::vector<float>& flat, const std::vector<int>& tris, const std::string& source) {
    // Clearing before the checks means a refused list leaves no collider shape behind, not the
    // previous triangles.
    points_.clear();
    indices_.clear();
    const size_t count = flat.size() / 3;
    std::string fault;
    if (flat.size() % 3 != 0) fault = "vertices should come in threes (x, y, z)";
    else if (tris.size() % 3 != 0) fault = "triangles should come in threes";
    // Only the first fault is kept for the log. Nine floats make 3 vertices, so index 3 is refused
    // as "vertex 3 of 3".
    for (int i : tris)
        if (fault.empty() && (i < 0 || size_t(i) >= count)) fault = "a triangle names vertex " + std::to_string(i) + " of " + std::to_string(count);
    if (!fault.empty()) {
        log::error("MeshCollider on '" + name() + "', " + source + ": " + fault + "; no collider");
        return false;
    }
    for (size_t i = 0; i < count; ++i) points_.emplace_back(flat[3 * i], flat[3 * i + 1], flat[3 * i + 2]);
    for (int i : tris) indices_.push_back(uint32_t(i));
    return true;
}

void MeshCollider::setMesh(std::vector<Vec3> points, std::vector<uint32_t> indices) {
    points_ = std::move(points);
    indices_ = std::move(indices);
    // Empty indices pass this test, so giving an empty mesh removes the collider at the rebuild.
    bool valid = indices_.size() % 3 == 0;
    for (uint32_t i : indices_) valid = valid && i < points_.size();
    if (!valid) {
        log::error("MeshCollider on '" + name() + "': the triangles given name missing vertices; no collider");
        points_.clear();
        indices_.clear();
    }
    rebuild();
}

std::unique_ptr<ColliderComponent> MeshCollider::clone() const {
    auto copy = std::make_unique<MeshCollider>();
    copySettingsTo(*copy);
    copy->vertices = vertices;
    copy->triangles = triangles;
    copy->mesh = mesh;
    // The checked geometry is copied as well, so triangles given through setMesh reach the clone,
    // which needs no load of its own.
    copy->points_ = points_;
    copy->indices_ = indices_;
    return copy;
}

physics::Shape MeshCollider::shape(Vec3 scale) const {
    physics::TriangleMeshShape out;
    out.vertices.reserve(points_.size());
    // Scales a copy on every call, so a rebuild at a new scale starts again from the original
    // points.
    for (const Vec3& p : points_) out.vertices.push_back(p * scale);
    out.indices = indices_;
    return out;
}

}  // namespace platform
