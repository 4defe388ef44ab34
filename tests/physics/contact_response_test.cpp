// How bodies answer each other's contacts at the game's 0.02 s step, as a race pack needs it:
// a car run into a standing one carries it on, a pushed car keeps pace with the pusher, a car
// hitting a wall stops at it, cars stacked on each other stand still, and a queue rammed from
// behind stays a queue of upright, separate cars. The solver's settings (its iterations and
// when it stops early) decide all of these.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/glm.hpp>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr float kStep = 0.02f;
constexpr float kMass = 1400.0f;
constexpr glm::vec3 kHalf{0.9f, 0.275f, 2.25f};  // a car's body

RigidBody& addCar(World& world, glm::vec3 at, glm::vec3 velocity = {}) {
    RigidBody& body = world.createBody({.mass = kMass, .position = at, .linearVelocity = velocity, .sleepingAllowed = false});
    world.addCollider({.shape = BoxShape{kHalf}}, &body);
    return body;
}

void addGround(World& world) {
    world.addCollider({.shape = BoxShape{{200.0f, 0.5f, 200.0f}}, .position = {0.0f, -0.5f, 0.0f}});
}

void run(World& world, float seconds) {
    for (int i = 0; i < int(std::lround(seconds / kStep)); ++i) world.step(kStep);
}

TEST(ContactResponse, ACarRunIntoAStandingOneCarriesItOnAtHalfTheSpeed) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    RigidBody& runner = addCar(world, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f});
    RigidBody& standing = addCar(world, {0.0f, 0.0f, 2.0f * kHalf.z + 1.0f});
    run(world, 0.5f);  // touching after 0.1 s
    // No bounce between two bodies without restitution: they go on together, and the
    // momentum is the runner's.
    EXPECT_NEAR(runner.linearVelocity().z, 5.0f, 0.1f);
    EXPECT_NEAR(standing.linearVelocity().z, 5.0f, 0.1f);
    EXPECT_NEAR(runner.linearVelocity().z + standing.linearVelocity().z, 10.0f, 0.01f);
    EXPECT_LT(glm::length(runner.angularVelocity()) + glm::length(standing.angularVelocity()), 0.05f) << "a square hit turns neither";
    EXPECT_GT(standing.position().z - runner.position().z, 2.0f * kHalf.z - 0.02f) << "they do not sink into each other";
}

TEST(ContactResponse, APushedCarKeepsPaceWithThePusher) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    RigidBody& pusher = addCar(world, {0.0f, 0.0f, 0.0f});
    RigidBody& pushed = addCar(world, {0.0f, 0.0f, 2.0f * kHalf.z + 0.001f});
    const float force = 8000.0f, seconds = 2.0f;
    for (int i = 0; i < int(seconds / kStep); ++i) {
        pusher.addForce({0.0f, 0.0f, force});
        world.step(kStep);
    }
    const float together = force * seconds / (2.0f * kMass);
    EXPECT_NEAR(pushed.linearVelocity().z, together, 0.03f * together);
    EXPECT_NEAR(pusher.linearVelocity().z, together, 0.03f * together);
    EXPECT_GT(pushed.position().z - pusher.position().z, 2.0f * kHalf.z - 0.02f);
}

TEST(ContactResponse, ACarHittingAWallStopsAtIt) {
    World world;
    addGround(world);
    const float wallFace = 20.0f;
    world.addCollider({.shape = BoxShape{{10.0f, 1.5f, 0.5f}}, .position = {0.0f, 1.5f, wallFace + 0.5f}});
    RigidBody& car = addCar(world, {0.0f, kHalf.y, 0.0f}, {0.0f, 0.0f, 60.0f / 3.6f});
    float deepest = 0.0f;
    for (int i = 0; i < int(3.0f / kStep); ++i) {
        world.step(kStep);
        deepest = std::max(deepest, car.position().z + kHalf.z - wallFace);
    }
    EXPECT_LT(deepest, 0.35f) << "at 60 km/h a step is 0.33 m: the car may reach in that far for a step, no more";
    EXPECT_LT(car.position().z + kHalf.z, wallFace + 0.02f) << "pushed back out of the wall";
    EXPECT_LT(std::abs(car.linearVelocity().z), 0.5f) << "it stops at the wall, no bounce";
}

TEST(ContactResponse, CarsStackedOnEachOtherStandStill) {
    World world;
    addGround(world);
    std::vector<RigidBody*> stack;
    for (int i = 0; i < 3; ++i) stack.push_back(&addCar(world, {0.0f, kHalf.y * float(2 * i + 1) + 0.001f * float(i), 0.0f}));
    run(world, 1.0f);
    std::vector<glm::vec3> settled;
    for (const RigidBody* car : stack) settled.push_back(car->position());
    run(world, 4.0f);
    for (std::size_t i = 0; i < stack.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i) + " from the ground");
        EXPECT_LT(glm::length(stack[i]->position() - settled[i]), 0.01f) << "no creeping or sinking";
        EXPECT_LT(glm::length(stack[i]->linearVelocity()), 0.02f);
        EXPECT_NEAR(stack[i]->position().y, kHalf.y * float(2 * i + 1), 0.02f);
    }
}

TEST(ContactResponse, AQueueRammedFromBehindStaysAQueueOfUprightSeparateCars) {
    World world;
    addGround(world);
    std::vector<RigidBody*> queue;
    for (int i = 0; i < 3; ++i) queue.push_back(&addCar(world, {0.0f, kHalf.y, float(i) * (2.0f * kHalf.z + 0.5f)}));
    RigidBody& rammer = addCar(world, {0.1f, kHalf.y, -12.0f}, {0.0f, 0.0f, 20.0f});
    queue.insert(queue.begin(), &rammer);
    run(world, 4.0f);
    EXPECT_GT(queue.back()->position().z, 2.0f * (2.0f * kHalf.z + 0.5f) + 1.0f) << "the push reached the front car";
    for (std::size_t i = 0; i < queue.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i) + " from the back");
        const RigidBody& car = *queue[i];
        EXPECT_GT((car.rotation() * glm::vec3(0, 1, 0)).y, 0.95f) << "upright";
        EXPECT_NEAR(car.position().y, kHalf.y, 0.03f) << "on the ground";
        EXPECT_LT(glm::length(car.linearVelocity()), 0.05f) << "at rest after friction took the speed";
        if (i + 1 < queue.size()) {
            EXPECT_GT(queue[i + 1]->position().z - car.position().z, 2.0f * kHalf.z - 0.03f) << "not inside the car ahead";
        }
    }
}

}  // namespace
}  // namespace platform::physics
