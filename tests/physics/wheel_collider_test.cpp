// The wheel collider's reports and poses, on the test car.
#include <cmath>

#include <gtest/gtest.h>

#include "test_car.h"

namespace gridline_test {
namespace {

constexpr float kPi = 3.14159265f;
const glm::vec3 kCarForward{0, 0, 1};
// With y up and the car facing +z, right is forward cross up: (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
// So +x is the car's left, which the kerb test relies on when it places its box at +halfTrack.
const glm::vec3 kCarRight{-1, 0, 0};

// Rolls the car up to speed along +Z and lets it coast.
void rollAt(World& world, TestCar& car, float speed) {
    for (int i = 0; i < 100; ++i) {
        // The whole velocity is replaced before each step, its vertical part included, so drag and
        // slip cannot slow the car while the wheels come up to speed. The springs are disturbed by
        // this, so a caller that needs steady loads has to settle the world afterwards.
        car.body->setLinearVelocity(car.forward() * speed);
        world.step(kStep);
    }
}

TEST(WheelCollider, AirborneWhenOutOfReachOrMaskedOut) {
    struct Case {
        const char* what;
        float height;
        LayerMask mask;
        bool grounded;
    };
    TestCarSetup setup;
    // The last case stands at the same height as the first, so only the mask can make its wheels
    // report no ground.
    for (const Case c : {Case{"on the ground", setup.restHeight(), kAllLayers, true},
                         Case{"a metre up", setup.restHeight() + 1.0f, kAllLayers, false},
                         Case{"ground layer masked out", setup.restHeight(), ~layerBit(0), false}}) {
        SCOPED_TRACE(c.what);
        World world;
        // Without gravity an unsupported car stays at its starting height through the step, so the
        // pose check below can count from c.height.
        world.setGravity(glm::vec3(0.0f));
        addFlatGround(world);
        TestCar car = makeTestCar(world, {0, c.height, 0}, glm::quat(1, 0, 0, 0), setup);
        for (WheelCollider* w : car.wheels) w->setGroundMask(c.mask);
        world.step(kStep);
        for (const WheelCollider* w : car.wheels) {
            WheelHit hit;
            EXPECT_EQ(w->isGrounded(), c.grounded);
            EXPECT_EQ(w->getGroundHit(hit), c.grounded);
            if (c.grounded) continue;
            EXPECT_EQ(w->suspensionCompression(), 0.0f);
            glm::vec3 centre;
            glm::quat rotation;
            w->getWorldPose(centre, rotation);
            EXPECT_NEAR(centre.y, c.height + setup.wheelTop - setup.travel, 1e-4f);  // hanging fully out
        }
    }
}

TEST(WheelCollider, RollingWheelReportsRpmDirectionsAndLoad) {
    World world;
    addFlatGround(world);
    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), -100.0f}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 1.0f);
    rollAt(world, car, 10.0f);
    settle(world, 2.0f);  // coast until the launch has stopped rocking the body

    float totalLoad = 0.0f;
    for (const WheelCollider* w : car.wheels) {
        // Speed over circumference gives turns per second, times 60 for rpm: at 10 m/s a 0.33 m
        // wheel turns about 289 times a minute. The tolerance is a share of the measured rpm, so a
        // wheel reported as turning backwards gets a negative tolerance and fails.
        EXPECT_NEAR(w->rpm(), car.forwardSpeed() / (2.0f * kPi * setup.radius) * 60.0f, 0.01f * w->rpm());
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(glm::dot(hit.forwardDir, kCarForward), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(hit.sidewaysDir, kCarRight), 1.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(std::abs(hit.forwardSlip), 0.0f, 0.01f);
        EXPECT_NEAR(std::abs(hit.sidewaysSlip), 0.0f, 0.01f);
        totalLoad += hit.force;
    }
    // On level ground the four loads together must carry the car's weight, however they are shared
    // between the wheels.
    EXPECT_NEAR(totalLoad, setup.mass * kGravity, 0.02f * setup.mass * kGravity);
}

TEST(WheelCollider, PositiveSteerTurnsRightAndThePoseFollows) {
    World world;
    addFlatGround(world);
    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), -100.0f}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 1.0f);
    rollAt(world, car, 5.0f);
    car.steer(20.0f);
    world.step(kStep);

    WheelHit front, rear;
    ASSERT_TRUE(car.wheels[0]->getGroundHit(front));
    ASSERT_TRUE(car.wheels[2]->getGroundHit(rear));
    // Right is taken from the body's present rotation, so any yaw the car has already picked up
    // does not count as steer angle.
    const glm::vec3 carRight = car.body->rotation() * kCarRight;
    // The part of the rolling direction that points to the car's right is the sine of the steer
    // angle, about 0.342 for 20 degrees. A wheel steered left would give the same size with a
    // minus sign.
    EXPECT_NEAR(glm::dot(front.forwardDir, carRight), std::sin(glm::radians(20.0f)), 0.01f);
    EXPECT_NEAR(glm::dot(rear.forwardDir, carRight), 0.0f, 0.01f);

    // The drawn wheel faces where it rolls, and its top turns forward.
    glm::vec3 centre, centreLater;
    glm::quat pose, poseLater;
    car.wheels[0]->getWorldPose(centre, pose);
    const glm::vec3 axle = pose * kCarRight;
    EXPECT_NEAR(std::abs(glm::dot(axle, front.forwardDir)), 0.0f, 1e-3f);
    world.step(kStep);
    car.wheels[0]->getWorldPose(centreLater, poseLater);
    // Rolling forward is a turn about the wheel's left-hand axle by spin * dt.
    const glm::quat turn = poseLater * glm::inverse(pose);
    // Axis times angle gives the step's turn as one world-space vector, and its part along the
    // axle is the roll alone.
    const glm::vec3 rotationVector = glm::axis(turn) * glm::angle(turn);
    EXPECT_NEAR(glm::dot(rotationVector, -axle), car.wheels[0]->spinVelocity() * kStep, 0.01f);
    // The comparison above would also hold for a wheel standing still or rolling backwards, so the
    // sign is checked on its own.
    EXPECT_GT(car.wheels[0]->spinVelocity(), 0.0f);
    EXPECT_GT(glm::dot(centreLater - centre, front.forwardDir), 0.0f);

    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_LT(car.body->angularVelocity().y, -0.1f);  // clockwise seen from above: right
}

TEST(WheelCollider, SprungMassFollowsTheCentreOfMassAndLevelsTheCar) {
    World world;
    addFlatGround(world);
    TestCarSetup setup;
    setup.centerOfMass = {0.0f, -0.2f, 0.3f};  // nose heavy
    TestCar car = makeTestCar(world, {0, setup.restHeight(), 0}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 3.0f);
    const float wheelbase = 2.0f * setup.halfWheelbase;
    // Moments about the rear axle give the front axle mass * (halfWheelbase + 0.3) / wheelbase,
    // and each front wheel carries half of that. For example, 1200 kg on a half wheelbase of 1.3 m
    // puts 738 kg on the front axle, 369 kg a wheel, and leaves 231 kg for each rear wheel.
    const float front = setup.mass * (setup.halfWheelbase + 0.3f) / wheelbase / 2.0f;
    EXPECT_NEAR(car.wheels[0]->sprungMass(), front, 0.1f);
    EXPECT_NEAR(car.wheels[3]->sprungMass(), setup.mass / 2.0f - front, 0.1f);
    // Each spring preloaded for its share: all four sit at the target.
    for (const WheelCollider* w : car.wheels) EXPECT_NEAR(w->suspensionCompression(), 0.125f, 0.003f);

    car.wheels[0]->setSprungMass(100.0f);
    EXPECT_EQ(car.wheels[0]->sprungMass(), 100.0f);
    // A negative value drops the override: after the next step the wheel is back at the share
    // worked out from the centre of mass.
    car.wheels[0]->setSprungMass(-1.0f);
    world.step(kStep);
    EXPECT_NEAR(car.wheels[0]->sprungMass(), front, 0.1f);
}

TEST(WheelCollider, SlipsWhenSpinningUpAndWhenBraking) {
    World world;
    addFlatGround(world);
    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), -100.0f}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 1.0f);
    car.drive(3000.0f);  // far beyond the grip of two wheels
    for (int i = 0; i < 20; ++i) world.step(kStep);
    WheelHit rear, front;
    ASSERT_TRUE(car.wheels[2]->getGroundHit(rear));
    ASSERT_TRUE(car.wheels[0]->getGroundHit(front));
    EXPECT_GT(rear.forwardSlip, 0.25f);
    EXPECT_NEAR(front.forwardSlip, 0.0f, 0.05f);

    // The drive must be off before the car is rolled again, or wheelspin would mix with the
    // braking slip measured next.
    car.drive(0.0f);
    rollAt(world, car, 20.0f);
    car.brake(800.0f);
    for (int i = 0; i < 5; ++i) world.step(kStep);
    ASSERT_TRUE(car.wheels[0]->getGroundHit(front));
    EXPECT_LT(front.forwardSlip, -0.001f);
    // A slip of -1 is a locked wheel, so this brake has to slow the wheel without stopping it.
    EXPECT_GT(front.forwardSlip, -1.0f);
}

TEST(WheelCollider, SleepingCarWakesOnThrottle) {
    World world;
    addFlatGround(world);
    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), 0}, glm::quat(1, 0, 0, 0), setup);
    car.body->setSleepingAllowed(true);
    settle(world, 5.0f);
    // If the car never fell asleep, the checks after the throttle would prove nothing, so the test
    // stops here.
    ASSERT_TRUE(car.body->isSleeping());
    car.drive(300.0f);
    for (int i = 0; i < 100; ++i) world.step(kStep);
    EXPECT_FALSE(car.body->isSleeping());
    EXPECT_GT(car.forwardSpeed(), 0.5f);
}

TEST(WheelCollider, SphereProbeFeelsAKerbBeforeTheRayDoes) {
    // The front left wheel stands 0.15 m short of a 6 cm kerb.
    const float radius = 0.33f, gap = 0.15f, kerb = 0.06f;
    // Each probe gets a fresh world with the same car and kerb, so the probe alone can make the
    // heights differ.
    auto frontLeftHeight = [&](GroundProbe probe) {
        World world;
        addFlatGround(world);
        TestCarSetup setup;
        setup.probe = probe;
        ColliderDesc step;
        step.shape = BoxShape{{1.0f, kerb / 2.0f, 1.0f}};
        // The box is 1 m deep to either side of its centre, so the extra 1 m puts its near face
        // exactly gap ahead of the front axle. Its centre at half the kerb's height rests it on
        // the ground.
        step.position = {setup.halfTrack, kerb / 2.0f, setup.halfWheelbase + gap + 1.0f};
        world.addCollider(step);
        TestCar car = makeTestCar(world, {0, setup.restHeight(), 0}, glm::quat(1, 0, 0, 0), setup);
        // The brake keeps the car from rolling while it settles, which would change the gap.
        car.brake(5000.0f);
        settle(world, 2.0f);
        glm::vec3 centre;
        glm::quat rotation;
        car.wheels[0]->getWorldPose(centre, rotation);
        return centre.y;
    };
    const float lift = frontLeftHeight(GroundProbe::Sphere) - frontLeftHeight(GroundProbe::Ray);
    // Resting on the kerb's edge the wheel's centre is sqrt(r^2 - gap^2) above it; the
    // springs give a little of that back.
    const float onEdge = kerb + std::sqrt(radius * radius - gap * gap) - radius;
    EXPECT_GT(lift, 0.5f * onEdge);
    EXPECT_LT(lift, onEdge + 0.002f);
}

TEST(WheelCollider, WheelsPushDownOnTheBodyTheyStandOn) {
    World world;
    ColliderDesc floor;
    floor.shape = BoxShape{{30.0f, 0.5f, 30.0f}};
    floor.position = {0.0f, -0.5f, 0.0f};
    // Events are matched by address, so these references must stay valid while more colliders are
    // added.
    Collider& floorCollider = world.addCollider(floor);
    BodyDesc slabDesc;
    slabDesc.mass = 2000.0f;
    // The slab is 0.2 m thick and starts resting on the floor's top at y = 0, which is why the car
    // is placed 0.2 m higher below.
    slabDesc.position = {0.0f, 0.1f, 0.0f};
    slabDesc.sleepingAllowed = false;
    RigidBody& slab = world.createBody(slabDesc);
    ColliderDesc slabShape;
    slabShape.shape = BoxShape{{3.0f, 0.1f, 4.0f}};
    Collider& slabCollider = world.addCollider(slabShape, &slab);

    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, 0.2f + setup.restHeight(), 0}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 3.0f);
    float floorImpulse = 0.0f;
    // The pair may come in either order and in more than one event, so all its impulses are
    // summed.
    for (const ContactEvent& e : world.contactEvents())
        if ((e.a == &floorCollider && e.b == &slabCollider) || (e.b == &floorCollider && e.a == &slabCollider))
            floorImpulse += e.impulse;
    // Over one step the floor has to hold up slab and car, an impulse of weight times kStep. If
    // the wheels did not press on the slab, the car's share would be missing: 1200 of 3200 kg for
    // a 1200 kg car, far outside the 2 % allowed.
    EXPECT_NEAR(floorImpulse, (2000.0f + setup.mass) * kGravity * kStep, 0.02f * 3200.0f * kGravity * kStep);
    for (const WheelCollider* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider, &slabCollider);
    }
}

}  // namespace
}  // namespace gridline_test
