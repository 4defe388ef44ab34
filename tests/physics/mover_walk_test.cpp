// The world's step walks only the objects that can move (bodies and the triggers they carry)
// for Bullet's broadphase bounds and islands. That must leave every step as Bullet's own walk
// over every object leaves it, to the bit: two worlds with the same scene, one of each kind,
// must move every body the same, put the same bodies to sleep and wake them, and report the
// same contacts and triggers, while bodies fall asleep in a pile and are woken, a kinematic
// body pushes, a joint holds two bodies, static colliders and bodies come and go, and a body
// turns kinematic and back.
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

constexpr float kStep = 0.02f;

RigidBody& addBox(World& world, glm::vec3 at, glm::vec3 velocity = {}, bool sleeps = true) {
    RigidBody& body = world.createBody({.mass = 800.0f, .position = at, .linearVelocity = velocity, .sleepingAllowed = sleeps});
    world.addCollider({.shape = BoxShape{{0.9f, 0.3f, 2.0f}}}, &body);
    return body;
}

struct Scene {
    World& world;
    std::vector<RigidBody*> bodies;  // those whose poses are compared
};

struct Scenario {
    std::string name;
    int steps;
    std::function<void(Scene&)> build;
    std::function<void(Scene&, int)> everyStep = [](Scene&, int) {};
    bool someSleep = false;  // bodies fall asleep in it
};

void put(std::vector<std::uint32_t>& bits, glm::vec3 v) {
    for (int i = 0; i < 3; ++i) bits.push_back(std::bit_cast<std::uint32_t>(v[i]));
}

struct Outcome {
    std::vector<std::uint32_t> bits;
    int sleepingSteps = 0;  // body-steps asleep, to see that sleep happened at all
    int contacts = 0;
    int triggers = 0;
};

Outcome run(const Scenario& scenario, bool moversOnly) {
    World world({.walkMoversOnly = moversOnly});
    world.addCollider({.shape = BoxShape{{60.0f, 0.5f, 60.0f}}, .position = {0.0f, -0.5f, 0.0f}});
    for (int i = 0; i < 6; ++i)  // resting kerbs and a trigger gate the bodies pass
        world.addCollider({.shape = BoxShape{{0.3f, 0.2f, 3.0f}}, .position = {-6.0f + 2.5f * float(i), 0.2f, 9.0f}});
    world.addCollider({.shape = BoxShape{{8.0f, 3.0f, 0.5f}}, .position = {0.0f, 3.0f, 5.0f}, .isTrigger = true});
    Scene scene{world, {}};
    scenario.build(scene);
    Outcome out;
    for (int step = 0; step < scenario.steps; ++step) {
        scenario.everyStep(scene, step);
        world.step(kStep);
        for (const RigidBody* body : scene.bodies) {
            put(out.bits, body->position());
            const glm::quat r = body->rotation();
            put(out.bits, {r.x, r.y, r.z});
            out.bits.push_back(std::bit_cast<std::uint32_t>(r.w));
            put(out.bits, body->linearVelocity());
            put(out.bits, body->angularVelocity());
            out.bits.push_back(body->isSleeping() ? 1u : 0u);
            if (body->isSleeping()) ++out.sleepingSteps;
        }
        for (const ContactEvent& e : world.contactEvents()) {
            put(out.bits, e.point);
            out.bits.push_back(std::bit_cast<std::uint32_t>(e.impulse));
            ++out.contacts;
        }
        for (const TriggerEvent& e : world.triggerEvents()) {
            out.bits.push_back(e.other ? e.other->id() : 0u);
            ++out.triggers;
        }
    }
    return out;
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class MoverWalk : public ::testing::TestWithParam<Scenario> {};

TEST_P(MoverWalk, StepsEveryBodyAsBulletsWalkOverEveryObjectDoes) {
    const Scenario& scenario = GetParam();
    const Outcome own = run(scenario, true);
    const Outcome bullets = run(scenario, false);
    EXPECT_GT(bullets.contacts, 0) << "the bodies touch";
    ASSERT_EQ(own.bits.size(), bullets.bits.size());
    const std::size_t parted = testing_support::firstDifference(own.bits, bullets.bits);
    EXPECT_EQ(parted, own.bits.size()) << "the runs part at value " << parted;
    EXPECT_EQ(own.sleepingSteps, bullets.sleepingSteps);
    if (scenario.someSleep) {
        EXPECT_GT(bullets.sleepingSteps, 0) << "bodies fell asleep";
    }
    EXPECT_EQ(own.triggers, bullets.triggers);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, MoverWalk,
    ::testing::Values(
        // Two islands that fall asleep, one woken later by a third body dropped on it.
        Scenario{"APileSleepsAndIsWoken", 400,
                 [](Scene& s) {
                     s.bodies.push_back(&addBox(s.world, {0.0f, 0.3f, 0.0f}));
                     s.bodies.push_back(&addBox(s.world, {0.3f, 0.95f, 0.4f}));
                     s.bodies.push_back(&addBox(s.world, {12.0f, 0.3f, 0.0f}));
                 },
                 [](Scene& s, int step) {
                     if (step == 250) s.bodies.push_back(&addBox(s.world, {0.2f, 3.0f, 0.0f}));
                 },
                 true},
        // Bodies driven through the kerbs and the trigger gate, one pushed by a kinematic body.
        Scenario{"AKinematicBodyPushesThroughTheGate", 300,
                 [](Scene& s) {
                     RigidBody& pusher = s.world.createBody({.mass = 1.0f, .position = {0.0f, 0.35f, -4.0f}, .kinematic = true});
                     s.world.addCollider({.shape = BoxShape{{1.0f, 0.3f, 1.0f}}}, &pusher);
                     s.world.addCollider({.shape = SphereShape{0.8f}, .position = {0.0f, 0.0f, 1.6f}, .isTrigger = true}, &pusher);
                     s.bodies.push_back(&pusher);
                     s.bodies.push_back(&addBox(s.world, {0.2f, 0.3f, 0.0f}, {}, false));
                     s.bodies.push_back(&addBox(s.world, {-4.0f, 0.3f, 0.0f}, {0.0f, 0.0f, 6.0f}, false));
                 },
                 [](Scene& s, int step) { s.bodies.front()->movePosition({0.0f, 0.35f, -4.0f + 0.06f * float(step)}); }},
        // A joint holds two bodies in one island; a static collider comes and a body goes.
        Scenario{"AJointWhileThingsComeAndGo", 300,
                 [](Scene& s) {
                     RigidBody& a = addBox(s.world, {0.0f, 1.5f, 0.0f}, {}, false);
                     RigidBody& b = addBox(s.world, {0.0f, 2.5f, 0.0f}, {}, false);
                     s.world.addSpringJoint({.bodyA = &a, .bodyB = &b, .anchor = {0.0f, 2.0f, 0.0f},
                                             .linearLower = {0.0f, -0.2f, 0.0f}, .linearUpper = {0.0f, 0.2f, 0.0f},
                                             .linearStiffness = {0.0f, 20000.0f, 0.0f}, .linearDamping = {0.0f, 800.0f, 0.0f}});
                     s.bodies.push_back(&a);
                     s.bodies.push_back(&b);
                     s.bodies.push_back(&addBox(s.world, {3.0f, 0.3f, 0.0f}, {-2.0f, 0.0f, 0.0f}, false));
                     s.bodies.push_back(&addBox(s.world, {-3.0f, 0.3f, 0.0f}, {2.0f, 0.0f, 0.0f}, false));
                 },
                 [](Scene& s, int step) {
                     if (step == 100) s.world.addCollider({.shape = BoxShape{{1.0f, 1.0f, 1.0f}}, .position = {1.5f, 1.0f, -3.0f}});
                     if (step == 150) {
                         s.world.destroyBody(*s.bodies.back());
                         s.bodies.pop_back();
                     }
                 }},
        // A body that turns kinematic (held where it is) and back while others lie on it.
        Scenario{"ABodyTurnsKinematicAndBack", 300,
                 [](Scene& s) {
                     s.bodies.push_back(&addBox(s.world, {0.0f, 0.3f, 0.0f}, {}, false));
                     s.bodies.push_back(&addBox(s.world, {0.2f, 0.95f, 0.3f}));
                     s.bodies.push_back(&addBox(s.world, {-0.2f, 1.6f, -0.3f}));
                 },
                 [](Scene& s, int step) {
                     if (step == 80) s.bodies.front()->setKinematic(true);
                     if (step == 80 + 60) s.bodies.front()->setKinematic(false);
                     if (step == 200) s.bodies.back()->addForce({0.0f, 0.0f, 40000.0f});
                 }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace platform::physics
