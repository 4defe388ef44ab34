// Trigger volumes report whether a body's shapes really intersect them, not whether their
// bounding boxes do: a check point set at an angle, or a car body turned across a gate's
// corner, must not count before the shapes meet.
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"

namespace platform::physics {
namespace {

constexpr float kDt = 0.01f;
const float kRoot2 = std::numbers::sqrt2_v<float>;
const float kRoot3 = std::numbers::sqrt3_v<float>;

glm::quat turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); }
const glm::vec3 kX{1, 0, 0}, kY{0, 1, 0}, kZ{0, 0, 1};
// Turns the cube's diagonal (1, 1, 1) onto the x axis.
glm::quat diagonalAlongX() {
    const glm::vec3 diagonal = glm::normalize(glm::vec3(1, 1, 1));
    return glm::angleAxis(std::acos(diagonal.x), glm::normalize(glm::cross(diagonal, kX)));
}

// A unit box or a sphere of radius 1, as the volume or as the body's one collider.
struct Piece {
    bool sphere = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 halfExtents{1.0f};
};

Shape shapeOf(const Piece& p) {
    if (p.sphere) return SphereShape{1.0f};
    return BoxShape{p.halfExtents};
}

// Steps once with the body held at its pose: did the volume report it entering?
bool reportsEnter(const Piece& volume, const Piece& body) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    ColliderDesc volumeDesc;
    volumeDesc.shape = shapeOf(volume);
    volumeDesc.position = volume.position;
    volumeDesc.rotation = volume.rotation;
    volumeDesc.isTrigger = true;
    const Collider& trigger = world.addCollider(volumeDesc);

    BodyDesc bodyDesc;
    bodyDesc.position = body.position;
    bodyDesc.rotation = body.rotation;
    bodyDesc.sleepingAllowed = false;
    RigidBody& rigid = world.createBody(bodyDesc);
    ColliderDesc solid;
    solid.shape = shapeOf(body);
    const Collider& collider = world.addCollider(solid, &rigid);

    world.step(kDt);
    bool entered = false;
    for (const TriggerEvent& e : world.triggerEvents()) {
        EXPECT_EQ(e.trigger, &trigger);
        EXPECT_EQ(e.other, &collider);
        entered = entered || e.kind == TriggerEvent::Kind::Enter;
    }
    return entered;
}

TEST(TriggerOverlap, OnlyShapesThatReallyIntersectAreInside) {
    struct Case {
        const char* what;
        Piece volume, body;
        bool inside;
    };
    // Two cubes turned 45 degrees, one about z and one about x, meet edge to edge: no face of
    // either separates them, only the axis across both edges does.
    const float edgeGap = 2.0f * kRoot2;
    const Case cases[] = {
        {"boxes overlapping", {}, {.position = {1.5f, 0, 0}}, true},
        {"boxes apart", {}, {.position = {2.1f, 0, 0}}, false},
        {"a box turned across the volume's corner, bounds meeting, shapes apart",
         {}, {.position = {2.3f, 0, 2.3f}, .rotation = turn(45, kY)}, false},
        {"the same box with its corner inside", {}, {.position = {2.3f, 0, 0}, .rotation = turn(45, kY)}, true},
        {"edges crossing with a gap", {.rotation = turn(45, kZ)},
         {.position = {0, edgeGap + 0.05f, 0}, .rotation = turn(45, kX)}, false},
        {"edges crossing into each other", {.rotation = turn(45, kZ)},
         {.position = {0, edgeGap - 0.05f, 0}, .rotation = turn(45, kX)}, true},
        // Turned so that its long diagonal lies along the volume's x axis, a cube reaches out
        // by its full half diagonal: its corner inside by 1 cm, then 1 cm short.
        {"a cube's corner just inside a face, its diagonal across it", {},
         {.position = {1.0f + kRoot3 - 0.01f, 0, 0}, .rotation = diagonalAlongX()}, true},
        {"the same cube's corner just short of the face", {},
         {.position = {1.0f + kRoot3 + 0.01f, 0, 0}, .rotation = diagonalAlongX()}, false},
        {"a box's centre just inside the volume's corner", {.halfExtents = {4.0f, 1.0f, 1.0f}},
         {.position = {3.99f, 0.99f, 0.99f}, .rotation = turn(20, kY)}, true},
        {"a long thin volume set at an angle, the box beside it",
         {.rotation = turn(30, kY), .halfExtents = {8.0f, 2.0f, 0.5f}}, {.position = {0, 0, 3.0f}}, false},
        {"a sphere off the box's corner, bounds meeting", {}, {.sphere = true, .position = {1.8f, 1.8f, 1.8f}}, false},
        {"a sphere at the box's face", {}, {.sphere = true, .position = {0, 1.9f, 0}}, true},
        {"a sphere volume and a box inside its bounds but not its ball", {.sphere = true},
         {.position = {1.75f, 1.75f, 0}}, false},
        {"spheres overlapping", {.sphere = true}, {.sphere = true, .position = {0, 0, 1.9f}}, true},
        {"spheres apart", {.sphere = true}, {.sphere = true, .position = {0, 0, 2.1f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reportsEnter(c.volume, c.body), c.inside);
    }
}

// A car of two boxes (body and cabin) drives through a check point turned across the road:
// it enters once when its nose reaches the plank and leaves once when its tail is through;
// each report names one of the car's own colliders.
TEST(TriggerOverlap, ACarOfTwoBoxesPassesAnAngledGateOnce) {
    World world;
    world.setGravity(glm::vec3(0.0f));
    ColliderDesc gateDesc;
    gateDesc.shape = BoxShape{{6.0f, 2.0f, 0.25f}};
    gateDesc.position = {0, 0, 20.0f};
    gateDesc.rotation = turn(30, kY);
    gateDesc.isTrigger = true;
    const Collider& gate = world.addCollider(gateDesc);

    BodyDesc carDesc;
    carDesc.sleepingAllowed = false;
    RigidBody& car = world.createBody(carDesc);
    ColliderDesc body, cabin;
    body.shape = BoxShape{{0.9f, 0.3f, 2.2f}};
    cabin.shape = BoxShape{{0.7f, 0.25f, 1.0f}};
    cabin.position = {0, 0.5f, -0.3f};
    const Collider* own[] = {&world.addCollider(body, &car), &world.addCollider(cabin, &car)};
    car.setLinearVelocity({0, 0, 10.0f});

    std::vector<std::pair<TriggerEvent::Kind, int>> seen;
    for (int i = 0; i < 400; ++i) {
        world.step(kDt);
        for (const TriggerEvent& e : world.triggerEvents()) {
            EXPECT_EQ(e.trigger, &gate);
            EXPECT_TRUE(e.other == own[0] || e.other == own[1]);
            if (e.other == own[0]) seen.emplace_back(e.kind, i);
        }
    }
    // The body box's front corner nearest the gate reaches it first: the gate's near face
    // crosses x = -0.9 at z = 20 - 0.9 tan 30 - 0.25 / cos 30, the car's nose is 2.2 m ahead.
    const float firstTouch = 20.0f - 0.9f * std::tan(glm::radians(30.0f)) - 0.25f / std::cos(glm::radians(30.0f)) - 2.2f;
    const float lastTouch = 20.0f + 0.9f * std::tan(glm::radians(30.0f)) + 0.25f / std::cos(glm::radians(30.0f)) + 2.2f;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, TriggerEvent::Kind::Enter);
    EXPECT_EQ(seen[1].first, TriggerEvent::Kind::Exit);
    EXPECT_NEAR(seen[0].second, firstTouch / (10.0f * kDt), 2);
    EXPECT_NEAR(seen[1].second, lastTouch / (10.0f * kDt), 2);
    EXPECT_NEAR(car.linearVelocity().z, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace platform::physics
