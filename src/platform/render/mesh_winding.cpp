#include "platform/render/mesh_winding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_set>

namespace platform::render {
namespace {

// A face given once is ground if it is no steeper than this (the y part of its unit normal).
constexpr float kGroundSteepness = 0.3f;

using Corners = std::array<float, 9>;

// The three corners starting from the smallest, keeping their turn.
Corners canonical(Vec3 a, Vec3 b, Vec3 c) {
    auto less = [](Vec3 p, Vec3 q) { return std::tie(p.x, p.y, p.z) < std::tie(q.x, q.y, q.z); };
    while (less(b, a) || less(c, a)) {
        const Vec3 t = a;
        a = b, b = c, c = t;
    }
    return {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
}

struct CornersHash {
    size_t operator()(const Corners& c) const {
        size_t h = 1469598103934665603ull;
        for (float f : c) {
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        return h;
    }
};

}  // namespace

bool orientForCulling(std::vector<Vec3>& positions, std::vector<Vec2>& uvs) {
    const size_t triangles = positions.size() / 3;
    const bool hasUvs = uvs.size() == positions.size();
    std::unordered_set<Corners, CornersHash> faces;
    faces.reserve(triangles * 2);
    for (size_t t = 0; t < triangles; ++t) faces.insert(canonical(positions[t * 3], positions[t * 3 + 1], positions[t * 3 + 2]));
    for (size_t t = 0; t < triangles; ++t) {
        Vec3& a = positions[t * 3];
        Vec3& b = positions[t * 3 + 1];
        Vec3& c = positions[t * 3 + 2];
        if (faces.count(canonical(a, c, b))) continue;  // its other side is there too
        const Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        if (length <= 0) continue;  // covers no pixel either way
        if (std::abs(n.y) < kGroundSteepness * length) return false;
        if (n.y < 0) {
            std::swap(b, c);
            if (hasUvs) std::swap(uvs[t * 3 + 1], uvs[t * 3 + 2]);
        }
    }
    return true;
}

}  // namespace platform::render
