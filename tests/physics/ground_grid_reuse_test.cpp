// A world whose static colliders are the same as an earlier world's (the same level loaded
// again) takes that world's ground grid instead of sorting the triangles again. It must find
// the same hits as before, to the bit, and a world whose ground differs in any way (a vertex,
// the mesh's pose, a kerb's place, a layer) must find its own ground, as Bullet's ray does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "test_car.h"

namespace gridline_test {
namespace {

// Rolling ground of 2 m quads with a kerb box on it.
struct Ground {
    float raisedVertex = 0.0f;  // added to the height of one vertex near the middle
    glm::vec3 meshAt{0.0f};
    glm::vec3 kerbAt{3.0f, 0.1f, 1.0f};
    int meshLayer = 0;
};

struct Made {
    std::unique_ptr<World> world = std::make_unique<World>();
    const Collider* mesh = nullptr;
    const Collider* kerb = nullptr;
    // Which collider a hit is on: 0 the mesh, 1 the kerb.
    int indexOf(const RayHit& hit) const { return hit.collider == mesh ? 0 : hit.collider == kerb ? 1 : -1; }
};

Made makeWorld(const Ground& g) {
    Made made;
    World* world = made.world.get();
    TriangleMeshShape mesh = flatMesh(20.0f, 20);
    for (glm::vec3& v : mesh.vertices) v.y = 0.4f * std::sin(0.3f * v.x) * std::cos(0.2f * v.z);
    mesh.vertices[10 * 21 + 11].y += g.raisedVertex;  // the vertex at (2, 0)
    ColliderDesc ground{.shape = mesh};
    ground.position = g.meshAt;
    ground.layer = g.meshLayer;
    made.mesh = &world->addCollider(ground);
    ColliderDesc kerb{.shape = BoxShape{{0.5f, 0.1f, 2.0f}}};
    kerb.position = g.kerbAt;
    made.kerb = &world->addCollider(kerb);
    return made;
}

// Short rays down (a wheel's) on a lattice, and some slanted ones, on every layer and on the
// first layer only.
std::vector<std::optional<RayHit>> castRays(World& world, std::vector<std::optional<RayHit>>* bullet = nullptr) {
    std::vector<std::optional<RayHit>> hits;
    for (float x = -6.0f; x <= 6.0f; x += 0.37f)
        for (float z = -6.0f; z <= 6.0f; z += 0.41f) {
            const glm::vec3 from{x, 1.5f, z};
            for (const glm::vec3 direction : {glm::vec3(0, -1, 0), glm::vec3(0.3f, -1, 0.2f)})
                for (const LayerMask mask : {kAllLayers, layerBit(0)}) {
                    hits.push_back(world.groundRaycast(from, direction, 2.5f, mask));
                    if (bullet) bullet->push_back(world.raycast(from, direction, 2.5f, mask));
                }
        }
    return hits;
}

// Empty when the grid's hits agree with Bullet's ray on every ray.
std::string disagreements(const Made& world, const std::vector<std::optional<RayHit>>& found,
                          const std::vector<std::optional<RayHit>>& expected) {
    std::string out;
    int hits = 0;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (found[i].has_value() != expected[i].has_value()) {
            out += "ray " + std::to_string(i) + ": hit on one side only\n";
            continue;
        }
        if (!found[i]) continue;
        ++hits;
        if (world.indexOf(*found[i]) != world.indexOf(*expected[i]) ||
            std::fabs(found[i]->distance - expected[i]->distance) > 1e-3f)
            out += "ray " + std::to_string(i) + ": " + std::to_string(found[i]->distance) + " m against " +
                   std::to_string(expected[i]->distance) + " m\n";
    }
    if (hits < 100) out += "only " + std::to_string(hits) + " hits\n";
    return out;
}

TEST(GroundGridReuse, TheSameGroundAgainFindsTheSameHitsAndOtherGroundItsOwn) {
    std::vector<std::optional<RayHit>> first;
    std::vector<int> firstColliders;
    {
        const Made world = makeWorld({});
        std::vector<std::optional<RayHit>> bullet;
        first = castRays(*world.world, &bullet);
        EXPECT_EQ(disagreements(world, first, bullet), "");
        for (const auto& hit : first) firstColliders.push_back(hit ? world.indexOf(*hit) : -1);
    }  // the first world is gone: what is kept must not lean on it

    struct Case {
        const char* what;
        Ground ground;
    };
    const Case others[] = {
        {"one vertex raised", {.raisedVertex = 0.6f}},
        {"the mesh moved", {.meshAt = {0.5f, 0.2f, 0.0f}}},
        {"the kerb moved", {.kerbAt = {-2.0f, 0.1f, 1.0f}}},
        {"the mesh on another layer", {.meshLayer = 3}},
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.what);
        const Made world = makeWorld(c.ground);
        std::vector<std::optional<RayHit>> bullet;
        const auto found = castRays(*world.world, &bullet);
        EXPECT_EQ(disagreements(world, found, bullet), "");
    }

    // Two worlds of the first ground at once, the second made while the first's wheels have
    // made squares: both find the first world's hits to the bit.
    const Made again = makeWorld({});
    const auto hitsAgain = castRays(*again.world);
    const Made third = makeWorld({});
    const auto hitsThird = castRays(*third.world);
    for (const auto* hits : {&hitsAgain, &hitsThird}) {
        const Made& world = hits == &hitsAgain ? again : third;
        ASSERT_EQ(hits->size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            ASSERT_EQ((*hits)[i].has_value(), first[i].has_value()) << "ray " << i;
            if (!first[i]) continue;
            EXPECT_EQ(world.indexOf(*(*hits)[i]), firstColliders[i]) << "ray " << i;
            EXPECT_EQ((*hits)[i]->distance, first[i]->distance) << "ray " << i;
            EXPECT_EQ((*hits)[i]->point, first[i]->point) << "ray " << i;
            EXPECT_EQ((*hits)[i]->normal, first[i]->normal) << "ray " << i;
        }
    }
}

}  // namespace
}  // namespace gridline_test
