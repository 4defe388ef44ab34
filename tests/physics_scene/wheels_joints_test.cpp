/*
 * Drives a four-wheeled cart and hangs a jointed body to check wheel suspension, steering, slip
 * signs and how joints and wheels survive being switched off. The Wheels fixture drops the cart
 * and lets it settle first, so its tests start from a cart at rest on its wheels. Switching a body
 * off clears the handles of the wheels or joint that depend on it, and switching it on makes them
 * again from the values the components kept.
 */
#include "scene_fixture.h"

#include "platform/physics_scene/collider_component.h"
#include "platform/physics_scene/spring_joint_component.h"
#include "platform/physics_scene/wheel_collider_component.h"

namespace {

using namespace physics_scene_test;
using platform::Vec3;
using platform::WheelColliderComponent;

// A 1000 kg cart on four wheels; its right is +X, like every object's.
std::string cart() {
    std::string wheels;
    // Left wheels lie at x = -0.8 and right ones at 0.8, front wheels at z = 1.3 and rear ones at
    // -1.3. The signs in the steering and slip tests depend on this layout.
    const char* corners[4][2] = {{"FL", "-0.8, 0, 1.3"}, {"FR", "0.8, 0, 1.3"}, {"RL", "-0.8, 0, -1.3"}, {"RR", "0.8, 0, -1.3"}};
    for (auto& c : corners)
        wheels += std::string(wheels.empty() ? "" : ",") + R"({"name": ")" + c[0] + R"(", "position": [)" + c[1] +
                  R"(], "components": [{"type": "WheelCollider", "radius": 0.33, "suspensionDistance": 0.2,
                      "suspensionSpring": {"spring": 30000, "damper": 3000, "targetPosition": 0.5}}]})";
    return R"({"name": "Cart", "position": [0, 0.8, 0], "components": [
        {"type": "Rigidbody", "mass": 1000, "centerOfMass": [0, -0.1, 0], "sleepingAllowed": false},
        {"type": "BoxCollider", "size": [1.6, 0.5, 3.6], "center": [0, 0.3, 0]}],
        "children": [)" + wheels + "]}";
}

WheelColliderComponent& wheel(PhysicsScene&, platform::GameObject& cartObject, const char* name) {
    // Looks below the given cart's transform, so the short wheel names need to be unique only
    // within the cart.
    return *cartObject.transform().find(name)->gameObject().getComponent<WheelColliderComponent>();
}

class Wheels : public PhysicsScene {
protected:
    void SetUp() override {
        boot(std::string(kGround) + "," + cart());
        // Two seconds let the drop from y = 0.8 die out. The tests that push, steer or measure
        // slip need a cart that is already standing still.
        game->advance(2.0);
    }
    WheelColliderComponent& w(const char* name) { return wheel(*this, object("Cart"), name); }
};

TEST_F(Wheels, TheCartSettlesOnItsSpringsAtTheTargetTravel) {
    for (auto* n : {"FL", "FR", "RL", "RR"}) {
        EXPECT_TRUE(w(n).isGrounded()) << n;
        // Travel is 0.2 m and the target position 0.5, so the expected compression is 0.2 * 0.5 =
        // 0.1 m.
        EXPECT_NEAR(w(n).suspensionCompression(), 0.1f, 0.02f) << n << ": half of its travel";
    }
    // Wheel centre at full compression is 0.8 m up; hanging 0.1 m lower on a 0.33 m wheel.
    EXPECT_NEAR(object("Cart").transform().position().y, 0.33f + 0.1f, 0.02f);
    EXPECT_LT(glm::length(body("Cart").velocity()), 0.01f) << "no jitter at rest";
}

TEST_F(Wheels, APositiveSteerTurnsTheCartTowardsItsRight) {
    // The front wheels only steer and the rear wheels only drive, so a turn to the wrong side can
    // come only from the sign of the steering angle.
    for (auto* n : {"FL", "FR"}) w(n).setSteerAngle(20.0f);
    for (auto* n : {"RL", "RR"}) w(n).setMotorTorque(400.0f);
    game->advance(3.0);
    Vec3 p = object("Cart").transform().position();
    EXPECT_GT(p.z, 3.0f) << "it drove forward";
    EXPECT_GT(p.x, 1.0f) << "and to its right, +X";
    // Position alone could come from sliding sideways; the forward vector shows that the cart has
    // really turned towards +X.
    EXPECT_GT(object("Cart").transform().forward().x, 0.2f);
    EXPECT_GT(w("RL").rpm(), 0.0f) << "forward rolling counts positive";
}

TEST_F(Wheels, ContactSlipsCarryTheSceneSigns) {
    body("Cart").setVelocity(Vec3(3.0f, 0, 0));  // sliding sideways to its right
    // Slip is worked out while stepping, so one frame has to pass before the contact shows the new
    // velocity. More frames would let the tyres slow the slide.
    game->engine().runFrames(1);
    platform::WheelContact contact;
    ASSERT_TRUE(w("RR").getGroundHit(contact));
    EXPECT_GT(contact.sidewaysSlip, 0.5f) << "sliding towards the wheel's right is positive";
    // The cart has not turned yet, so the wheel's right is still the world's +X.
    EXPECT_NEAR(contact.sidewaysDir.x, 1.0f, 1e-3f);
    EXPECT_EQ(contact.collider, object("Ground").getComponent<platform::ColliderComponent>());

    // Lets the sideways slide end, so that the forward slip read next comes from the motor torque.
    game->advance(2.0);
    // Five times the torque of the steering test, read after only three frames, while the wheels
    // are still running ahead of the cart.
    for (auto* n : {"RL", "RR"}) w(n).setMotorTorque(2000.0f);
    game->engine().runFrames(3);
    ASSERT_TRUE(w("RL").getGroundHit(contact));
    EXPECT_GT(contact.forwardSlip, 0.0f) << "a driven wheel spins faster than the ground";
}

TEST_F(Wheels, SwitchingTheBodyOffAndOnKeepsTheWheelsAndTheirInputs) {
    w("FL").setSteerAngle(10.0f);
    // Only the Rigidbody is disabled, not the wheels, yet their handles must go as well because
    // they belong to that body. Code should fetch a handle again after such a switch and not keep
    // an old one.
    object("Cart").getComponent<platform::Rigidbody>()->setEnabled(false);
    EXPECT_EQ(w("FL").handle(), nullptr);
    object("Cart").getComponent<platform::Rigidbody>()->setEnabled(true);
    ASSERT_NE(w("FL").handle(), nullptr);
    // The angle was set before the switch and is not set again, so it must have been kept by the
    // component.
    EXPECT_FLOAT_EQ(w("FL").steerAngle(), 10.0f);
    game->advance(1.0);
    EXPECT_TRUE(w("RR").isGrounded());
}

// Frame is kinematic and stays at y = 5 whatever pulls on it. Bob's position is relative to Frame,
// which puts it at 5 - 1 = 4 in the world.
constexpr const char* kHanger = R"(
    {"name": "Frame", "position": [0, 5, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}],
     "children": [{"name": "Bob", "position": [0, -1, 0], "components": [
        {"type": "Rigidbody", "mass": 10, "sleepingAllowed": false}, {"type": "SphereCollider", "radius": 0.2},
        {"type": "SpringJoint", "connectedBody": "Frame", "angularLower": [-30, 0, -30], "angularUpper": [30, 0, 30],
         "angularSpring": [400, 0, 400], "angularDamper": [20, 0, 20]}]}]})";

TEST_F(PhysicsScene, AJointedBodyHangsWhereItWasJoinedAndIsRejoinedAfterASwitchOff) {
    boot(kHanger);
    // Without the joint, Bob would fall about 4.9 m in this second, as the scene has no ground to
    // stop it.
    game->advance(1.0);
    auto& bob = object("Bob");
    EXPECT_NEAR(bob.transform().position().y, 4.0f, 0.02f) << "held by the locked linear axes";
    auto* joint = bob.getComponent<platform::SpringJointComponent>();
    ASSERT_NE(joint->handle(), nullptr);
    bob.setActive(false);
    EXPECT_EQ(joint->handle(), nullptr);
    // Moved while there is no joint: the local -2 means a world height of 5 - 2 = 3. A joint that
    // remembered its first anchor would pull Bob back to 4 once switched on.
    bob.transform().setLocalPosition(Vec3(0, -2, 0));
    bob.setActive(true);
    ASSERT_NE(joint->handle(), nullptr);
    game->advance(1.0);
    EXPECT_NEAR(bob.transform().position().y, 3.0f, 0.02f) << "joined again where it came back";
}

}  // namespace
