/*
 * Casts rays through one small scene and checks which collider, if any, stops them. The fixture's
 * constructor fills its World from descriptors and keeps pointers to what the world created. gtest
 * builds a fresh fixture for each test, so moving the car in one test does not affect another. The
 * world is not stepped here, so queries must answer from the colliders as last added or moved.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr int kGroundLayer = 0;
constexpr int kCarLayer = 8;
constexpr int kPickupLayer = 9;

// Ground at y = 0, a trigger volume from y = 1 to 3 and a car body whose roof (layer 9)
// sits on its chassis (layer 8), both above the trigger.
struct QueryScene : testing::Test {
    QueryScene() {
        ColliderDesc g;
        g.shape = BoxShape{{20.0f, 0.5f, 20.0f}};
        g.position = {0.0f, -0.5f, 0.0f};
        g.layer = kGroundLayer;
        ground = &world.addCollider(g);

        ColliderDesc t;
        t.shape = BoxShape{{1.0f, 1.0f, 1.0f}};
        t.position = {0.0f, 2.0f, 0.0f};
        t.isTrigger = true;
        trigger = &world.addCollider(t);

        BodyDesc b;
        b.position = {0.0f, 5.0f, 0.0f};
        b.useGravity = false;
        car = &world.createBody(b);
        ColliderDesc chassis;
        chassis.shape = BoxShape{{1.0f, 0.5f, 2.0f}};
        chassis.layer = kCarLayer;
        chassisCollider = &world.addCollider(chassis, car);
        ColliderDesc roof;
        roof.shape = BoxShape{{0.8f, 0.25f, 1.0f}};
        // Relative to the car's origin at y = 5, so the roof spans 5.5 to 6.0 and the chassis
        // below it 4.5 to 5.5.
        roof.position = {0.0f, 0.75f, 0.0f};
        roof.layer = kPickupLayer;
        roofCollider = &world.addCollider(roof, car);
    }

    World world;
    Collider* ground = nullptr;
    Collider* trigger = nullptr;
    RigidBody* car = nullptr;
    Collider* chassisCollider = nullptr;
    Collider* roofCollider = nullptr;
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
};

TEST_F(QueryScene, HitsTheClosestSolidWithDistanceAndNormal) {
    const auto hit = world.raycast({0.0f, 10.0f, 0.0f}, down * 3.0f, 100.0f);  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, roofCollider);
    // The direction passed is three units long, yet 4 is expected and not 4/3: distance is in
    // world units, not in multiples of the vector.
    EXPECT_NEAR(hit->distance, 10.0f - 6.0f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 6.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
}

TEST_F(QueryScene, LayerMaskPicksCompoundChildren) {
    struct Case {
        LayerMask mask;
        Collider* const* expected;
        float height;
    };
    const Case cases[] = {
        {layerBit(kPickupLayer), &roofCollider, 6.0f},
        {layerBit(kCarLayer), &chassisCollider, 5.5f},   // through the roof into the chassis
        {layerBit(kGroundLayer), &ground, 0.0f},
        {layerBit(kCarLayer) | layerBit(kGroundLayer), &chassisCollider, 5.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto hit = world.raycast({0.0f, 10.0f, 0.0f}, down, 100.0f, c.mask);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider, *c.expected);
        EXPECT_NEAR(hit->point.y, c.height, 1e-4f);
    }
    EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, down, 100.0f, layerBit(20)));
}

TEST_F(QueryScene, PassesThroughTriggersAndTheIgnoredBody) {
    // From inside the car straight down: not the car itself, not the trigger, the ground.
    const auto hit = world.raycast({0.0f, 5.0f, 0.0f}, down, 100.0f, kAllLayers, car);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, ground);
    EXPECT_NEAR(hit->distance, 5.0f, 1e-4f);

    // Not ignored, the car stops a ray coming up from below.
    const auto own = world.raycast({0.0f, 4.0f, 0.0f}, -down, 100.0f);
    // The ray starts between the trigger's top at 3 and the chassis' underside at 4.5.
    ASSERT_TRUE(own);
    EXPECT_EQ(own->collider, chassisCollider);
}

TEST_F(QueryScene, MissesBeyondTheRangeAndForDegenerateRays) {
    // Three units down from y = 10 ends at 7, one short of the roof.
    EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, down, 3.0f));
    // A zero vector cannot be normalised, so it has to count as a miss.
    EXPECT_FALSE(world.raycast({0.0f, 10.0f, 0.0f}, glm::vec3(0.0f), 100.0f));
    EXPECT_FALSE(world.raycast({30.0f, 10.0f, 0.0f}, down, 100.0f));  // beside the ground
}

TEST_F(QueryScene, FollowsTheBodyWhenItMoves) {
    // Both colliders must follow at once, with no step in between. The car now spans x = 9 to 11,
    // so the ray at x = 0 reaches the ground.
    car->setPosition({10.0f, 5.0f, 0.0f});
    EXPECT_EQ(world.raycast({0.0f, 10.0f, 0.0f}, down, 100.0f)->collider, ground);
    EXPECT_EQ(world.raycast({10.0f, 10.0f, 0.0f}, down, 100.0f)->collider, roofCollider);
}

}  // namespace
}  // namespace platform::physics
