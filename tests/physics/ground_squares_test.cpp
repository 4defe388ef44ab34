// A wheel's short ray reads one small square of the ground grid instead of its whole cell, and
// passes over triangles it lies outside of before the full test. That must never change an
// answer: two worlds with the same course, one reading squares and one walking the cells,
// must give the same hits and drive the same car to the bit, across tile seams, cell and
// square borders, banking, a kerb, steep faces, masked ground, out of reach and off the
// ground, also after ground is added, moved or put on another layer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "test_car.h"

namespace platform::physics {
namespace {

using namespace gridline_test;

constexpr int kMaskedLayer = 5;           // ground the wheels do not stand on
constexpr LayerMask kWheelMask = kAllLayers & ~layerBit(kMaskedLayer);
constexpr float kRadius = 30.0f;          // of the course's curve, about the course origin
constexpr float kHalfWidth = 4.0f;

float bankAt(float angle) { return 0.18f * std::sin(2.0f * angle); }     // rise per metre across
float crestAt(float angle) { return 0.3f * std::pow(std::sin(3.0f * angle), 2.0f); }

glm::vec3 roadPoint(glm::vec3 origin, float angle, float across) {
    const float r = kRadius + across;
    return origin + glm::vec3(r * std::cos(angle), crestAt(angle) + bankAt(angle) * across, r * std::sin(angle));
}

// The road as two tiles meeting at an angle, the second 2 cm higher (a seam with a step),
// in quads 1.7 m long and 2 m across like the track builder's.
TriangleMeshShape roadTile(glm::vec3 origin, float from, float to, float lift) {
    TriangleMeshShape mesh;
    const int stations = int((to - from) * kRadius / 1.7f) + 1;
    for (int s = 0; s <= stations; ++s) {
        const float angle = from + (to - from) * float(s) / float(stations);
        for (int k = 0; k <= 4; ++k)
            mesh.vertices.push_back(roadPoint(origin, angle, -kHalfWidth + 2.0f * float(k)) + glm::vec3(0, lift, 0));
    }
    for (std::uint32_t s = 0; s < std::uint32_t(stations); ++s)
        for (std::uint32_t k = 0; k < 4; ++k) {
            const std::uint32_t a = s * 5 + k, b = a + 1, c = a + 5, d = c + 1;
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    return mesh;
}

// A face rising at 60° off the road's outer edge: too steep for the edge test.
TriangleMeshShape steepBank(glm::vec3 origin, float from, float to) {
    TriangleMeshShape mesh;
    for (int s = 0; s <= 8; ++s) {
        const float angle = from + (to - from) * float(s) / 8.0f;
        const glm::vec3 foot = roadPoint(origin, angle, kHalfWidth);
        const glm::vec3 out{std::cos(angle), 0.0f, std::sin(angle)};
        mesh.vertices.push_back(foot);
        mesh.vertices.push_back(foot + out * 1.0f + glm::vec3(0, 1.73f, 0));
    }
    for (std::uint32_t i = 0; i + 3 < mesh.vertices.size(); i += 2)
        mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    return mesh;
}

TriangleMeshShape flatPatch(glm::vec3 centre, float half, float y) {
    return {{centre + glm::vec3(-half, y, -half), centre + glm::vec3(half, y, -half), centre + glm::vec3(-half, y, half),
             centre + glm::vec3(half, y, half)},
            {0, 2, 1, 1, 2, 3}};
}

// The same course in a world: the colliders in the order they were made.
struct Course {
    explicit Course(bool squares, glm::vec3 at) : world(settings(squares)), origin(at) {
        add(roadTile(origin, -0.2f, 1.6f, 0.0f));
        add(roadTile(origin, 1.6f, 3.4f, 0.02f));
        add(flatMesh(90.0f, 9, -0.2f), origin);   // terrain the road dips under in places, 20 m triangles
        add(steepBank(origin, 0.3f, 1.2f));
        ColliderDesc kerb;
        kerb.shape = BoxShape{{0.3f, 0.06f, 3.0f}};
        const float angle = 0.9f;
        kerb.position = roadPoint(origin, angle, -2.9f);  // under the inner wheels of a car 2 m in
        kerb.rotation = glm::angleAxis(-angle, glm::vec3(0, 1, 0));
        colliders.push_back(&world.addCollider(kerb));
        ColliderDesc masked;
        masked.shape = flatPatch(roadPoint(origin, 2.0f, 0.0f), 6.0f, 0.25f);
        masked.layer = kMaskedLayer;
        colliders.push_back(&world.addCollider(masked));
    }
    static WorldSettings settings(bool squares) {
        WorldSettings s;
        s.groundSquares = squares;
        return s;
    }
    void add(TriangleMeshShape mesh, glm::vec3 position = glm::vec3(0.0f)) {
        ColliderDesc desc;
        desc.shape = std::move(mesh);
        desc.position = position;
        colliders.push_back(&world.addCollider(desc));
    }
    int indexOf(const Collider* c) const {
        for (std::size_t i = 0; i < colliders.size(); ++i)
            if (colliders[i] == c) return int(i);
        return c ? -2 : -1;  // -2: something outside the course (the other car)
    }

    World world;
    glm::vec3 origin;
    std::vector<Collider*> colliders;
};

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Empty when the two answers are the same to the bit, else what differs.
std::string difference(const std::optional<RayHit>& a, const Course& inA, const std::optional<RayHit>& b,
                       const Course& inB) {
    if (a.has_value() != b.has_value()) return a ? "only the squares hit" : "only the cells hit";
    if (!a) return {};
    if (inA.indexOf(a->collider) != inB.indexOf(b->collider)) return "another collider";
    for (int k = 0; k < 3; ++k) {
        if (bits(a->point[k]) != bits(b->point[k])) return "another point";
        if (bits(a->normal[k]) != bits(b->normal[k])) return "another normal";
    }
    if (bits(a->distance) != bits(b->distance)) return "another distance";
    return {};
}

struct TwinCourses : testing::TestWithParam<glm::vec3> {
    Course squares{true, GetParam()}, cells{false, GetParam()};

    // Rays from every point of a lattice over the course (0.53 m apart: every offset within
    // the squares) and from every vertex and edge middle of the road, each at several tilts,
    // reaches and masks. A wheel's rays start 0.35 m above the top surface there and reach
    // 0.6 m (through the road to the terrain below it in places); long rays start 1.3 m up.
    void expectSameRays(const std::string& when, int leastHitsPerCent) {
        struct Ray {
            const char* what;
            glm::vec3 direction;
            bool wheel;
            float reach;
            LayerMask mask;
        };
        const Ray rays[] = {
            {"a wheel's, straight down", {0.0f, -1.0f, 0.0f}, true, 0.6f, kWheelMask},
            {"a wheel's, every layer", {0.0f, -1.0f, 0.0f}, true, 0.6f, kAllLayers},
            {"a wheel's, 10 degrees off", {0.17f, -0.98f, 0.05f}, true, 0.6f, kWheelMask},
            {"a wheel's, 25 degrees off", {-0.3f, -0.9f, 0.28f}, true, 0.6f, kWheelMask},
            {"a wheel's, 45 degrees off (the cells)", {0.5f, -0.7f, -0.5f}, true, 0.6f, kWheelMask},
            {"a wheel's, out of reach", {0.0f, -1.0f, 0.0f}, true, 0.2f, kWheelMask},
            {"long, straight down", {0.0f, -1.0f, 0.0f}, false, 2.0f, kWheelMask},
            {"long, 20 degrees off", {0.2f, -0.94f, -0.2f}, false, 2.0f, kWheelMask},
        };
        std::vector<glm::vec3> points;
        for (float x = -40.0f; x <= 40.0f; x += 0.53f)
            for (float z = -12.0f; z <= 40.0f; z += 0.53f) points.push_back(squares.origin + glm::vec3(x, 0.0f, z));
        for (int tile = 0; tile < 2; ++tile) {
            const TriangleMeshShape road = roadTile(squares.origin, -0.2f + 1.8f * float(tile), 1.6f + 1.8f * float(tile),
                                                    0.02f * float(tile));
            for (const glm::vec3& v : road.vertices) points.push_back(v);
            for (std::size_t i = 0; i + 2 < road.indices.size(); i += 3)
                for (int e = 0; e < 3; ++e)
                    points.push_back(0.5f * (road.vertices[road.indices[i + e]] + road.vertices[road.indices[i + (e + 1) % 3]]));
        }
        int hits = 0, compared = 0;
        for (const glm::vec3& p : points) {
            const glm::vec3 high{p.x, squares.origin.y + 3.0f, p.z};
            const auto top = cells.world.groundRaycast(high, {0.0f, -1.0f, 0.0f}, 6.0f, kAllLayers);
            for (const Ray& ray : rays) {
                const float y = ray.wheel ? (top ? top->point.y : squares.origin.y) + 0.35f : squares.origin.y + 1.3f;
                const glm::vec3 from{p.x, y, p.z};
                const auto a = squares.world.groundRaycast(from, ray.direction, ray.reach, ray.mask);
                const auto b = cells.world.groundRaycast(from, ray.direction, ray.reach, ray.mask);
                ++compared;
                hits += a.has_value();
                const std::string differs = difference(a, squares, b, cells);
                ASSERT_TRUE(differs.empty()) << when << ", " << ray.what << " from (" << from.x << ", " << from.y
                                             << ", " << from.z << "): " << differs;
            }
        }
        EXPECT_GT(hits, compared * leastHitsPerCent / 100) << when << ": rays should find ground";
    }
};

TEST_P(TwinCourses, EveryRayFindsTheSameHitToTheBit) {
    expectSameRays("as built", 40);
    // Ground added on the road, a tile moved up, the kerb moved along, the terrain put on the
    // masked layer: each world sees its changes at once.
    const glm::vec3 origin = GetParam();
    for (Course* c : {&squares, &cells}) {
        c->add(flatPatch(roadPoint(origin, 0.5f, 1.0f), 1.5f, 0.12f));
        c->colliders[1]->setWorldPose({0.0f, 0.05f, 0.0f}, glm::quat(1, 0, 0, 0));
        c->colliders[4]->setWorldPose(roadPoint(origin, 1.1f, -kHalfWidth + 0.3f), glm::angleAxis(-1.1f, glm::vec3(0, 1, 0)));
        c->colliders[2]->setLayer(kMaskedLayer);
    }
    expectSameRays("after the changes", 25);  // the terrain masked: the road and the patches
}

// A car driving the curve over the kerb and the seam at 14 m/s: every pose of every step the
// same to the bit. Halfway the ground changes under it in both worlds.
TEST_P(TwinCourses, ACarDrivesTheSameToTheBit) {
    const glm::vec3 origin = GetParam();
    constexpr float kSpeed = 14.0f;
    struct Driven {
        TestCar car;
        Course* course;
    };
    std::vector<Driven> cars;
    for (Course* c : {&squares, &cells}) {
        const glm::vec3 start = roadPoint(origin, 0.0f, -2.0f) + glm::vec3(0.0f, 1.0f, 0.0f);
        TestCar car = makeTestCar(c->world, start);  // faces +z: along the curve at angle 0
        for (WheelCollider* w : car.wheels) w->setGroundMask(kWheelMask);
        car.body->setLinearVelocity({0.0f, 0.0f, kSpeed});
        cars.push_back({car, c});
    }
    int grounded = 0;
    for (int step = 0; step < 600; ++step) {
        if (step == 300)
            for (Driven& d : cars) {
                d.course->colliders[4]->setWorldPose(roadPoint(origin, 2.6f, -2.0f), glm::quat(1, 0, 0, 0));
                d.course->add(flatPatch(roadPoint(origin, 2.3f, -2.0f), 2.0f, 0.08f));
            }
        for (Driven& d : cars) {
            // Steer for a point 7 m on along the line 2 m inside the road's middle.
            const glm::vec3 p = d.car.body->position() - origin;
            const glm::vec3 aim = roadPoint(glm::vec3(0.0f), std::atan2(p.z, p.x) + 0.25f, -2.0f) - p;
            const glm::vec3 forward = d.car.forward(), right = glm::cross(forward, glm::vec3(0, 1, 0));
            d.car.steer(std::clamp(glm::degrees(std::atan2(glm::dot(aim, right), glm::dot(aim, forward))), -25.0f, 25.0f));
            d.car.drive(std::clamp((kSpeed - d.car.forwardSpeed()) * 400.0f, 0.0f, 900.0f));
            d.course->world.step(kStep);
        }

        const RigidBody& a = *cars[0].car.body;
        const RigidBody& b = *cars[1].car.body;
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(bits(a.position()[k]), bits(b.position()[k])) << "step " << step;
            ASSERT_EQ(bits(a.linearVelocity()[k]), bits(b.linearVelocity()[k])) << "step " << step;
        }
        for (int k = 0; k < 4; ++k) ASSERT_EQ(bits(a.rotation()[k]), bits(b.rotation()[k])) << "step " << step;
        for (std::size_t w = 0; w < 4; ++w) {
            WheelHit ha, hb;
            const bool ga = cars[0].car.wheels[w]->getGroundHit(ha), gb = cars[1].car.wheels[w]->getGroundHit(hb);
            ASSERT_EQ(ga, gb) << "step " << step << ", wheel " << w;
            grounded += ga;
            if (ga) {
                ASSERT_EQ(squares.indexOf(ha.collider), cells.indexOf(hb.collider)) << "step " << step;
            }
        }
    }
    const glm::vec3 p = cars[0].car.body->position() - origin;
    const float reached = std::atan2(p.z, p.x);
    EXPECT_GT(reached, 2.0f) << "the car should have driven round past the seam";
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), kRadius, kHalfWidth) << "and stayed on the road";
    EXPECT_GT(grounded, 4 * 600 * 3 / 4) << "the wheels should have been on the ground";
}

// At the origin, and 3 km out where floats are 250 times coarser.
INSTANTIATE_TEST_SUITE_P(Courses, TwinCourses, testing::Values(glm::vec3(0.0f), glm::vec3(3000.0f, 20.0f, -2500.0f)));

}  // namespace
}  // namespace platform::physics
