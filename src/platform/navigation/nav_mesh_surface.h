#pragma once
// Marks an object's triangles as part of the level's navigation surface. The triangles come
// from the object's `MeshCollider` (the road the cars drive on), or from code (`setMesh`,
// in the object's frame). Every surface of the scene goes into one navigation mesh, built
// when an agent first needs it after the surfaces changed, or loaded from the cache.
//
// Cache: surfaces with a `cacheName` share the cache file "<data dir>/navmesh/<name>.navmesh".
// It is used only when it was built from the same `cacheKey`s (the track data's hash), the
// same triangles and the same build settings; anything else rebuilds it, so it is never stale.
//
// `walkable` false: the triangles only block (barriers, buildings); nothing is driven on them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct NavMeshGeometry;

class NavMeshSurface : public Component {
public:
    bool walkable = true;
    std::string cacheName;   // file name of the cache; empty: built at each load
    std::string cacheKey;    // the hash of the data the triangles were built from

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // Triangles in the object's frame, instead of the MeshCollider's.
    void setMesh(std::vector<Vec3> points, std::vector<uint32_t> indices);
    // Adds this surface's triangles, in world space, to `geometry`.
    void collect(NavMeshGeometry& geometry) const;

private:
    std::vector<Vec3> points_;
    std::vector<uint32_t> indices_;
    bool registered_ = false;
};

}  // namespace platform
