// The wheels look for the ground through their own index of the static colliders; whatever
// lies under a wheel (track triangles, a kerb box, another body, ground on a layer the wheel
// does not stand on, or nothing) it must find what a ray through the whole world finds,
// also after static colliders move or go.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <optional>
#include <string>

#include "platform/physics/physics_world.h"
#include "test_car.h"

namespace platform::physics {
namespace {

using namespace gridline_test;

constexpr int kIgnoredLayer = 5;
constexpr int kWallLayer = 3;  // what a computer driver's rays look for, besides other cars

// A wall 1.5 m high along z at x, in 2 m panels of two triangles each.
TriangleMeshShape wall(float x, float z0, float z1) {
    TriangleMeshShape mesh;
    for (float z = z0; z <= z1 + 1e-3f; z += 2.0f) {
        mesh.vertices.emplace_back(x, 0.0f, z);
        mesh.vertices.emplace_back(x, 1.5f, z);
    }
    for (std::uint32_t i = 0; i + 3 < mesh.vertices.size(); i += 2)
        mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + 2, i + 2, i + 1, i + 3});
    return mesh;
}

// Two triangles rising from y0 at x0 to y1 at x1, facing up, or down when wound the other way.
TriangleMeshShape patch(float x0, float x1, float z0, float z1, float y0, float y1, bool facingDown = false) {
    TriangleMeshShape mesh{{{x0, y0, z0}, {x1, y1, z0}, {x0, y0, z1}, {x1, y1, z1}}, {0, 2, 1, 1, 2, 3}};
    if (facingDown) mesh.indices = {0, 1, 2, 1, 3, 2};
    return mesh;
}

struct GroundProbeScene : testing::Test {
    GroundProbeScene() {
        ColliderDesc ground;
        ground.shape = flatMesh(40.0f, 4);  // 20 m triangles, larger than the index's cells
        flat = &world.addCollider(ground);

        ColliderDesc ramp;
        ramp.shape = patch(10.0f, 20.0f, -5.0f, 5.0f, 0.0f, 0.4f, true);  // a wheel sees its face from above
        this->ramp = &world.addCollider(ramp);

        ColliderDesc kerb;
        kerb.shape = BoxShape{{2.0f, 0.06f, 5.0f}};
        kerb.position = {-10.0f, 0.06f, 0.0f};
        this->kerb = &world.addCollider(kerb);

        ColliderDesc other;
        other.shape = patch(-30.0f, -20.0f, -5.0f, 5.0f, 0.15f, 0.15f);
        other.layer = kIgnoredLayer;
        ignored = &world.addCollider(other);

        ColliderDesc side;
        side.shape = wall(8.0f, 3.0f, 29.0f);
        side.layer = kWallLayer;
        sideWall = &world.addCollider(side);

        ColliderDesc post;
        post.shape = BoxShape{{0.3f, 0.5f, 0.3f}};
        post.position = {-8.0f, 0.5f, -8.0f};
        post.layer = kWallLayer;
        this->post = &world.addCollider(post);

        BodyDesc box;
        box.mass = 50.0f;
        box.position = {0.0f, 0.15f, 20.0f};
        box.kinematic = true;  // stays put while the wheels stand on it
        crate = &world.createBody(box);
        ColliderDesc crateShape;
        crateShape.shape = BoxShape{{2.0f, 0.1f, 3.0f}};
        crateShape.layer = kWallLayer;
        crateCollider = &world.addCollider(crateShape, crate);

        car = makeTestCar(world, {0.0f, 0.6f, 0.0f});
        car.body->setUseGravity(false);
        for (WheelCollider* w : car.wheels) w->setGroundMask(kAllLayers & ~layerBit(kIgnoredLayer));
    }

    // Puts the car at a pose, steps once and compares every wheel with a ray through the
    // world from where the wheel stood at the start of the step.
    void expectWheelsSeeWhatTheWorldSees(glm::vec3 position, glm::quat rotation, const std::string& where) {
        car.body->setPosition(position);
        car.body->setRotation(rotation);
        car.body->setLinearVelocity(glm::vec3(0.0f));
        car.body->setAngularVelocity(glm::vec3(0.0f));
        world.step(kStep);
        for (std::size_t i = 0; i < car.wheels.size(); ++i) {
            const WheelCollider& w = *car.wheels[i];
            const glm::vec3 anchor = position + rotation * w.localPosition();
            const glm::vec3 down = rotation * glm::vec3(0, -1, 0);
            const float reach = w.suspensionDistance() + w.radius();
            const auto expected = world.raycast(anchor, down, reach, w.groundMask(), car.body);
            WheelHit hit;
            const bool grounded = w.getGroundHit(hit);
            ASSERT_EQ(grounded, expected.has_value()) << where << ", wheel " << i;
            if (!grounded) continue;
            EXPECT_EQ(hit.collider, expected->collider) << where << ", wheel " << i;
            EXPECT_NEAR(glm::length(hit.point - expected->point), 0.0f, 1e-4f) << where << ", wheel " << i;
            EXPECT_NEAR(glm::length(hit.normal - expected->normal), 0.0f, 1e-4f) << where << ", wheel " << i;
        }
    }
    Collider* hitUnder(std::size_t wheel) const {
        WheelHit hit;
        return car.wheels[wheel]->getGroundHit(hit) ? hit.collider : nullptr;
    }

    World world;
    Collider *flat = nullptr, *ramp = nullptr, *kerb = nullptr, *ignored = nullptr, *crateCollider = nullptr;
    Collider *sideWall = nullptr, *post = nullptr;
    RigidBody* crate = nullptr;
    TestCar car;
};

TEST_F(GroundProbeScene, EveryWheelFindsTheSameGroundAsARayThroughTheWorld) {
    const glm::quat level(1, 0, 0, 0);
    const glm::quat rolled = glm::angleAxis(glm::radians(8.0f), glm::vec3(0, 0, 1)) *
                             glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
    using Self = GroundProbeScene;
    struct Case {
        const char* where;
        glm::vec3 position;
        glm::quat rotation;
        Collider* Self::*under;   // what the front-left wheel stands on
    };
    const Case cases[] = {
        {"flat triangles", {0.0f, 0.6f, 0.0f}, level, &Self::flat},
        {"across a triangle edge", {20.0f - 0.8f, 0.6f, 20.0f - 1.35f}, level, &Self::flat},
        {"on the ramp", {15.0f, 0.8f, 0.0f}, level, &Self::ramp},
        {"on the kerb", {-10.0f, 0.7f, 0.0f}, level, &Self::kerb},
        {"on the crate", {0.0f, 0.8f, 20.0f}, level, &Self::crateCollider},
        {"over ground on another layer", {-25.0f, 0.6f, 0.0f}, level, &Self::flat},
        {"rolled and turned", {5.0f, 0.45f, -10.0f}, rolled, &Self::flat},
        {"in the air", {0.0f, 3.0f, 0.0f}, level, nullptr},
        {"off the edge of everything", {100.0f, 0.6f, 0.0f}, level, nullptr},
    };
    for (const Case& c : cases) {
        expectWheelsSeeWhatTheWorldSees(c.position, c.rotation, c.where);
        EXPECT_EQ(hitUnder(0), c.under ? this->*c.under : nullptr) << c.where;
    }
}

TEST_F(GroundProbeScene, MovedAndRemovedStaticCollidersAreSeenAtOnce) {
    const glm::quat level(1, 0, 0, 0);
    expectWheelsSeeWhatTheWorldSees({-10.0f, 0.7f, 0.0f}, level, "on the kerb");
    EXPECT_EQ(hitUnder(0), kerb);
    kerb->setWorldPose({-10.0f, 0.06f, 30.0f}, level);
    expectWheelsSeeWhatTheWorldSees({-10.0f, 0.6f, 0.0f}, level, "where the kerb was");
    EXPECT_EQ(hitUnder(0), flat);
    expectWheelsSeeWhatTheWorldSees({-10.0f, 0.7f, 30.0f}, level, "where the kerb is now");
    EXPECT_EQ(hitUnder(0), kerb);

    world.destroyCollider(*ramp);
    expectWheelsSeeWhatTheWorldSees({15.0f, 0.6f, 0.0f}, level, "where the ramp was");
    EXPECT_EQ(hitUnder(0), flat);

    ColliderDesc added;
    added.shape = patch(-5.0f, 5.0f, 35.0f, 45.0f, 0.2f, 0.2f);
    Collider& plateau = world.addCollider(added);
    expectWheelsSeeWhatTheWorldSees({0.0f, 0.8f, 40.0f}, level, "on a mesh added later");
    EXPECT_EQ(hitUnder(0), &plateau);
}

// A computer driver casts the same query sideways: 20 m rays just above the road in a fan,
// crossing many cells of the index, after the world has stepped (bodies have moved since
// the wheels took their bounds). A driver's rays leave the ground's layer out and walk lists
// of only the layers they ask for; more masks than the index keeps lists for take the full
// lists.
TEST_F(GroundProbeScene, ALongSlantedRayFindsWhatARayThroughTheWorldFinds) {
    car.body->setLinearVelocity({30.0f, 0.0f, 0.0f});  // the car is 0.3 m on from where the step began
    world.step(kStep);
    const glm::vec3 origins[] = {{-3.1f, 0.1f, 0.37f}, {0.2f, 0.12f, 14.3f}, {12.4f, 0.15f, -3.3f}, {-17.2f, 0.1f, 2.1f}};
    struct Mask {
        const char* name;
        LayerMask mask;
        int leastHits;  // the fan meets something on these layers at least this often
    };
    const Mask masks[] = {
        {"every layer", kAllLayers, 20},  // the ground, the kerb, the ramp, the crate, the wall, the post, the car
        {"all but the ground's", kAllLayers & ~layerBit(0), 8},  // the wall, the post and the crate
        {"the ground's", layerBit(0), 20},
        {"the walls'", layerBit(kWallLayer), 8},
        {"the walls' and the ignored one", layerBit(kWallLayer) | layerBit(kIgnoredLayer), 8},
        {"the ignored one", layerBit(kIgnoredLayer), 0},
        {"all but the walls'", kAllLayers & ~layerBit(kWallLayer), 20},
        {"a layer nothing is on", layerBit(20), 0},
    };
    for (const Mask& m : masks) {
        int hits = 0;
        for (const glm::vec3& origin : origins)
            for (int degrees = 0; degrees < 360; degrees += 15) {
                const float a = glm::radians(float(degrees));
                const glm::vec3 direction{std::cos(a), -0.004f, std::sin(a)};
                const std::string where = std::string(m.name) + ", from (" + std::to_string(origin.x) + ", " +
                                          std::to_string(origin.z) + ") at " + std::to_string(degrees) + " degrees";
                const auto expected = world.raycast(origin, direction, 20.0f, m.mask);
                const auto found = world.groundRaycast(origin, direction, 20.0f, m.mask);
                ASSERT_EQ(found.has_value(), expected.has_value())
                    << where << (found ? " found at " + std::to_string(found->distance) + " m" : std::string());
                if (!found) continue;
                ++hits;
                EXPECT_EQ(found->collider, expected->collider) << where;
                EXPECT_NEAR(found->distance, expected->distance, 1e-3f) << where;
                EXPECT_NEAR(glm::length(found->normal - expected->normal), 0.0f, 1e-3f) << where;
            }
        EXPECT_GE(hits, m.leastHits) << m.name;
    }

    // A ray that reaches only the part of the car that was not there when the step began.
    const glm::vec3 carNose = car.body->position() + glm::vec3(0.9f, 0.0f, 0.0f);
    const glm::vec3 ahead = carNose + glm::vec3(8.0f, 0.0f, 0.0f);
    const auto toTheCar = world.groundRaycast(ahead, {-1.0f, 0.0f, 0.0f}, 8.1f);
    ASSERT_TRUE(toTheCar.has_value()) << "the car where it is now";
    EXPECT_NEAR(toTheCar->distance, 8.0f, 0.05f);
}

// Between two steps the scene may teleport, move, turn, add or remove bodies and give a body
// more colliders. The bodies' bounds are taken once while nothing moves; a ray cast after any
// of these sees the bodies where they are then. Each case steps the world with the bodies
// where the change finds them, casts once, changes and casts again.
TEST_F(GroundProbeScene, RaysBetweenStepsSeeBodiesWhereTheyAreNow) {
    const glm::vec3 from{-6.0f, 0.15f, 20.0f};  // along the crate's row, above the ground
    const auto distance = [&]() -> std::optional<float> {
        const auto hit = world.groundRaycast(from, {1.0f, 0.0f, 0.0f}, 12.0f);
        return hit ? std::optional<float>(hit->distance) : std::nullopt;
    };
    const glm::quat level(1, 0, 0, 0);
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const ColliderDesc block{.shape = BoxShape{{0.5f, 0.1f, 0.5f}}};
    RigidBody* added = nullptr;
    struct Case {
        const char* what;
        std::function<void()> before;     // then a step and a ray
        std::optional<float> seenBefore;  // to the first face met
        std::function<void()> change;     // then a ray
        std::optional<float> seenAfter;
    };
    const Case cases[] = {
        {"teleported onto the line", [&] { crate->setPosition({0.0f, 0.15f, 40.0f}); }, std::nullopt,
         [&] { crate->setPosition({3.0f, 0.15f, 20.0f}); }, 7.0f},
        {"moved onto it as a kinematic body", [&] { crate->setPosition({3.0f, 0.15f, 40.0f}); }, std::nullopt,
         [&] { crate->movePosition({-1.0f, 0.15f, 20.0f}); }, 3.0f},
        {"turned across it", [&] {
             crate->setPosition({-1.0f, 0.15f, 22.5f});  // 3 m deep: across the line only when not turned
             crate->setRotation(turned);
         }, std::nullopt, [&] { crate->setRotation(level); }, 3.0f},
        {"turned across it as a kinematic body", [&] { crate->setRotation(turned); }, std::nullopt,
         [&] { crate->moveRotation(level); }, 3.0f},
        {"destroyed", [] {}, 3.0f, [&] { world.destroyBody(*crate); }, std::nullopt},
        {"made on it", [] {}, std::nullopt, [&] {
             added = &world.createBody({.position = {2.0f, 0.15f, 20.0f}, .useGravity = false});
             world.addCollider(block, added);
         }, 7.5f},
        {"given a collider across it", [&] { added->setPosition({2.0f, 0.15f, 22.0f}); }, std::nullopt, [&] {
             ColliderDesc across = block;
             across.position = {-3.0f, 0.0f, -2.0f};
             world.addCollider(across, added);
         }, 4.5f},
    };
    for (const Case& c : cases) {
        c.before();
        world.step(kStep);
        const std::optional<float> before = distance();
        ASSERT_EQ(before.has_value(), c.seenBefore.has_value()) << c.what << ", before";
        if (before) EXPECT_NEAR(*before, *c.seenBefore, 1e-3f) << c.what << ", before";
        c.change();
        const std::optional<float> after = distance();
        ASSERT_EQ(after.has_value(), c.seenAfter.has_value()) << c.what;
        if (after) EXPECT_NEAR(*after, *c.seenAfter, 1e-3f) << c.what;
    }
}

// The index sorts static colliders by layer, so a collider moved to another layer is looked
// for on its new layer at once.
TEST_F(GroundProbeScene, AStaticColliderMovedToAnotherLayerIsFoundOnIt) {
    const glm::vec3 above{-10.0f, 2.0f, 0.0f};  // over the kerb
    const glm::vec3 down{0.0f, -1.0f, 0.0f};
    ASSERT_EQ(world.groundRaycast(above, down, 5.0f, layerBit(kWallLayer)).value_or(RayHit{}).collider, nullptr);
    kerb->setLayer(kWallLayer);
    const auto onWalls = world.groundRaycast(above, down, 5.0f, layerBit(kWallLayer));
    ASSERT_TRUE(onWalls.has_value());
    EXPECT_EQ(onWalls->collider, kerb);
    const auto onGround = world.groundRaycast(above, down, 5.0f, layerBit(0));
    ASSERT_TRUE(onGround.has_value());
    EXPECT_EQ(onGround->collider, flat);
}

// A ray that crosses a body's bounds is tried against the body only when it meets the box the
// body's shapes make in its own frame. A turned, tilted body of two shapes (a box and a ball
// beside it) has bounds much larger than itself: rays through the empty corners of the bounds
// find the ground, rays along its edges and corners find the body, as a ray through the world does.
TEST_F(GroundProbeScene, RaysThroughABodysBoundsFindItOnlyWhereItIs) {
    BodyDesc desc;
    desc.mass = 30.0f;
    desc.position = {25.0f, 0.8f, -25.0f};
    desc.rotation = glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    desc.useGravity = false;
    RigidBody& body = world.createBody(desc);
    const glm::vec3 half{1.0f, 0.2f, 2.0f};
    Collider& box = world.addCollider({.shape = BoxShape{half}}, &body);
    ColliderDesc ball{.shape = SphereShape{0.4f}};
    ball.position = {1.6f, 0.0f, 1.0f};
    Collider& sphere = world.addCollider(ball, &body);
    world.step(kStep);

    std::vector<glm::vec3> tops;  // where rays come down: a lattice over the bounds and around each corner
    for (float x = 20.0f; x <= 30.0f; x += 0.11f)
        for (float z = -30.0f; z <= -20.0f; z += 0.11f) tops.push_back({x, 2.5f, z});
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                const glm::vec3 corner = body.position() + body.rotation() * (half * glm::vec3(sx, sy, sz));
                for (float dx : {-0.003f, 0.0f, 0.003f})
                    for (float dz : {-0.003f, 0.0f, 0.003f}) tops.push_back({corner.x + dx, 2.5f, corner.z + dz});
            }
    int onBox = 0, onBall = 0, onGround = 0;
    for (const glm::vec3& top : tops)
        for (const glm::vec3& direction : {glm::vec3(0, -1, 0), glm::vec3(0.3f, -1, -0.2f)}) {
            const auto expected = world.raycast(top, direction, 4.0f);
            const auto found = world.groundRaycast(top, direction, 4.0f);
            const std::string where = "from (" + std::to_string(top.x) + ", " + std::to_string(top.z) + ")";
            ASSERT_EQ(found.has_value(), expected.has_value()) << where;
            if (!found) continue;
            ASSERT_EQ(found->collider, expected->collider) << where;
            EXPECT_NEAR(found->distance, expected->distance, 1e-4f) << where;
            onBox += found->collider == &box;
            onBall += found->collider == &sphere;
            onGround += found->collider == flat;
        }
    EXPECT_GT(onBox, 100);
    EXPECT_GT(onBall, 20);
    EXPECT_GT(onGround, 1000);
}

}  // namespace
}  // namespace platform::physics
