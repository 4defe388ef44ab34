/*
 * Steps small worlds at 0.01 s and checks which trigger and contact events each step leaves
 * behind. Two helpers build the scenes from static boxes and balls of radius 0.5, and the tests
 * match events to colliders by address. The event lists describe the latest step, so they are read
 * or copied before the next one is taken. The trigger tests switch gravity off to keep motion
 * uniform, so expected step numbers follow from distance and speed alone.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr float kDt = 0.01f;

// Its address travels as a collider's user data, and casting userData() back gives the name again,
// so a Tag has to stay alive for as long as that pointer is read.
struct Tag {
    const char* name;
};

Collider& staticBox(World& world, glm::vec3 position, glm::vec3 halfExtents, bool trigger, Tag* tag, int layer = 0) {
    ColliderDesc desc;
    desc.shape = BoxShape{halfExtents};
    desc.position = position;
    desc.isTrigger = trigger;
    desc.userData = tag;
    desc.layer = layer;
    return world.addCollider(desc);
}

// Sleeping is off so that a ball at rest goes on being simulated and can report its contact step
// after step. The collider's address goes out through the optional last argument, since only the
// body is returned.
RigidBody& ball(World& world, glm::vec3 position, Tag* tag, Collider** collider = nullptr) {
    BodyDesc desc;
    desc.position = position;
    desc.sleepingAllowed = false;
    RigidBody& body = world.createBody(desc);
    ColliderDesc sphere;
    sphere.shape = SphereShape{0.5f};
    sphere.userData = tag;
    Collider& c = world.addCollider(sphere, &body);
    if (collider) *collider = &c;
    return body;
}

// Step -1 stands for not seen. A repeated event overwrites the step, so it is the counts that
// reveal a duplicate.
struct Counts {
    int enters = 0, exits = 0;
    int enterStep = -1, exitStep = -1;
};

TEST(TriggerEvents, BodyPassingThroughReportsEnterAndExitOnce) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    Tag gateTag{"gate"}, carTag{"car"};
    Collider& gate = staticBox(world, {0, 0, 10}, {3.0f, 3.0f, 1.0f}, true, &gateTag);
    Collider* carCollider = nullptr;
    RigidBody& car = ball(world, {0, 0, 0}, &carTag, &carCollider);
    car.setLinearVelocity({0, 0, 10});

    Counts counts;
    for (int i = 0; i < 300; ++i) {
        world.step(kDt);
        for (const TriggerEvent& e : world.triggerEvents()) {
            EXPECT_EQ(e.trigger, &gate);
            EXPECT_EQ(e.other, carCollider);
            EXPECT_EQ(static_cast<Tag*>(e.other->userData())->name, carTag.name);
            if (e.kind == TriggerEvent::Kind::Enter) ++counts.enters, counts.enterStep = i;
            else ++counts.exits, counts.exitStep = i;
        }
    }
    EXPECT_EQ(counts.enters, 1);
    EXPECT_EQ(counts.exits, 1);
    // Front of the ball meets the gate at z = 8.5 (step 85), its back leaves z = 11.5.
    EXPECT_NEAR(counts.enterStep, 85, 2);
    EXPECT_NEAR(counts.exitStep, 115, 2);
    EXPECT_NEAR(car.linearVelocity().z, 10.0f, 1e-4f);  // a trigger never pushes
}

// The sensor of radius 1 moves 0.1 m per step towards a box spanning z 4.5 to 5.5: it touches from
// about z = 3.5 and clears it at about 6.5, near steps 35 and 65. The run ends at z = 10, so both
// events fit, in that order.
TEST(TriggerEvents, TriggerCarriedByABodyMeetsStaticColliders) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    Tag pickupTag{"pickup"};
    Collider& pickup = staticBox(world, {0, 0, 5}, {0.5f, 0.5f, 0.5f}, false, &pickupTag);
    BodyDesc desc;
    desc.kinematic = true;
    RigidBody& carrier = world.createBody(desc);
    ColliderDesc sensor;
    sensor.shape = SphereShape{1.0f};
    sensor.isTrigger = true;
    Collider& sensorCollider = world.addCollider(sensor, &carrier);

    std::vector<TriggerEvent> seen;
    for (int i = 1; i <= 100; ++i) {
        carrier.movePosition({0, 0, 0.1f * i});
        world.step(kDt);
        seen.insert(seen.end(), world.triggerEvents().begin(), world.triggerEvents().end());
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, TriggerEvent::Kind::Enter);
    EXPECT_EQ(seen[1].kind, TriggerEvent::Kind::Exit);
    for (const TriggerEvent& e : seen) {
        EXPECT_EQ(e.trigger, &sensorCollider);
        EXPECT_EQ(e.other, &pickup);
    }
}

TEST(TriggerEvents, DestroyedInsideReportsNothingMore) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    Tag gateTag{"gate"}, carTag{"car"};
    Collider& gate = staticBox(world, {0, 0, 0}, {2.0f, 2.0f, 2.0f}, true, &gateTag);
    ball(world, {0, 0, 0}, &carTag);
    world.step(kDt);
    ASSERT_EQ(world.triggerEvents().size(), 1u);
    // Destroying the gate drops the Enter already listed, without waiting for a step, so the list
    // keeps no pointer to the dead collider. No Exit follows either.
    world.destroyCollider(gate);
    EXPECT_TRUE(world.triggerEvents().empty());
    for (int i = 0; i < 10; ++i) {
        world.step(kDt);
        EXPECT_TRUE(world.triggerEvents().empty());
    }
}

TEST(ContactEvents, RestingBodyReportsEveryStepWithTheOthersPointer) {
    World world;
    Tag groundTag{"ground"}, ballTag{"ball"};
    Collider& ground = staticBox(world, {0, -0.5f, 0}, {10.0f, 0.5f, 10.0f}, false, &groundTag);
    Collider* ballCollider = nullptr;
    ball(world, {0, 0.6f, 0}, &ballTag, &ballCollider);

    int began = 0, touchingSteps = 0;
    ContactEvent last;
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        ASSERT_LE(world.contactEvents().size(), 1u);
        // Empty steps are accepted only before the first touch: the ball has 0.1 m to fall, about
        // 14 steps. After that a gap fails here.
        if (world.contactEvents().empty()) {
            EXPECT_EQ(touchingSteps, 0) << "contact lost at step " << i;
            continue;
        }
        last = world.contactEvents().front();
        ++touchingSteps;
        began += last.began ? 1 : 0;
    }
    EXPECT_EQ(began, 1);
    EXPECT_GT(touchingSteps, 150);
    // Colliders come in creation order; the normal points from b (the ball) to a (the ground).
    EXPECT_EQ(last.a, &ground);
    EXPECT_EQ(last.b, ballCollider);
    EXPECT_EQ(static_cast<Tag*>(last.b->userData())->name, ballTag.name);
    EXPECT_NEAR(last.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(last.point.y, 0.0f, 0.01f);
    // At rest the ground carries the ball's weight: m g dt per step.
    EXPECT_NEAR(last.impulse, 1.0f * 9.81f * kDt, 0.01f * 9.81f * kDt);
}

TEST(ContactEvents, LayersThatDoNotCollidePassThrough) {
    World world;
    constexpr int kGhostLayer = 5;
    world.setLayersCollide(0, kGhostLayer, false);
    // Asked with the layers swapped, since the setting has to hold for the pair in either order.
    EXPECT_FALSE(world.layersCollide(kGhostLayer, 0));
    Tag groundTag{"ground"};
    staticBox(world, {0, -0.5f, 0}, {10.0f, 0.5f, 10.0f}, false, &groundTag, kGhostLayer);
    RigidBody& falling = ball(world, {0, 2.0f, 0}, nullptr);
    for (int i = 0; i < 100; ++i) {
        world.step(kDt);
        EXPECT_TRUE(world.contactEvents().empty());
    }
    EXPECT_LT(falling.position().y, -1.0f);

    // Colliding again once allowed.
    world.setLayersCollide(0, kGhostLayer, true);
    falling.setPosition({0, 2.0f, 0});
    // One second of falling has built up about 9.8 m/s. With that cleared, the second drop starts
    // from rest and covers its 1.5 m in about 0.55 s, leaving the remaining time to settle.
    falling.setLinearVelocity(glm::vec3(0.0f));
    for (int i = 0; i < 100; ++i) world.step(kDt);
    EXPECT_NEAR(falling.position().y, 0.5f, 0.02f);
}

TEST(ContactEvents, MovingAColliderToAnotherLayerTakesEffectAtOnce) {
    World world;
    constexpr int kGhostLayer = 5;
    world.setLayersCollide(0, kGhostLayer, false);
    Tag groundTag{"ground"};
    Collider& ground = staticBox(world, {0, -0.5f, 0}, {10.0f, 0.5f, 10.0f}, false, &groundTag);
    RigidBody& resting = ball(world, {0, 0.5f, 0}, nullptr);
    for (int i = 0; i < 50; ++i) world.step(kDt);
    ASSERT_NEAR(resting.position().y, 0.5f, 0.02f);
    ground.setLayer(kGhostLayer);
    // Free fall needs about 45 of these 50 steps to drop the 1 m checked below, so a contact
    // lingering more than a few steps after the layer change would fail.
    for (int i = 0; i < 50; ++i) world.step(kDt);
    EXPECT_LT(resting.position().y, -0.5f);
}

// Static colliders rest between steps: nothing refreshes their place but the move itself, so
// a moved ground and a moved gate must meet bodies where they are now, not where they were.
TEST(ContactEvents, MovedStaticCollidersMeetBodiesWhereTheyNowAre) {
    World world;
    Tag groundTag{"ground"}, gateTag{"gate"};
    Collider& ground = staticBox(world, {0, -0.5f, 0}, {5.0f, 0.5f, 5.0f}, false, &groundTag);
    Collider& gate = staticBox(world, {0, 5.0f, 0}, {2.0f, 0.5f, 2.0f}, true, &gateTag);
    // Stepping first lets the world take in the old places, so that a stale one would show after
    // the move.
    for (int i = 0; i < 20; ++i) world.step(kDt);
    ground.setWorldPose({30.0f, -0.5f, 0}, glm::quat(1, 0, 0, 0));
    gate.setWorldPose({30.0f, 3.0f, 0}, glm::quat(1, 0, 0, 0));

    RigidBody& atTheNewPlace = ball(world, {30.0f, 6.0f, 0}, nullptr);
    RigidBody& atTheOldPlace = ball(world, {0, 6.0f, 0}, nullptr);
    int gateEnters = 0;
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        for (const TriggerEvent& e : world.triggerEvents())
            if (e.trigger == &gate && e.kind == TriggerEvent::Kind::Enter) ++gateEnters;
    }
    EXPECT_NEAR(atTheNewPlace.position().y, 0.5f, 0.02f);
    EXPECT_LT(atTheOldPlace.position().y, -5.0f);
    EXPECT_EQ(gateEnters, 1);  // only the ball falling at the new place passes the gate
}

}  // namespace
}  // namespace platform::physics
