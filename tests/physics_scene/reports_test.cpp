#include "scene_fixture.h"

namespace {

using namespace physics_scene_test;
using platform::Vec3;

// A car-like body of two colliders, sliding through a trigger gate without gravity.
constexpr const char* kGateAndSled = R"(
    {"name": "Gate", "tag": "Check Point", "position": [0, 1, 10],
     "components": [{"type": "BoxCollider", "size": [6, 2, 1], "isTrigger": true}, {"type": "Reporter"}]},
    {"name": "Sled", "tag": "Player", "position": [0, 1, 0],
     "components": [{"type": "Rigidbody", "mass": 800, "useGravity": false}, {"type": "Reporter"}],
     "children": [
        {"name": "Front", "position": [0, 0, 1], "components": [{"type": "BoxCollider", "size": [1.5, 1, 1.5]}]},
        {"name": "Rear", "position": [0, 0, -1], "components": [{"type": "BoxCollider", "size": [1.5, 1, 1.5]}]}
     ]})";

TEST_F(PhysicsScene, ABodyOfSeveralCollidersEntersAndLeavesATriggerOnce) {
    boot(kGateAndSled);
    body("Sled").setVelocity(Vec3(0, 0, 10));
    game->advance(3.0);
    auto& gate = reporter("Gate");
    ASSERT_EQ(gate.seen.size(), 2u);
    EXPECT_EQ(gate.seen[0].what, "enter");
    EXPECT_EQ(gate.seen[1].what, "exit");
    EXPECT_EQ(gate.seen[0].otherTag, "Untagged") << "the collider's own object is the other";
    EXPECT_EQ(gate.seen[0].otherBody, "Sled");
    auto& sled = reporter("Sled");
    ASSERT_EQ(sled.seen.size(), 2u) << "the body's object hears of it once too";
    EXPECT_EQ(sled.seen[0].what, "enter");
    EXPECT_EQ(sled.seen[0].other, "Gate");
    EXPECT_EQ(sled.seen[0].otherTag, "Check Point");
    EXPECT_EQ(sled.seen[0].otherBody, "") << "the gate is static";
    EXPECT_EQ(sled.seen[1].what, "exit");
}

TEST_F(PhysicsScene, AReportThatSwitchesTheOtherSideOffEndsItsOverlapQuietly) {
    boot(kGateAndSled);
    // As a car that has finished its race leaves the track from inside the check point's report.
    reporter("Gate").onReport = [&](const Reporter::Seen& s) {
        if (s.what == "enter") object("Sled").setActive(false);
    };
    body("Sled").setVelocity(Vec3(0, 0, 10));
    game->advance(1.5);
    EXPECT_EQ(reporter("Gate").count("enter"), 1);
    EXPECT_EQ(reporter("Sled").count("enter"), 0) << "switched off before its turn";
    object("Sled").transform().setPosition(Vec3(0, 1, 30));
    object("Sled").setActive(true);
    game->advance(1.0);
    EXPECT_EQ(reporter("Gate").count("exit"), 0);
}

TEST_F(PhysicsScene, ContactsReportTheOtherSidesTagAndANormalPointingAway) {
    boot(std::string(kGround) + R"(,
        {"name": "Crate", "tag": "Player", "position": [0, 0.6, 0],
         "components": [{"type": "Rigidbody", "mass": 20}, {"type": "BoxCollider"}, {"type": "Reporter"}]},
        {"name": "Watcher", "components": [{"type": "Reporter"}]})");
    object("Ground").attach(std::make_unique<Reporter>());
    game->advance(1.0);
    auto& crate = reporter("Crate");
    ASSERT_GT(crate.count("contact"), 50) << "every step while it rests";
    EXPECT_EQ(crate.seen.back().other, "Ground");
    EXPECT_EQ(crate.seen.back().otherTag, "Ground");
    EXPECT_NEAR(crate.seen.back().normal.y, 1.0f, 1e-3f) << "from the ground up into the crate";
    auto& ground = *object("Ground").getComponent<Reporter>();
    ASSERT_GT(ground.count("contact"), 50);
    EXPECT_EQ(ground.seen.back().otherTag, "Player");
    EXPECT_EQ(ground.seen.back().otherBody, "Crate");
    EXPECT_NEAR(ground.seen.back().normal.y, -1.0f, 1e-3f);
    EXPECT_TRUE(reporter("Watcher").seen.empty()) << "objects not involved hear nothing";
}

}  // namespace
