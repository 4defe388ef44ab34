/*
 * Checks spring joints by letting them settle under a known load and comparing the offset with
 * load over stiffness. In a joint's description, an axis whose lower and upper limits are equal is
 * locked, while one with a range moves on its spring between hard stops. Loads are gravity,
 * impulses or a steady torque, and pushes along locked axes show that these hold. The last test
 * removes a jointed body and steps on.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr float kDt = 0.01f;

RigidBody& cube(World& world, glm::vec3 position, float mass) {
    BodyDesc desc;
    desc.mass = mass;
    desc.position = position;
    // A body that fell asleep while creeping towards its rest position would stop short of the
    // offset being measured.
    desc.sleepingAllowed = false;
    RigidBody& body = world.createBody(desc);
    ColliderDesc box;
    box.shape = BoxShape{glm::vec3(0.25f)};
    world.addCollider(box, &body);
    return body;
}

void run(World& world, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) world.step(kDt);
}

TEST(SpringJoint, HangingMassStretchesBySpringLaw) {
    World world;
    RigidBody& weight = cube(world, {0, 0, 0}, 10.0f);
    SpringJointDesc desc;
    // bodyB is left unset, which hangs the weight from a fixed point in the world.
    desc.bodyA = &weight;
    desc.anchor = weight.position();
    desc.linearLower = {0.0f, -1.0f, 0.0f};   // only up and down, within a metre
    desc.linearUpper = {0.0f, 1.0f, 0.0f};
    desc.linearStiffness = {0.0f, 2000.0f, 0.0f};
    // About half of critical damping, 2 * sqrt(2000 * 10) = 283, so the swing has died out well
    // within the 3 s run.
    desc.linearDamping = {0.0f, 150.0f, 0.0f};
    SpringJoint& joint = world.addSpringJoint(desc);
    weight.addImpulse({30.0f, 0.0f, 30.0f});  // the locked axes must not give

    run(world, 3.0f);
    // 98.1 N / 2000 N/m = 0.049 m, far inside the 1 m limits, so the spring alone carries the
    // weight.
    const float stretch = 10.0f * 9.81f / 2000.0f;
    EXPECT_NEAR(weight.position().y, -stretch, 0.05f * stretch);
    EXPECT_NEAR(weight.position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(weight.position().z, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(weight.linearVelocity()), 1e-3f);
    EXPECT_NEAR(std::abs(joint.linearOffset().y), stretch, 0.05f * stretch);
}

TEST(SpringJoint, LimitsStopASoftSpring) {
    World world;
    RigidBody& weight = cube(world, {0, 0, 0}, 10.0f);
    SpringJointDesc desc;
    desc.bodyA = &weight;
    desc.anchor = weight.position();
    desc.linearLower = {0.0f, -0.1f, 0.0f};
    desc.linearUpper = {0.0f, 0.1f, 0.0f};
    desc.linearStiffness = {0.0f, 10.0f, 0.0f};  // alone it would stretch 9.8 m
    desc.linearDamping = {0.0f, 20.0f, 0.0f};
    world.addSpringJoint(desc);
    run(world, 3.0f);
    // At the stop the spring pulls with only 10 * 0.1 = 1 N, and the limit holds the other 97 N.
    EXPECT_NEAR(weight.position().y, -0.1f, 0.01f);
}

TEST(SpringJoint, SwayingBodyLeansAgainstAnAngularSpring) {
    // A chassis hung on a car body: free to roll about Z on a spring, everything else held.
    World world;
    world.setGravity(glm::vec3(0.0f));
    BodyDesc carDesc;
    carDesc.mass = 1000.0f;
    carDesc.kinematic = true;
    // The car gets no collider, so the chassis at the same place cannot collide with it, and being
    // kinematic it does not give way to the joint.
    RigidBody& car = world.createBody(carDesc);
    RigidBody& chassis = cube(world, {0, 0, 0}, 100.0f);
    SpringJointDesc desc;
    desc.bodyA = &car;
    desc.bodyB = &chassis;
    desc.anchor = {0.0f, 0.0f, 0.0f};
    desc.angularLowerDegrees = {0.0f, 0.0f, -20.0f};
    desc.angularUpperDegrees = {0.0f, 0.0f, 20.0f};
    // 15.5 rad/s on the chassis' 4.2 kg m^2: within what a 100 Hz step carries unsoftened.
    desc.angularStiffness = {0.0f, 0.0f, 1000.0f};
    desc.angularDamping = {0.0f, 0.0f, 100.0f};
    SpringJoint& joint = world.addSpringJoint(desc);

    const float torque = 100.0f;
    for (int i = 0; i < 300; ++i) {
        // Applied anew before each step because it acts for one step only. It balances the spring
        // at 100 / 1000 = 0.1 rad, about 5.7 degrees and inside the 20 degree limit.
        chassis.addTorque({0.0f, 0.0f, torque});
        chassis.addForce({50.0f, 0.0f, 0.0f});  // pushes sideways too: locked
        world.step(kDt);
    }
    const float expectedDegrees = glm::degrees(torque / 1000.0f);
    EXPECT_NEAR(std::abs(joint.angularOffsetDegrees().z), expectedDegrees, 0.05f * expectedDegrees);
    EXPECT_NEAR(std::abs(joint.angularOffsetDegrees().x), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(chassis.position()), 0.0f, 1e-3f);
}

TEST(SpringJoint, GoesWithItsBody) {
    World world;
    RigidBody& a = cube(world, {0, 0, 0}, 1.0f);
    RigidBody& b = cube(world, {1, 0, 0}, 1.0f);
    SpringJointDesc desc;
    desc.bodyA = &a;
    desc.bodyB = &b;
    desc.anchor = {0.5f, 0.0f, 0.0f};
    world.addSpringJoint(desc);
    world.step(kDt);
    // The joint still links both bodies here and must go along with b, or the next step would
    // solve it against a destroyed body. b must not be used from here on.
    world.destroyBody(b);
    run(world, 1.0f);  // a falls freely now, 1.01 s in all
    EXPECT_NEAR(a.linearVelocity().y, -9.81f * 1.01f, 0.01f);
}

}  // namespace
}  // namespace platform::physics
