/*
 * Boots small JSON scenes, lets game time pass and checks where objects end up, how their bodies
 * move and what rays hit. The checks run in both directions between object and body: simulation
 * has to move the object, while moving, scaling or switching the object has to reach the body or
 * collider. Expected heights follow from free fall at 9.81 m/s² and from half the size of the
 * boxes. The mesh tests at the end cover refused data and a mesh loaded from a file, which has to
 * be written before the scene boots.
 */
#include "scene_fixture.h"

#include "platform/physics_scene/mesh_collider.h"

namespace {

using namespace physics_scene_test;
using platform::Vec3;

// Position is the box's centre, so a 1 m crate lying on the ground at height 0 reads y = 0.5. From
// y = 3 it falls 2.5 m, which takes about 0.71 s.
constexpr const char* kCrate = R"({"name": "Crate", "position": [0, 3, 0],
    "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider", "size": [1, 1, 1]}]})";

TEST_F(PhysicsScene, ABoxFallsOntoTheGroundAndItsObjectFollows) {
    boot(std::string(kGround) + "," + kCrate);
    auto& crate = object("Crate");
    game->advance(0.5);
    float midway = crate.transform().position().y;
    // After 0.5 s of free fall the drop is 0.5 * 9.81 * 0.25 = 1.23 m, so y is near 1.77. The
    // extra 0.2 m allows for stepping error, and the bound above 0.5 shows the crate is still in
    // the air.
    EXPECT_LT(midway, 3.0f - 0.5f * 9.81f * 0.25f + 0.2f) << "falling under gravity, the object moved with its body";
    EXPECT_GT(midway, 0.5f);
    game->advance(2.5);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "resting on its bottom face";
    EXPECT_NEAR(body("Crate").velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsScene, NothingMovesWhileTimeStandsStill) {
    boot(std::string(kGround) + "," + kCrate);
    game->engine().time().timeScale = 0;
    int64_t steps = physics().steps();
    game->advance(1.0);
    // The step counter is compared as well as the pose, because a body could also stand still
    // while steps were running.
    EXPECT_EQ(physics().steps(), steps);
    EXPECT_FLOAT_EQ(object("Crate").transform().position().y, 3.0f);
    // Time has to run again in the same scene: 0.3 s of falling is about 0.44 m, well past the 0.1
    // m asked for below.
    game->engine().time().timeScale = 1;
    game->advance(0.3);
    EXPECT_LT(object("Crate").transform().position().y, 2.9f);
}

TEST_F(PhysicsScene, MovingTheObjectPutsTheBodyThereAndKeepsItsVelocity) {
    boot(std::string(kGround) + "," + kCrate);
    game->advance(0.3);
    auto& crate = object("Crate");
    // Taken before the move, as the reference for showing that the teleport did not reset the
    // speed.
    Vec3 falling = body("Crate").velocity();
    crate.transform().setPosition(Vec3(10, 5, -4));
    game->engine().runFrames(1);
    Vec3 p = crate.transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.z, -4.0f, 1e-3f);
    // Strictly below 5 means that a physics step ran after the move and carried on from the new
    // place. The lower bound of 4.5 rules out a jump back towards the old height.
    EXPECT_LT(p.y, 5.0f);
    EXPECT_GT(p.y, 4.5f);
    EXPECT_LT(body("Crate").velocity().y, falling.y) << "still falling, and faster";
}

TEST_F(PhysicsScene, SwitchedOffBodiesLeaveTheWorldAndComeBackWhereTheirObjectIs) {
    boot(std::string(kGround) + "," + kCrate);
    game->advance(3.0);
    auto& crate = object("Crate");
    // The ray runs from y = 10 down to y = -10, so it meets the ground even when the crate is
    // gone. Comparing the object is what tells the two cases apart.
    auto hitsCrate = [&] {
        auto hit = physics().raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f);
        return hit && hit->object == &crate;
    };
    ASSERT_TRUE(hitsCrate());
    crate.setActive(false);
    EXPECT_FALSE(hitsCrate()) << "the ray reaches the ground";
    crate.transform().setPosition(Vec3(0, 2, 0));
    crate.setActive(true);
    // No time passes between switching on and this ray, so the body must be back in the world, at
    // y = 2, as soon as setActive returns.
    EXPECT_TRUE(hitsCrate());
    game->advance(2.0);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f) << "simulated again from where it came back";
}

TEST_F(PhysicsScene, ColliderSizeFollowsTheObjectScaleAndRaysSkipTriggersAndTheCaster) {
    // From the top down, Caster spans y 7.5 to 8.5, the trigger Volume 5 to 7, and Post reaches 4
    // / 2 = 2. A downward ray from y = 8 starts inside Caster and crosses Volume before it can
    // meet Post.
    boot(std::string(kGround) + R"(,
        {"name": "Post", "position": [0, 0, 0], "scale": [1, 4, 1], "components": [{"type": "BoxCollider"}]},
        {"name": "Volume", "position": [0, 6, 0], "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]},
        {"name": "Caster", "position": [0, 8, 0], "components": [{"type": "Rigidbody", "useGravity": false},
                                                             {"type": "SphereCollider", "radius": 0.5}]})");
    auto& caster = body("Caster");
    auto hit = physics().raycast(Vec3(0, 8, 0), Vec3(0, -1, 0), 20.0f, platform::physics::kAllLayers, &caster);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &object("Post"));
    EXPECT_NEAR(hit->point.y, 2.0f, 1e-3f) << "a unit box four times as tall reaches 2 m";
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-4f);
    // This ray starts above the caster, outside its sphere, so the first thing in its way is the
    // caster itself.
    auto own = physics().raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->object, &caster.gameObject()) << "without an ignored body the caster is hit";
}

TEST_F(PhysicsScene, LayersThatDoNotCollidePassThroughEachOther) {
    boot(std::string(kGround) + R"(,
        {"name": "Ghost", "layer": 9, "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 5}, {"type": "BoxCollider"}]})");
    // Ground names no layer and is expected on layer 0. In 1.5 s a free fall covers about 11 m, so
    // Ghost ends far below -1, whereas a crate that was stopped would rest at 0.5.
    physics().setLayersCollide(0, 9, false);
    game->advance(1.5);
    EXPECT_LT(object("Ghost").transform().position().y, -1.0f) << "fell through the ground";
}

TEST_F(PhysicsScene, ABadMeshIsRefusedWithALogLineAndLeavesNoCollider) {
    // One fault per object: an index past the three vertices, four numbers that do not divide into
    // threes, and a mesh name without a file. The boot itself must still succeed, since the
    // fixture asserts it.
    boot(R"({"name": "Broken", "components": [{"type": "MeshCollider",
        "vertices": [0, 0, 0,  1, 0, 0,  0, 0, 1], "triangles": [0, 1, 7]}]},
        {"name": "Ragged", "components": [{"type": "MeshCollider", "vertices": [0, 0, 0, 1], "triangles": [0, 0, 0]}]},
        {"name": "Missing", "components": [{"type": "MeshCollider", "mesh": "Nowhere\\No Mesh"}]})");
    EXPECT_TRUE(game->logContains("names vertex 7 of 3"));
    EXPECT_TRUE(game->logContains("vertices should come in threes"));
    EXPECT_TRUE(game->logContains("mesh 'Nowhere\\No Mesh' cannot be read"));
    for (auto* name : {"Broken", "Ragged", "Missing"})
        EXPECT_EQ(object(name).getComponent<platform::MeshCollider>()->handle(), nullptr) << name;
    game->advance(0.1);  // and the game goes on
}

TEST_F(PhysicsScene, AMeshFileNamedByResourcePathBuildsTheGround) {
    // The name "Grounds\Plate" in the scene leads to resources/Grounds/Plate.json. The plate's
    // object stands at y = 1, so the crate comes to rest at 1 + 0.5 = 1.5.
    assets.write("resources/Grounds/Plate.json",
                 R"({"vertices": [-5, 0, -5,  5, 0, -5,  5, 0, 5,  -5, 0, 5], "triangles": [0, 2, 1,  0, 3, 2]})");
    boot(R"({"name": "Plate", "position": [0, 1, 0], "components": [{"type": "MeshCollider", "mesh": "Grounds\\Plate"}]},)" +
         std::string(kCrate));
    game->advance(3.0);
    EXPECT_NEAR(object("Crate").transform().position().y, 1.5f, 0.03f);
}

}  // namespace
