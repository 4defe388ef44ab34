// Two bodies' compounds meet through the world's own pair, which must give what Bullet's own
// compound pair gives, to the bit: two worlds with the same bodies, one with each, must move
// every body the same and report the same contacts, whether the bodies crash head on, glance
// off and part, lie in a pile, are put into each other (every child pair made in one step),
// push nose to tail, or change their colliders while touching.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/physics_world.h"
#include "recorded_runs.h"

namespace platform::physics {
namespace {

constexpr float kStep = 0.01f;

// A car's shape: a long low box and a cabin on top, set back a little.
RigidBody& addCar(World& world, glm::vec3 at, float yawDegrees, glm::vec3 velocity) {
    RigidBody& body = world.createBody({.mass = 1300.0f,
                                        .position = at,
                                        .rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)),
                                        .linearVelocity = velocity,
                                        .sleepingAllowed = false});
    world.addCollider({.shape = BoxShape{{0.9f, 0.275f, 2.25f}}}, &body);
    world.addCollider({.shape = BoxShape{{0.75f, 0.2f, 1.0f}}, .position = {0.0f, 0.45f, -0.3f}}, &body);
    return body;
}

// Four cubes in a row along the body's x, a child each: two rakes laid on each other touch
// through several child pairs that come and go one by one.
RigidBody& addRake(World& world, glm::vec3 at, float yawDegrees, glm::vec3 velocity, glm::vec3 spin = {}) {
    RigidBody& body = world.createBody({.mass = 400.0f,
                                        .position = at,
                                        .rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)),
                                        .linearVelocity = velocity,
                                        .angularVelocity = spin,
                                        .sleepingAllowed = false});
    for (int i = 0; i < 4; ++i)
        world.addCollider({.shape = BoxShape{{0.25f, 0.25f, 0.25f}}, .position = {-1.5f + float(i), 0.0f, 0.0f}}, &body);
    return body;
}

struct Scenario {
    std::string name;
    int steps;
    std::function<void(World&, std::vector<RigidBody*>&)> build;
    // Called before each step with the step's number.
    std::function<void(World&, const std::vector<RigidBody*>&, int)> everyStep = [](World&, const std::vector<RigidBody*>&, int) {};
};

struct Outcome {
    std::vector<std::uint32_t> bits;  // every body's pose and velocities, and the contacts, each step
    int contactSteps = 0;             // steps with a touch between two bodies
    int pairs = 0;                    // body pairs touching at the end
};

void put(std::vector<std::uint32_t>& bits, glm::vec3 v) {
    for (int i = 0; i < 3; ++i) bits.push_back(std::bit_cast<std::uint32_t>(v[i]));
}

Outcome run(const Scenario& scenario, bool ownPairs) {
    World world({.ownBodyPairs = ownPairs});
    world.addCollider({.shape = BoxShape{{60.0f, 0.5f, 60.0f}}, .position = {0.0f, -0.5f, 0.0f}});
    std::vector<RigidBody*> bodies;
    scenario.build(world, bodies);
    Outcome out;
    for (int step = 0; step < scenario.steps; ++step) {
        scenario.everyStep(world, bodies, step);
        world.step(kStep);
        for (const RigidBody* body : bodies) {
            put(out.bits, body->position());
            const glm::quat r = body->rotation();
            put(out.bits, {r.x, r.y, r.z});
            out.bits.push_back(std::bit_cast<std::uint32_t>(r.w));
            put(out.bits, body->linearVelocity());
            put(out.bits, body->angularVelocity());
        }
        int pairs = 0;
        for (const ContactEvent& e : world.contactEvents()) {
            put(out.bits, e.point);
            put(out.bits, e.normal);
            out.bits.push_back(std::bit_cast<std::uint32_t>(e.impulse));
            if (e.a->body() && e.b->body()) ++pairs;
        }
        if (pairs > 0) ++out.contactSteps;
        out.pairs = pairs;
    }
    return out;
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class BodyPairs : public ::testing::TestWithParam<Scenario> {};

TEST_P(BodyPairs, MoveEveryBodyAsBulletsOwnPairDoes) {
    const Scenario& scenario = GetParam();
    const Outcome own = run(scenario, true);
    const Outcome bullets = run(scenario, false);
    EXPECT_GT(bullets.contactSteps, 3) << "the bodies touch";
    ASSERT_EQ(own.bits.size(), bullets.bits.size());
    const std::size_t parted = testing_support::firstDifference(own.bits, bullets.bits);
    EXPECT_EQ(parted, own.bits.size()) << "the runs part at value " << parted;
    EXPECT_EQ(own.contactSteps, bullets.contactSteps);
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, BodyPairs,
    ::testing::Values(
        Scenario{"HeadOn", 200,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addCar(w, {0.0f, 0.3f, -6.0f}, 0.0f, {0, 0, 8.0f}));
                     b.push_back(&addCar(w, {0.3f, 0.3f, 6.0f}, 180.0f, {0, 0, -8.0f}));
                 }},
        Scenario{"GlancingOffAndApart", 250,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addCar(w, {0.0f, 0.3f, -8.0f}, 0.0f, {0, 0, 12.0f}));
                     b.push_back(&addCar(w, {1.2f, 0.3f, 8.0f}, 200.0f, {0, 0, -12.0f}));
                 }},
        Scenario{"APileOfThree", 300,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addCar(w, {0.0f, 0.3f, 0.0f}, 0.0f, {}));
                     b.push_back(&addCar(w, {0.4f, 1.3f, 0.5f}, 35.0f, {}));
                     b.push_back(&addCar(w, {-0.3f, 2.4f, -0.4f}, 80.0f, {}));
                 }},
        Scenario{"NoseToTailPushing", 400,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addCar(w, {0.0f, 0.3f, 0.0f}, 0.0f, {0, 0, 3.0f}));
                     b.push_back(&addCar(w, {0.2f, 0.3f, 4.7f}, 4.0f, {0, 0, 2.0f}));
                 },
                 [](World&, const std::vector<RigidBody*>& b, int) { b.front()->addForce({0.0f, 0.0f, 9000.0f}); }},
        // Every child pair begins in the same step, so the order they are made in shows.
        Scenario{"PutIntoAnother", 200,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addCar(w, {0.0f, 0.3f, 0.0f}, 0.0f, {}));
                     b.push_back(&addCar(w, {1.1f, 0.35f, 0.8f}, 12.0f, {}));
                 }},
        // One rake lying on another, every tooth on a tooth, sliding and turning off it: child
        // pairs end one or two at a time, and the order the pair list keeps after one has gone
        // decides the order the next ones release their contacts in (which the solver sees).
        Scenario{"ARakeSlidingOffAnother", 250,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addRake(w, {0.0f, 0.25f, 0.0f}, 0.0f, {}));
                     b.push_back(&addRake(w, {0.1f, 0.75f, 0.05f}, 10.0f, {2.5f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}));
                 }},
        Scenario{"TwoRakesFallingAndParting", 250,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addRake(w, {0.0f, 1.0f, 0.0f}, 0.0f, {}));
                     b.push_back(&addRake(w, {0.1f, 1.5f, 0.05f}, 10.0f, {1.0f, 0.0f, 1.5f}, {0.0f, 1.0f, 0.0f}));
                 }},
        Scenario{"ACabinAddedWhileTouching", 300,
                 [](World& w, std::vector<RigidBody*>& b) {
                     b.push_back(&addCar(w, {0.0f, 0.3f, 0.0f}, 0.0f, {}));
                     b.push_back(&addCar(w, {0.2f, 1.3f, 0.6f}, 20.0f, {}));
                 },
                 [](World& w, const std::vector<RigidBody*>& b, int step) {
                     if (step == 120)
                         w.addCollider({.shape = BoxShape{{0.5f, 0.3f, 0.5f}}, .position = {0.0f, 0.6f, 1.2f}},
                                       b.back());
                 }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::physics
