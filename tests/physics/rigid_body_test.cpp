/*
 * Checks rigid body motion against closed-form mechanics: each test builds its own World, steps it
 * at a fixed 100 Hz and compares velocity, position or inertia with a value worked out by hand.
 * Bodies mostly come from one helper that attaches a single box, while the tests for compound,
 * kinematic and shapeless bodies assemble theirs directly. The World owns the bodies, so the
 * references used here are valid only while it lives.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr float kDt = 0.01f;

// Mass comes from the body and inertia from the box attached to it. Angular damping is zero so
// that spin can be compared with plain torque over inertia.
RigidBody& boxBody(World& world, glm::vec3 position, float mass, glm::vec3 halfExtents = glm::vec3(0.5f)) {
    BodyDesc desc;
    desc.mass = mass;
    desc.position = position;
    desc.angularDamping = 0.0f;
    RigidBody& body = world.createBody(desc);
    ColliderDesc box;
    box.shape = BoxShape{halfExtents};
    world.addCollider(box, &body);
    return body;
}

// Added without a body, so it stays fixed. The centre at -0.5 and half height 0.5 put its top at y
// = 0, where a unit cube centred at 0.5 just rests.
void addGroundBox(World& world) {
    ColliderDesc ground;
    ground.shape = BoxShape{{50.0f, 0.5f, 50.0f}};
    ground.position = {0.0f, -0.5f, 0.0f};
    world.addCollider(ground);
}

TEST(RigidBody, FallsWithGravity) {
    World world;
    RigidBody& body = boxBody(world, {0, 100, 0}, 2.0f);
    const int steps = 100;
    for (int i = 0; i < steps; ++i) world.step(kDt);
    // t is 1 s. Velocity-first steps add up to 9.81 * 0.0001 * 5050 = 4.954 m of fall against
    // 4.905 m for the parabola, which is why the position check below allows about 0.05.
    const float t = steps * kDt, g = 9.81f;
    EXPECT_NEAR(body.linearVelocity().y, -g * t, 1e-3f);
    // Bullet integrates velocity first: y lags the exact parabola by g t dt / 2.
    EXPECT_NEAR(body.position().y, 100.0f - 0.5f * g * t * t, 0.5f * g * t * kDt + 1e-3f);
    EXPECT_NEAR(body.position().x, 0.0f, 1e-6f);
}

TEST(RigidBody, GravityCanBeSwitchedOffOrChanged) {
    World world;
    RigidBody& floating = boxBody(world, {0, 10, 0}, 1.0f);
    floating.setUseGravity(false);
    RigidBody& falling = boxBody(world, {5, 10, 0}, 1.0f);
    // Set after both bodies exist: the new value has to reach the falling one without switching
    // gravity back on for the floating one.
    world.setGravity({0.0f, -1.62f, 0.0f});
    for (int i = 0; i < 100; ++i) world.step(kDt);
    EXPECT_EQ(floating.position().y, 10.0f);
    EXPECT_NEAR(falling.linearVelocity().y, -1.62f, 1e-4f);
}

TEST(RigidBody, ForceAwayFromTheCentreOfMassTurnsTheBody) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    RigidBody& body = boxBody(world, {0, 0, 0}, 12.0f, {1.0f, 0.5f, 2.0f});
    body.setCenterOfMass({0.0f, -0.5f, 0.0f});
    EXPECT_NEAR(body.position().y, 0.0f, 1e-6f);  // the origin stays where it was

    // Box inertia m/3 (b^2 + c^2) about its centre, plus m d^2 for the shifted centre.
    const glm::vec3 inertia = body.inertiaTensor();
    // With m/3 = 4 and m d^2 = 3 this gives 17 + 3 = 20 about X, 20 about Y and 5 + 3 = 8 about Z.
    // Y gets no extra term because the centre was shifted along Y itself.
    EXPECT_NEAR(inertia.x, 4.0f * (0.25f + 4.0f) + 12.0f * 0.25f, 1e-3f);
    EXPECT_NEAR(inertia.y, 4.0f * (1.0f + 4.0f), 1e-3f);
    EXPECT_NEAR(inertia.z, 4.0f * (1.0f + 0.25f) + 12.0f * 0.25f, 1e-3f);

    // 10 N along +Z at the origin, 0.5 m above the centre of mass.
    body.addForceAtPoint({0.0f, 0.0f, 10.0f}, body.position());
    world.step(kDt);
    EXPECT_NEAR(body.linearVelocity().z, 10.0f / 12.0f * kDt, 1e-6f);
    const float torque = 0.5f * 10.0f;  // (0, 0.5, 0) x (0, 0, 10) = (5, 0, 0)
    EXPECT_NEAR(body.angularVelocity().x, torque / inertia.x * kDt, 1e-6f);
    EXPECT_NEAR(body.angularVelocity().y, 0.0f, 1e-7f);
}

TEST(RigidBody, CompoundInertiaUsesTheParallelAxes) {
    World world;
    BodyDesc desc;
    desc.mass = 2.0f;
    RigidBody& body = world.createBody(desc);
    for (float x : {-1.0f, 1.0f}) {
        ColliderDesc cube;
        cube.shape = BoxShape{glm::vec3(0.5f)};
        cube.position = {x, 0.0f, 0.0f};
        world.addCollider(cube, &body);
    }
    // Two equal cubes at x = -1 and 1 balance at the origin and carry 1 kg each. Both lie on the X
    // axis, so only Y and Z gain the 1 * 1^2 per cube.
    EXPECT_NEAR(glm::length(body.centerOfMass()), 0.0f, 1e-6f);
    const glm::vec3 inertia = body.inertiaTensor();
    EXPECT_NEAR(inertia.x, 2.0f / 6.0f, 1e-4f);
    EXPECT_NEAR(inertia.y, 2.0f * (1.0f / 6.0f + 1.0f), 1e-4f);
    EXPECT_NEAR(inertia.z, 2.0f * (1.0f / 6.0f + 1.0f), 1e-4f);
}

TEST(RigidBody, ImpulseDampingAndSpinLimit) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    RigidBody& body = boxBody(world, {0, 0, 0}, 4.0f);
    body.addImpulse({8.0f, 0.0f, 0.0f});
    // 8 / 4 = 2 m/s, read before any step: an impulse changes the velocity at once.
    EXPECT_FLOAT_EQ(body.linearVelocity().x, 2.0f);

    body.setLinearDamping(0.5f);
    for (int i = 0; i < 100; ++i) world.step(kDt);
    // Each step divides the speed by 1.005, leaving about 1.2146 after 100 steps. The exponential
    // 2 * e^-0.5 would be 1.2131, which the tolerance tells apart.
    EXPECT_NEAR(body.linearVelocity().x, 2.0f / std::pow(1.0f + 0.5f * kDt, 100.0f), 1e-4f);

    body.setMaxAngularVelocity(7.0f);
    body.setAngularVelocity({0.0f, 50.0f, 0.0f});
    world.step(kDt);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 7.0f, 1e-4f);
}

TEST(RigidBody, KinematicBodyFollowsItsMovesAndPushes) {
    World world;
    addGroundBox(world);
    RigidBody& crate = boxBody(world, {0.0f, 0.5f, 0.0f}, 10.0f);
    BodyDesc paddleDesc;
    paddleDesc.kinematic = true;
    paddleDesc.position = {-3.0f, 0.5f, 0.0f};
    RigidBody& paddle = world.createBody(paddleDesc);
    ColliderDesc paddleShape;
    paddleShape.shape = BoxShape{{0.2f, 0.5f, 1.0f}};
    world.addCollider(paddleShape, &paddle);

    for (int i = 1; i <= 200; ++i) {
        // The target is set before every step and advances 2 cm at a time, ending at -3 + 200 *
        // 0.02 = 1. The paddle meets the crate on the way, when its centre is near -0.7.
        paddle.movePosition({-3.0f + 0.02f * i, 0.5f, 0.0f});  // 2 m/s
        world.step(kDt);
    }
    EXPECT_NEAR(paddle.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(paddle.position().y, 0.5f, 1e-6f);  // no gravity, no push back
    EXPECT_GT(crate.position().x, 1.0f);             // pushed ahead of the paddle
}

TEST(RigidBody, SleepsAtRestOnlyWhenAllowedAndWakesOnForce) {
    World world;
    addGroundBox(world);
    RigidBody& sleepy = boxBody(world, {0.0f, 0.5f, 0.0f}, 1.0f);
    RigidBody& awake = boxBody(world, {3.0f, 0.5f, 0.0f}, 1.0f);
    awake.setSleepingAllowed(false);
    for (int i = 0; i < 400; ++i) world.step(kDt);
    EXPECT_TRUE(sleepy.isSleeping());
    EXPECT_FALSE(awake.isSleeping());

    sleepy.addForce({0.0f, 500.0f, 0.0f});
    // Checked before the step, so the force itself must wake the body. The step then gives about
    // (500 - 9.81) * 0.01 = 4.9 m/s.
    EXPECT_FALSE(sleepy.isSleeping());
    world.step(kDt);
    EXPECT_GT(sleepy.linearVelocity().y, 1.0f);
}

TEST(RigidBody, BodyWithoutCollidersFallsThroughEverything) {
    // A swaying chassis whose colliders were moved onto the car: mass, no shape.
    World world;
    addGroundBox(world);
    BodyDesc desc;
    desc.mass = 60.0f;
    desc.position = {0.0f, 1.0f, 0.0f};
    RigidBody& body = world.createBody(desc);
    EXPECT_NEAR(body.inertiaTensor().x, 10.0f, 1e-4f);  // a 1 m cube's, for want of a shape
    for (int i = 0; i < 100; ++i) world.step(kDt);
    // One second of free fall from y = 1 ends near -3.95, well below the ground box's underside at
    // -1.
    EXPECT_LT(body.position().y, -3.0f);
    EXPECT_TRUE(world.contactEvents().empty());
}

TEST(RigidBody, KinematicAndBackKeepsItsMass) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    RigidBody& body = boxBody(world, {0, 0, 0}, 4.0f);
    body.setKinematic(true);
    body.addImpulse({8.0f, 0.0f, 0.0f});        // ignored while kinematic
    world.step(kDt);
    EXPECT_EQ(body.linearVelocity(), glm::vec3(0.0f));
    body.setKinematic(false);
    body.addImpulse({8.0f, 0.0f, 0.0f});
    // The mass must return as 4 kg, and the impulse given while kinematic must not have been
    // stored, or the speed would be 4 instead of 2.
    EXPECT_FLOAT_EQ(body.linearVelocity().x, 2.0f);
}

TEST(RigidBody, SetPositionTeleports) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    RigidBody& body = boxBody(world, {0, 0, 0}, 1.0f);
    body.setCenterOfMass({0.0f, 0.3f, 0.0f});
    body.setPosition({5.0f, 2.0f, -1.0f});
    // Position and rotation refer to the body's origin, not to its centre of mass 0.3 above it. A
    // turn about Y keeps that offset upright, so the centre ends at 2.3, and the jump must not
    // turn into velocity during the step.
    body.setRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    world.step(kDt);
    EXPECT_NEAR(glm::length(body.position() - glm::vec3(5.0f, 2.0f, -1.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(body.linearVelocity()), 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(body.worldCenterOfMass() - glm::vec3(5.0f, 2.3f, -1.0f)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace platform::physics
