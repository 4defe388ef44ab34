#pragma once
// Private to the navigation .cpp files: the Detour objects behind a NavMesh.
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/navigation/nav_mesh.h"

namespace platform {

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;

    ~Impl();
    bool init(const dtNavMeshParams& params);
    // The polygon nearest to `point` (0 when none within reach), and the point on it.
    dtPolyRef nearest(const Vec3& point, float reach, Vec3* onMesh) const;
};

}  // namespace platform
