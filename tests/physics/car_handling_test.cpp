// The test car against textbook vehicle figures: resting, parking, braking, cornering,
// top speed, and repeatability.
#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "test_car.h"

namespace gridline_test {
namespace {

TEST(CarHandling, SettlesAtRestWithoutJitter) {
    World world;
    addFlatGround(world);
    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight() + 0.05f, 0}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 2.0f);

    // From here on nothing may move: sample every step for a further second.
    float worstSpeed = 0.0f, worstSpin = 0.0f, worstWheelSpin = 0.0f;
    for (int i = 0; i < 100; ++i) {
        world.step(kStep);
        worstSpeed = std::max(worstSpeed, glm::length(car.body->linearVelocity()));
        worstSpin = std::max(worstSpin, glm::length(car.body->angularVelocity()));
        for (const WheelCollider* w : car.wheels) worstWheelSpin = std::max(worstWheelSpin, std::abs(w->spinVelocity()));
    }
    EXPECT_LT(worstSpeed, 1e-3f);
    EXPECT_LT(worstSpin, 1e-3f);
    EXPECT_LT(worstWheelSpin, 1e-2f);
    // The spring preload puts the suspension at its target: half of 0.25 m of travel.
    for (const WheelCollider* w : car.wheels) EXPECT_NEAR(w->suspensionCompression(), 0.125f, 0.005f);
    EXPECT_NEAR(car.body->position().y, setup.restHeight(), 0.005f);
}

TEST(CarHandling, ParkedWithBrakesOnTenPercentSlopeDoesNotCreep) {
    World world;
    addSlope(world, 0.10f);
    TestCarSetup setup;
    const glm::quat onSlope = slopeRotation(0.10f);
    TestCar car = makeTestCar(world, onSlope * glm::vec3(0, setup.restHeight(), 0), onSlope, setup);
    car.brake(1500.0f);
    settle(world, 1.0f);

    const glm::vec3 parked = car.body->position();
    for (int i = 0; i < 1000; ++i) world.step(kStep);
    EXPECT_LT(glm::length(car.body->position() - parked), 0.02f);

    // Without the brakes the same car rolls down: it was the brakes that held it.
    car.brake(0.0f);
    for (int i = 0; i < 200; ++i) world.step(kStep);
    EXPECT_GT(glm::length(car.body->position() - parked), 1.0f);
    EXPECT_LT(car.forwardSpeed(), -1.0f);
}

// Locked wheels slide at slip -1, past the forward curve's asymptote slip (0.8), so the
// deceleration is the asymptote value times g: d = v^2 / (2 mu g) with mu = 0.5 * grip.
float lockedBrakingDistance(float grip) {
    World world;
    addFlatGround(world, 300.0f, 30);
    TestCarSetup setup;
    setup.grip = grip;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), -250.0f}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 1.0f);
    const float v0 = 100.0f / 3.6f;
    for (int i = 0; i < 50; ++i) {  // roll at speed until the wheels turn with the road
        car.body->setLinearVelocity(car.forward() * v0);
        world.step(kStep);
    }
    const glm::vec3 start = car.body->position();
    car.brake(20000.0f);
    for (int i = 0; i < 3000 && car.forwardSpeed() > 0.0f; ++i) {
        world.step(kStep);
        for (const WheelCollider* w : car.wheels) EXPECT_EQ(w->spinVelocity(), 0.0f);
    }
    const float distance = glm::length(car.body->position() - start);

    // Stopped, the body rocks back on its springs and then stays put.
    settle(world, 2.0f);
    EXPECT_LT(glm::length(car.body->linearVelocity()), 1e-3f);
    EXPECT_LT(glm::length(car.body->position() - start) - distance, 0.1f);
    return distance;
}

TEST(CarHandling, LockedBrakingDistanceFollowsSlidingFriction) {
    const float v0 = 100.0f / 3.6f;
    for (float grip : {1.0f, 2.0f}) {
        SCOPED_TRACE(grip);
        const float expected = v0 * v0 / (2.0f * 0.5f * grip * kGravity);
        EXPECT_NEAR(lockedBrakingDistance(grip), expected, 0.08f * expected);
    }
}

TEST(CarHandling, DoublingGripRoughlyHalvesBrakingDistance) {
    const float ratio = lockedBrakingDistance(2.0f) / lockedBrakingDistance(1.0f);
    EXPECT_NEAR(ratio, 0.5f, 0.05f);
}

// Drives at a held speed while the steering winds on slowly, past the limit of grip;
// returns the largest lateral acceleration held for half a second.
float steadyCorneringLimit(float speed, float grip) {
    World world;
    addFlatGround(world, 1000.0f, 50);
    TestCarSetup setup;
    setup.grip = grip;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), 0}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 1.0f);
    car.body->setLinearVelocity(car.forward() * speed);
    for (int i = 0; i < 100; ++i) world.step(kStep);

    glm::vec3 before = car.body->linearVelocity();
    std::vector<float> lateral;
    for (int i = 0; i < 1500; ++i) {
        car.steer(12.0f * static_cast<float>(i) / 1500.0f);
        car.drive(std::clamp((speed - car.forwardSpeed()) * 500.0f, 0.0f, 800.0f));
        world.step(kStep);
        const glm::vec3 v = car.body->linearVelocity();
        glm::vec3 a = (v - before) / kStep;
        before = v;
        const glm::vec3 heading = glm::normalize(glm::vec3(v.x, 0.0f, v.z));
        a.y = 0.0f;
        lateral.push_back(glm::length(a - heading * glm::dot(a, heading)));
    }
    float best = 0.0f, window = 0.0f;
    const std::size_t span = 50;
    for (std::size_t i = 0; i < lateral.size(); ++i) {
        window += lateral[i];
        if (i >= span) window -= lateral[i - span];
        if (i + 1 >= span) best = std::max(best, window / span);
    }
    return best;
}

TEST(CarHandling, CorneringLateralAccelerationStaysNearMuG) {
    struct Case {
        float speed;
        float grip;
    };
    // The sideways curve peaks at 1.0 times the grip.
    for (const Case c : {Case{15.0f, 1.0f}, Case{25.0f, 1.0f}, Case{20.0f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " grip " << c.grip);
        const float muG = c.grip * kGravity;
        const float limit = steadyCorneringLimit(c.speed, c.grip);
        EXPECT_LE(limit, 1.10f * muG);
        EXPECT_GE(limit, 0.80f * muG);
    }
}

TEST(CarHandling, ThreeHundredKmhOverTriangleMeshNeverFallsThrough) {
    World world;
    // A long strip of 2.5 m cells: the wheels cross a triangle edge every few steps.
    ColliderDesc road;
    TriangleMeshShape strip;
    const int across = 8, along = 480;
    const float cell = 2.5f;
    for (int j = 0; j <= along; ++j)
        for (int i = 0; i <= across; ++i)
            strip.vertices.emplace_back(-10.0f + cell * i, 0.0f, -100.0f + cell * j);
    for (int j = 0; j < along; ++j)
        for (int i = 0; i < across; ++i) {
            const auto at = [&](int x, int z) { return static_cast<std::uint32_t>(z * (across + 1) + x); };
            strip.indices.insert(strip.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            strip.indices.insert(strip.indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    road.shape = strip;
    world.addCollider(road);

    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight(), -90.0f}, glm::quat(1, 0, 0, 0), setup);
    settle(world, 0.5f);
    const float topSpeed = 300.0f / 3.6f;
    for (int i = 0; i < 100; ++i) {  // launched at speed: the wheels spin up with the road
        car.body->setLinearVelocity(car.forward() * topSpeed);
        world.step(kStep);
    }

    int airborneWheelSteps = 0;
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 1200 && car.body->position().z < 1000.0f; ++i) {
        car.drive(std::clamp((topSpeed - car.forwardSpeed()) * 2000.0f, 0.0f, 3000.0f));
        world.step(kStep);
        for (const WheelCollider* w : car.wheels) airborneWheelSteps += w->isGrounded() ? 0 : 1;
        lowest = std::min(lowest, car.body->position().y);
        highest = std::max(highest, car.body->position().y);
    }
    EXPECT_GT(car.body->position().z, 990.0f);
    EXPECT_GT(car.forwardSpeed(), 0.95f * topSpeed);
    EXPECT_EQ(airborneWheelSteps, 0);
    EXPECT_GT(lowest, setup.restHeight() - 0.05f);
    EXPECT_LT(highest, setup.restHeight() + 0.05f);
}

struct Sample {
    glm::vec3 position, velocity, angular;
    glm::quat rotation;
    float spin[4];
};

std::vector<Sample> scriptedRun() {
    World world;
    addFlatGround(world);
    ColliderDesc ramp;  // something to hit on the way
    ramp.shape = BoxShape{{2.0f, 0.3f, 2.0f}};
    ramp.position = {3.0f, 0.0f, 30.0f};
    ramp.rotation = glm::angleAxis(0.2f, glm::vec3(1, 0, 0));
    world.addCollider(ramp);
    TestCarSetup setup;
    TestCar car = makeTestCar(world, {0, setup.restHeight() + 0.1f, 0}, glm::quat(1, 0, 0, 0), setup);
    std::vector<Sample> samples;
    for (int i = 0; i < 600; ++i) {
        car.drive(i < 300 ? 1200.0f : 0.0f);
        car.steer(i > 150 && i < 350 ? 10.0f * std::sin(i * 0.05f) : 0.0f);
        car.brake(i > 450 ? 3000.0f : 0.0f);
        world.step(kStep);
        Sample s{car.body->position(), car.body->linearVelocity(), car.body->angularVelocity(), car.body->rotation(), {}};
        for (int w = 0; w < 4; ++w) s.spin[w] = car.wheels[w]->spinVelocity();
        samples.push_back(s);
    }
    return samples;
}

TEST(CarHandling, IdenticalRunsGiveBitIdenticalTrajectories) {
    const std::vector<Sample> first = scriptedRun();
    const std::vector<Sample> second = scriptedRun();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_GT(glm::length(first.back().position - first.front().position), 10.0f);  // it did go somewhere
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(Sample)), 0);
}

}  // namespace
}  // namespace gridline_test
