/*
 * Joins indexed meshes and expands them into plain lists with three points per triangle. Both
 * expansions follow the same index order, so entry k of one belongs to entry k of the other.
 */
#include "track/track_mesh.h"

namespace track {

void TrackMesh::append(const TrackMesh& other) {
    // Taken before the insert: with 4 positions already here, the other mesh's index 0 becomes 4.
    const uint32_t base = uint32_t(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

std::vector<platform::Vec3> TrackMesh::triangleSoup() const {
    std::vector<platform::Vec3> out;
    out.reserve(indices.size());
    for (uint32_t i : indices) out.push_back(positions[i]);
    return out;
}

std::vector<platform::Vec2> TrackMesh::uvSoup() const {
    std::vector<platform::Vec2> out;
    // Position indices are used on uvs below, so the counts must match.
    if (uvs.size() != positions.size()) return out;
    out.reserve(indices.size());
    for (uint32_t i : indices) out.push_back(uvs[i]);
    return out;
}

}  // namespace track
