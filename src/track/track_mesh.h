#pragma once
// Indexed triangles with texture coordinates: what the builder makes for the road, verges,
// kerbs, walls and ground. Colliders take the positions and indices; the renderer takes
// the triangles one by one (`triangleSoup`). `uv.x` runs along the road in metres / `UV_TILE`.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace track {

inline constexpr float UV_TILE = 10.0f;

struct TrackMesh {
    std::vector<platform::Vec3> positions;
    std::vector<platform::Vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t add(platform::Vec3 p, platform::Vec2 uv) {
        positions.push_back(p);
        uvs.push_back(uv);
        return uint32_t(positions.size() - 1);
    }
    // The quad between edge a-b (left to right across the road) and the next edge c-d,
    // wound so it faces up.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { indices.insert(indices.end(), {a, c, b, b, c, d}); }
    void append(const TrackMesh& other);
    std::vector<platform::Vec3> triangleSoup() const;
    std::vector<platform::Vec2> uvSoup() const;  // the texture coordinates of `triangleSoup`'s points
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace track
