// A car's wheels carry it over the track, so its body only meets the road's triangles when
// it is on its roof, on its side, nose down, or bottoming out. Those landings must still
// hold the body on the mesh, with contacts reported, after any number of steps clear of it.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "test_car.h"

namespace gridline_test {
namespace {

const glm::vec3 kBodyHalfExtents{0.9f, 0.3f, 2.2f};

// Height of the body box's lowest corner.
float lowestCorner(const RigidBody& body, glm::vec3 half) {
    float lowest = 1e9f;
    for (float x : {-half.x, half.x})
        for (float y : {-half.y, half.y})
            for (float z : {-half.z, half.z}) lowest = std::min(lowest, (body.position() + body.rotation() * glm::vec3(x, y, z)).y);
    return lowest;
}

bool touches(const World& world, const Collider& ground) {
    const auto& contacts = world.contactEvents();
    return std::any_of(contacts.begin(), contacts.end(), [&](const ContactEvent& e) { return e.a == &ground || e.b == &ground; });
}

TEST(BodyGroundContact, ABodyLandingOnTheTrackMeshRestsOnItWhicheverWayItFalls) {
    struct Case {
        const char* what;
        glm::quat rotation;
    };
    const Case cases[] = {
        {"on its roof", glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1))},
        {"on its side", glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))},
        {"nose down", glm::angleAxis(glm::radians(80.0f), glm::vec3(1, 0, 0))},
        {"rolled and pitched", glm::angleAxis(glm::radians(150.0f), glm::normalize(glm::vec3(1, 0, 1)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        const Collider& ground = addFlatGround(world, 50.0f, 20);
        BodyDesc desc;
        desc.mass = 1200.0f;
        desc.position = {0.3f, 5.0f, -0.7f};
        desc.rotation = c.rotation;
        desc.sleepingAllowed = false;
        RigidBody& body = world.createBody(desc);
        ColliderDesc box;
        box.shape = BoxShape{kBodyHalfExtents};
        world.addCollider(box, &body);

        int stepsClear = 0, stepsTouching = 0;
        float lowest = 1e9f;
        for (int i = 0; i < 600; ++i) {
            world.step(kStep);
            if (touches(world, ground)) ++stepsTouching;
            else if (stepsTouching == 0) ++stepsClear;
            lowest = std::min(lowest, lowestCorner(body, kBodyHalfExtents));
        }
        EXPECT_GT(stepsClear, 50);       // it fell for a while clear of the mesh
        EXPECT_GT(stepsTouching, 300);   // then stayed on it
        EXPECT_GT(lowest, -0.12f);       // never deeper than one step's fall at 10 m/s
        EXPECT_NEAR(lowestCorner(body, kBodyHalfExtents), 0.0f, 0.05f);
        EXPECT_NEAR(glm::length(body.linearVelocity()), 0.0f, 0.05f);
    }
}

// A ridge along x: the ground falls away on both sides of z = 0 with the given grade.
TriangleMeshShape ridgeMesh(float halfSize, int tiles, float grade) {
    TriangleMeshShape mesh = flatMesh(halfSize, tiles);
    for (glm::vec3& v : mesh.vertices) v.y = -grade * std::fabs(v.z);
    return mesh;
}

// A slope's, a crest's and a wall's triangles have bounds far larger than the ground under
// (or beside) a body, so the body's bounds meet them long before it does: then the world
// asks whether the body's own boxes come near the triangles' planes (or near the two planes
// that all of a crest's triangles in one place lie between). A body thrown at each of them,
// turned so that its corners lead, must be caught at their surface all the same.
TEST(BodyGroundContact, ABodyThrownAtASlopeACrestOrAWallIsCaughtAtItsSurface) {
    struct Case {
        const char* what;
        TriangleMeshShape mesh;
        glm::quat turn;
        std::vector<glm::vec3> planes;  // normals through the origin; the solid lies behind all of them
        glm::vec3 start, velocity;
        glm::vec3 gravity;
    };
    const float grade = std::tan(glm::radians(15.0f));
    const glm::quat slope = glm::angleAxis(glm::radians(-30.0f), glm::vec3(1, 0, 0));
    const glm::quat wall = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    const Case cases[] = {
        {"onto a 30 degree slope", flatMesh(25.0f, 10), slope, {slope * glm::vec3(0, 1, 0)}, {0.2f, 3.0f, -0.4f},
         {0, -4.0f, 0}, {0, -kGravity, 0}},
        {"onto the crest of a ridge", ridgeMesh(25.0f, 10, grade), glm::quat(1, 0, 0, 0),
         {glm::normalize(glm::vec3(0, 1, grade)), glm::normalize(glm::vec3(0, 1, -grade))}, {0.3f, 3.0f, 0.2f},
         {0, -4.0f, 0}, {0, -kGravity, 0}},
        {"into an upright wall", flatMesh(25.0f, 10), wall, {glm::vec3(1, 0, 0)}, {4.0f, 0.4f, 0.3f}, {-6.0f, 0, 0},
         {-kGravity, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.setGravity(c.gravity);
        ColliderDesc groundDesc{.shape = c.mesh};
        groundDesc.rotation = c.turn;
        const Collider& ground = world.addCollider(groundDesc);
        BodyDesc desc;
        desc.mass = 1200.0f;
        desc.position = c.start;
        desc.rotation = glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1, 1, 1)));
        desc.sleepingAllowed = false;
        RigidBody& body = world.createBody(desc);
        world.addCollider({.shape = BoxShape{kBodyHalfExtents}}, &body);
        body.setLinearVelocity(c.velocity);

        // How deep the body's deepest corner lies behind the surface.
        const auto depth = [&] {
            float deepest = -1e9f;
            for (float x : {-1.0f, 1.0f})
                for (float y : {-1.0f, 1.0f})
                    for (float z : {-1.0f, 1.0f}) {
                        const glm::vec3 corner = body.position() + body.rotation() * (glm::vec3(x, y, z) * kBodyHalfExtents);
                        float behind = 1e9f;
                        for (const glm::vec3& n : c.planes) behind = std::min(behind, -glm::dot(corner, n));
                        deepest = std::max(deepest, behind);
                    }
            return deepest;
        };
        int stepsTouching = 0;
        float deepest = -1e9f;
        for (int i = 0; i < 300; ++i) {
            world.step(kStep);
            stepsTouching += touches(world, ground) ? 1 : 0;
            deepest = std::max(deepest, depth());
        }
        EXPECT_GT(stepsTouching, 150);
        EXPECT_LT(deepest, 0.2f);       // Bullet lets it in by about a step's travel (0.12 m) at worst
        EXPECT_LT(depth(), 0.02f);
    }
}

// A car dropped onto soft undamped springs bottoms out: its body box meets the road and
// stops it where the wheels do not.
TEST(BodyGroundContact, ACarLandingHardBottomsOutOnItsBody) {
    World world;
    const Collider& ground = addFlatGround(world);
    TestCarSetup setup;
    setup.suspension.spring = 500.0f;
    setup.suspension.damper = 0.0f;
    TestCar car = makeTestCar(world, {0, setup.restHeight() + 1.5f, 0}, glm::quat(1, 0, 0, 0), setup);
    bool bodyTouched = false;
    float lowest = 1e9f;
    for (int i = 0; i < 300; ++i) {
        world.step(kStep);
        bodyTouched = bodyTouched || touches(world, ground);
        lowest = std::min(lowest, lowestCorner(*car.body, setup.chassisHalfExtents));
    }
    EXPECT_TRUE(bodyTouched);
    EXPECT_GT(lowest, -0.05f);
}

// While a body falls clear of a mesh the world remembers that the mesh is clear of it. A mesh
// moved up under the body must catch it at once: the body comes to rest on the mesh's new
// place instead of falling through it.
TEST(BodyGroundContact, AMeshMovedUpUnderAFallingBodyCatchesIt) {
    World world;
    TriangleMeshShape mesh = flatMesh(50.0f, 20);
    // A tall post far off puts the mesh's bounds around the falling body, so the two are a
    // pair to test all along.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {{40.0f, 0.0f, 40.0f}, {40.0f, 10.0f, 40.0f}, {41.0f, 0.0f, 40.0f}});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
    Collider& ground = world.addCollider({.shape = mesh});
    BodyDesc desc;
    desc.mass = 1200.0f;
    desc.position = {0.3f, 6.0f, -0.7f};
    desc.sleepingAllowed = false;
    RigidBody& body = world.createBody(desc);
    world.addCollider({.shape = BoxShape{kBodyHalfExtents}}, &body);

    for (int i = 0; i < 20; ++i) world.step(kStep);  // 20 cm down: still far above the ground
    const float raisedTo = lowestCorner(body, kBodyHalfExtents) - 0.2f;
    ground.setWorldPose({0.0f, raisedTo, 0.0f}, glm::quat(1, 0, 0, 0));
    bool touched = false;
    float lowest = 1e9f;
    for (int i = 0; i < 300; ++i) {
        world.step(kStep);
        touched = touched || touches(world, ground);
        lowest = std::min(lowest, lowestCorner(body, kBodyHalfExtents));
    }
    EXPECT_TRUE(touched);
    EXPECT_GT(lowest, raisedTo - 0.12f);
    EXPECT_NEAR(lowestCorner(body, kBodyHalfExtents), raisedTo, 0.05f);
}

// A track of many meshes: the world keeps cell lists of their own for a few of them and
// searches the shared lists for the others. A body dropped onto each of twelve tiles rests on
// its tile whichever way its mesh is searched.
TEST(BodyGroundContact, BodiesRestOnEveryOneOfManyMeshes) {
    World world;
    constexpr int kTiles = 12;
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < kTiles; ++i) {
        ColliderDesc tile{.shape = flatMesh(4.0f, 2)};
        tile.position = {10.0f * float(i), 0.0f, 0.0f};
        world.addCollider(tile);
        BodyDesc desc;
        desc.mass = 1200.0f;
        desc.position = {10.0f * float(i), 1.0f + 0.1f * float(i), 0.0f};  // they land one after another
        desc.sleepingAllowed = false;
        bodies.push_back(&world.createBody(desc));
        world.addCollider({.shape = BoxShape{kBodyHalfExtents}}, bodies.back());
    }
    for (int step = 0; step < 300; ++step) world.step(kStep);
    for (int i = 0; i < kTiles; ++i)
        EXPECT_NEAR(lowestCorner(*bodies[std::size_t(i)], kBodyHalfExtents), 0.0f, 0.05f) << "on tile " << i;
}

}  // namespace
}  // namespace gridline_test
