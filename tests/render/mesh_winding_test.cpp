// Faces turned away from the camera are culled, so every shape must say truly which way its
// faces turn: the built-in shapes face out, and geometry made by code is either given in both
// windings or lies on the ground facing up.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/mesh_library.h"
#include "platform/render/mesh_winding.h"

namespace {

using platform::Vec2;
using platform::Vec3;
using platform::render::builtInMesh;
using platform::render::orientForCulling;

TEST(MeshWinding, BuiltInShapesAreClosedWithEveryFaceTurnedOut) {
    // Closed: each edge is met once each way. Turned out: the volume the faces enclose,
    // summed with their (b - a) x (c - a) normals, is positive (inward faces sum negative).
    for (const char* id : {"Box", "Cars/Wheel", "Primitive/Cylinder", "Cars/Body", "Cars/Hatch Body",
                           "Cars/Saloon Body", "Cars/Coupe Body", "Cars/Super Body"}) {
        SCOPED_TRACE(id);
        const auto mesh = builtInMesh(id);
        EXPECT_TRUE(mesh.oneSided);
        std::map<std::tuple<float, float, float, float, float, float>, int> edges;
        auto key = [](Vec3 p, Vec3 q) { return std::make_tuple(p.x, p.y, p.z, q.x, q.y, q.z); };
        double volume = 0;
        for (size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
            const Vec3 a = mesh.positions[i], b = mesh.positions[i + 1], c = mesh.positions[i + 2];
            volume += glm::dot(a, glm::cross(b, c)) / 6.0;
            ++edges[key(a, b)], ++edges[key(b, c)], ++edges[key(c, a)];
        }
        for (const auto& [edge, count] : edges) {
            const auto& [px, py, pz, qx, qy, qz] = edge;
            const auto back = edges.find(std::make_tuple(qx, qy, qz, px, py, pz));
            ASSERT_NE(back, edges.end()) << "an open edge";
            EXPECT_EQ(back->second, count) << "an edge met more often one way than the other";
        }
        EXPECT_GT(volume, 0.0) << "faces turned inwards";
    }
    const auto plane = builtInMesh("Primitive/Plane");
    for (size_t i = 0; i + 2 < plane.positions.size(); i += 3) {
        const Vec3 a = plane.positions[i], b = plane.positions[i + 1], c = plane.positions[i + 2];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "the plane faces up";
    }
}

std::vector<Vec3> bothWindings(Vec3 a, Vec3 b, Vec3 c) { return {a, b, c, a, c, b}; }

TEST(MeshWinding, GeometryMadeByCodeIsCulledOnlyWhenItsFacesSayWhichWayTheyTurn) {
    const Vec3 o(0, 0, 0), x(1, 0, 0), z(0, 0, 1), y(0, 1, 0);
    struct Case {
        const char* what;
        std::vector<Vec3> corners;
        bool cullable;
    };
    std::vector<Vec3> wallAndGround = bothWindings(o, y, x);
    wallAndGround.insert(wallAndGround.end(), {o, z, x});
    const std::array<Case, 6> cases{{
        {"ground facing up", {o, z, x}, true},
        {"ground facing down", {o, x, z}, true},
        {"a wall in both windings", bothWindings(o, y, x), true},
        {"a wall in both windings, one of them started at another corner", {o, y, x, y, o, x}, true},
        {"a wall given once", {o, y, x}, false},
        {"a wall in both windings on the ground", wallAndGround, true},
    }};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto corners = c.corners;
        std::vector<Vec2> uvs(corners.size());
        for (size_t i = 0; i < uvs.size(); ++i) uvs[i] = Vec2(float(i), 0);
        ASSERT_EQ(orientForCulling(corners, uvs), c.cullable);
        if (!c.cullable) continue;
        for (size_t i = 0; i + 2 < corners.size(); i += 3) {
            const Vec3 n = glm::cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i]);
            if (std::abs(n.y) > 0.5f) EXPECT_GT(n.y, 0.0f) << "a ground face left facing down";
        }
        // Each corner keeps its own texture coordinate when faces are turned.
        for (size_t i = 0; i < corners.size(); ++i) {
            const size_t from = size_t(uvs[i].x);
            EXPECT_EQ(corners[i], c.corners[from]) << "corner " << i;
        }
    }
}

}  // namespace
