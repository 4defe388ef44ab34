/*
 * Turns a shape description into the Bullet shape a collider owns, together with the volume that
 * sets its share of a body's mass. The variant's type picks the builder, which writes straight
 * into the collider. Primitive sizes are raised to a small minimum, while unusable hull or mesh
 * data throws before the collider is touched. Meshes also keep their vertex and index arrays in
 * the collider, since Bullet reads them in place.
 */
#include "platform/physics/detail/shape_factory.h"

#include "platform/physics/detail/mesh_trees.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

namespace platform::physics::detail {

namespace {

constexpr float kHullMargin = 0.01f;
constexpr float kPi = std::numbers::pi_v<float>;

// Needs an overload for each type the variant can hold, or std::visit will not compile.
struct ShapeBuilder {
    Collider::Impl& c;

    void operator()(const BoxShape& box) {
        // The floor keeps the volume above zero. Half extents of 1, 0.5 and 2 give 8 * 1 = 8.
        const glm::vec3 h = glm::max(box.halfExtents, glm::vec3(1e-3f));
        c.shape = std::make_unique<btBoxShape>(toBt(h));
        c.volume = 8.0f * h.x * h.y * h.z;
    }
    void operator()(const SphereShape& sphere) {
        const float r = std::max(sphere.radius, 1e-3f);
        c.shape = std::make_unique<btSphereShape>(r);
        c.volume = 4.0f / 3.0f * kPi * r * r * r;
    }
    void operator()(const CapsuleShape& capsule) {
        const float r = std::max(capsule.radius, 1e-3f);
        // Height is measured end to end, but Bullet wants only the straight part: height 2 with
        // radius 0.5 leaves 1. A height below two radii leaves a sphere.
        const float cylinder = std::max(capsule.height - 2.0f * r, 0.0f);
        c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        c.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    }
    void operator()(const ConvexHullShape& hull) {
        if (hull.points.size() < 4) throw std::invalid_argument("convex hull needs at least 4 points");
        auto shape = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& p : hull.points) shape->addPoint(toBt(p), false);
        // The points were added with recalculation off, so the bounds are worked out once here,
        // before getAabb() needs them.
        shape->recalcLocalAabb();
        shape->setMargin(kHullMargin);
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // Mass shares only: the bounding box stands in for the hull's volume.
        c.volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
        c.shape = std::move(shape);
    }
    void operator()(const TriangleMeshShape& mesh) {
        if (mesh.indices.size() < 3 || mesh.indices.size() % 3 != 0)
            throw std::invalid_argument("triangle mesh needs three indices per triangle");
        // Bullet does not check indices, so a bad one would read outside the vertex array.
        for (std::uint32_t i : mesh.indices)
            if (i >= mesh.vertices.size()) throw std::invalid_argument("triangle mesh index out of range");
        c.meshVertices.clear();
        for (const glm::vec3& v : mesh.vertices) c.meshVertices.insert(c.meshVertices.end(), {v.x, v.y, v.z});
        c.meshIndices.assign(mesh.indices.begin(), mesh.indices.end());
        // Holds pointers, not copies, so both arrays must stay unresized for as long as the shape
        // lives. Six indices make two triangles.
        c.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(mesh.vertices.size()), c.meshVertices.data(), 3 * static_cast<int>(sizeof(btScalar)));
        // A mesh takes no share of the mass and does not pull on the centre of mass.
        c.volume = 0.0f;
        // A track's mesh has its tree built once in the process; a shape made over it with
        // bounds given reads exactly as one that built its own.
        if (const SharedMeshTree* shared = sharedMeshTree(c.meshVertices, c.meshIndices)) {
            // Must be set before the shape is made, because its constructor reads the bounds and
            // would otherwise scan all vertices.
            c.meshArrays->setPremadeAabb(shared->localMin, shared->localMax);
            // The last argument stops Bullet from building a tree. The shared one is attached next
            // and is not owned by the shape, so it must outlive it.
            auto shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true, false);
            shape->setOptimizedBvh(shared->tree.get());
            c.shape = std::move(shape);
            return;
        }
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true);
    }
};

}  // namespace

void buildShape(const Shape& shape, Collider::Impl& collider) {
    std::visit(ShapeBuilder{collider}, shape);
}

}  // namespace platform::physics::detail
