// A mesh's tree is built once in the process and shared by every collider of the same
// triangles. A collider must never read another mesh's tree, and a shared tree must outlive
// the world that first built it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "test_car.h"

namespace gridline_test {
namespace {

// Bullet's own ray (through the mesh's tree), straight down at (x, z); NaN when it misses.
float heightAt(const World& world, float x, float z) {
    const auto hit = world.raycast({x, 50.0f, z}, {0, -1, 0}, 100.0f);
    return hit ? hit->point.y : std::numeric_limits<float>::quiet_NaN();
}

TEST(SharedMeshTree, EachMeshIsReadThroughItsOwnTreeWhateverWasLoadedBefore) {
    const TriangleMeshShape ground = flatMesh(20.0f, 16);  // 512 triangles: shared
    TriangleMeshShape raised = ground;                     // same size, one corner lifted
    raised.vertices.back().y = 4.0f;
    TriangleMeshShape wider = flatMesh(40.0f, 16);
    struct Case {
        const char* what;
        const TriangleMeshShape* mesh;
        float cornerHeight;  // of the last vertex
        bool wide;
    };
    const Case cases[] = {
        {"a flat ground", &ground, 0.0f, false},
        {"the same triangles again", &ground, 0.0f, false},
        {"one vertex moved", &raised, 4.0f, false},
        {"the flat ground after the others", &ground, 0.0f, false},
        {"the same count of triangles, larger", &wider, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.addCollider({.shape = *c.mesh});
        EXPECT_FLOAT_EQ(heightAt(world, 0.3f, -0.4f), 0.0f);
        // 0.2 m in from the far corner of a 2.5 m cell the corner's weight is 0.84.
        const float corner = c.mesh->vertices.back().x - 0.2f;
        EXPECT_NEAR(heightAt(world, corner, corner), 0.84f * c.cornerHeight, 0.02f);
        EXPECT_EQ(std::isnan(heightAt(world, 30.0f, 30.0f)), !c.wide) << "outside the smaller ground nothing is hit";
    }
}

TEST(SharedMeshTree, AColliderKeepsItsTreeAfterTheWorldThatBuiltItIsGone) {
    const TriangleMeshShape ground = flatMesh(20.0f, 16, 1.5f);
    auto first = std::make_unique<World>();
    first->addCollider({.shape = ground});
    World second;
    second.addCollider({.shape = ground});
    first.reset();
    EXPECT_FLOAT_EQ(heightAt(second, 3.0f, 2.0f), 1.5f);
    // And a body still comes to rest on it.
    RigidBody& body = second.createBody({.mass = 100.0f, .position = {0, 3, 0}, .sleepingAllowed = false});
    second.addCollider({.shape = BoxShape{{0.5f, 0.5f, 0.5f}}}, &body);
    for (int i = 0; i < 300; ++i) second.step(kStep);
    EXPECT_NEAR(body.position().y, 2.0f, 0.05f);
}

}  // namespace
}  // namespace gridline_test
