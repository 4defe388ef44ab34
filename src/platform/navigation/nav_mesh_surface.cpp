/*
 * Registers an object's triangles with the navigation service while enabled, and supplies them in
 * world space when `collect` is called. Triangles given through `setMesh` take precedence over
 * those of the object's collider.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics_scene/mesh_collider.h"
#include "platform/transform.h"

namespace platform {

void NavMeshSurface::fields(FieldVisitor& v) {
    v.field("walkable", walkable);
    v.field("cacheName", cacheName);
    v.field("cacheKey", cacheKey);
}

void NavMeshSurface::onEnable() {
    if (registered_) return;
    engine().service<NavigationService>().addSurface(*this);
    registered_ = true;
}

void NavMeshSurface::onDisable() {
    if (!registered_) return;
    if (auto* navigation = engine().findService<NavigationService>()) navigation->removeSurface(*this);
    registered_ = false;
}

void NavMeshSurface::setMesh(std::vector<Vec3> points, std::vector<uint32_t> indices) {
    points_ = std::move(points);
    indices_ = std::move(indices);
    // An unregistered surface has nothing to announce; its new triangles are simply there when it
    // is next collected.
    if (registered_) engine().service<NavigationService>().surfacesChanged();
}

void NavMeshSurface::collect(NavMeshGeometry& geometry) const {
    const std::vector<Vec3>* points = &points_;
    const std::vector<uint32_t>* indices = &indices_;
    // The pointers avoid copying either source. With neither triangles of its own nor a collider,
    // the surface adds no triangles.
    if (indices_.empty()) {
        if (auto* collider = gameObject().getComponent<MeshCollider>()) {
            points = &collider->points();
            indices = &collider->indices();
        }
    }
    std::vector<Vec3> world;
    world.reserve(points->size());
    // `add` expects world points, and keeping their order leaves the indices valid.
    for (const Vec3& p : *points) world.push_back(transform().transformPoint(p));
    geometry.add(world, *indices, walkable);
}

}  // namespace platform
