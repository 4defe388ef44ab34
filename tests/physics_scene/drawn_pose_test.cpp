// A window draws moving bodies between their last two physics steps; the fixed steps always
// see the physics pose, and a pose game code gives an object is never blended away.
#include "scene_fixture.h"

#include <cmath>
#include <functional>
#include <set>

#include "platform/engine.h"

namespace {

using namespace physics_scene_test;
using platform::Quat;
using platform::Vec3;

// A free body coasting along +X at 10 m/s and turning about Y at 2 rad/s, nothing to hit.
constexpr const char* kPuck = R"({"name": "Puck", "position": [0, 5, 0],
    "components": [{"type": "Rigidbody", "mass": 5, "useGravity": false, "angularDrag": 0, "sleepingAllowed": false},
                   {"type": "SphereCollider", "radius": 0.5}]})";

// What each fixed step of the puck sees: its object's pose and its body's, before the step.
class StepWatcher : public platform::Component {
public:
    void fixedUpdate() override {
        auto& rb = *gameObject().getComponent<platform::Rigidbody>();
        objectAtStep = transform().position();
        objectRotationAtStep = transform().rotation();
        bodyAtStep = rb.position();
        bodyRotationAtStep = rb.rotation();
        ++steps;
        // The object's rotation is the body's normalised again, so equal to a rounding.
        if (glm::length(objectAtStep - bodyAtStep) > 1e-5f || std::abs(glm::dot(objectRotationAtStep, bodyRotationAtStep)) < 1.0f - 1e-6f)
            ++stepsOffThePhysicsPose;
    }
    Vec3 objectAtStep{0.0f}, bodyAtStep{0.0f};
    Quat objectRotationAtStep{}, bodyRotationAtStep{};
    int steps = 0;
    int stepsOffThePhysicsPose = 0;
};

// Game code acting in a frame's per-frame step.
class FrameAction : public platform::Component {
public:
    void update() override {
        if (action && ++frames == atFrame) action(gameObject());
    }
    std::function<void(platform::GameObject&)> action;
    int atFrame = -1;
    int frames = 0;
};

float angleBetween(Quat a, Quat b) { return 2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))); }

class DrawnBetweenSteps : public PhysicsScene {
protected:
    void bootPuck(double fixedStep) {
        boot(kPuck);
        game->engine().time().fixedDeltaTime = fixedStep;
        watcher = &object("Puck").addComponent<StepWatcher>();
        body("Puck").setVelocity(Vec3(10, 0, 0));
        body("Puck").setAngularVelocity(Vec3(0, 2, 0));
        game->engine().setInterpolatesPoses(true);
    }
    StepWatcher* watcher = nullptr;
};

TEST_F(DrawnBetweenSteps, TheObjectLiesBetweenTheLastTwoStepPosesByTheAccumulatorsShare) {
    for (double step : {0.01, 0.02}) {
        SCOPED_TRACE("step " + std::to_string(step));
        bootPuck(step);
        auto& puck = object("Puck").transform();
        game->frames(2);
        ASSERT_GT(watcher->steps, 0);
        std::set<int> sharesSeen;
        float lastDrawnX = puck.position().x;
        for (int frame = 0; frame < 30; ++frame) {
            game->frames(1);
            const double share = game->engine().fixedStepShare();
            const Vec3 before = watcher->bodyAtStep, after = body("Puck").position();
            const Vec3 expected = before + (after - before) * float(share);
            EXPECT_NEAR(puck.position().x, expected.x, 1e-4f) << "frame " << frame;
            EXPECT_NEAR(puck.position().y, 5.0f, 1e-5f);
            const float turned = angleBetween(watcher->bodyRotationAtStep, body("Puck").rotation());
            EXPECT_NEAR(angleBetween(watcher->bodyRotationAtStep, puck.rotation()), turned * float(share), 1e-3f);
            // Every frame shows the puck further on, including frames without a physics step.
            EXPECT_GT(puck.position().x, lastDrawnX + 0.05f) << "frame " << frame;
            lastDrawnX = puck.position().x;
            sharesSeen.insert(int(std::lround(share * 100)));
        }
        EXPECT_GE(sharesSeen.size(), 3u) << "frames ended at several points between steps";
        EXPECT_EQ(watcher->stepsOffThePhysicsPose, 0) << "every fixed step saw the physics pose, not the drawn one";
        EXPECT_GT(watcher->steps, 0);
    }
}

TEST_F(DrawnBetweenSteps, HeadlessTheObjectStandsAtItsPhysicsPose) {
    bootPuck(0.01);
    game->engine().setInterpolatesPoses(false);
    for (int frame = 0; frame < 5; ++frame) {
        game->frames(1);
        EXPECT_EQ(object("Puck").transform().position(), body("Puck").position());
        EXPECT_NEAR(std::abs(glm::dot(object("Puck").transform().rotation(), body("Puck").rotation())), 1.0f, 1e-6f);
    }
}

// Teleports at x = 100 while the puck is near x = 2: no frame may show it anywhere between.
struct Teleport {
    const char* what;
    std::function<void(platform::GameObject&)> move;
    // Fixed steps that see the object and the body apart: the one between a teleport and the
    // step that takes it over, as headless.
    int stepsApart;
    size_t framesLate;   // frames the object may still show the old place
};

TEST_F(DrawnBetweenSteps, ATeleportIsNeverBlendedWithThePoseBeforeIt) {
    const Teleport teleports[] = {
        {"the object moved by game code", [](platform::GameObject& o) { o.transform().setPosition(Vec3(100, 5, 0)); }, 1, 0},
        {"the body moved by game code",
         [](platform::GameObject& o) { o.getComponent<platform::Rigidbody>()->setPosition(Vec3(100, 5, 0)); }, 1, 2},
        {"both, as a respawn does",
         [](platform::GameObject& o) {
             o.getComponent<platform::Rigidbody>()->setPosition(Vec3(100, 5, 0));
             o.transform().setPosition(Vec3(100, 5, 0));
         },
         0, 0},
    };
    // At 0.02 s some frames have no step; teleports in the frames before them are the hard case.
    for (double step : {0.01, 0.02}) {
        for (const Teleport& teleport : teleports) {
          for (int atFrame = 10; atFrame < 16; ++atFrame) {
            SCOPED_TRACE(std::string(teleport.what) + ", step " + std::to_string(step) + ", frame " + std::to_string(atFrame));
            bootPuck(step);
            auto& mover = object("Puck").addComponent<FrameAction>();
            mover.action = teleport.move;
            mover.atFrame = atFrame;
            std::vector<float> drawn;
            for (int frame = 0; frame < 24; ++frame) {
                game->frames(1);
                drawn.push_back(object("Puck").transform().position().x);
            }
            for (size_t i = 0; i < drawn.size(); ++i)
                EXPECT_TRUE(drawn[i] < 3.0f || drawn[i] >= 100.0f) << "frame " << i << " drawn at x " << drawn[i];
            // Shown there at once, or for a body moved directly once a step has written it
            // back (two frames at most), and never back at the old place after.
            const size_t teleportFrame = size_t(atFrame - 1);
            size_t shownThere = teleportFrame;
            while (shownThere < drawn.size() && drawn[shownThere] < 100.0f) ++shownThere;
            EXPECT_LE(shownThere, teleportFrame + teleport.framesLate);
            for (size_t i = shownThere; i < drawn.size(); ++i) EXPECT_GE(drawn[i], 100.0f) << "frame " << i;
            EXPECT_GT(drawn.back(), 100.5f) << "coasting on from where it was put";
            EXPECT_NEAR(body("Puck").velocity().x, 10.0f, 1e-3f);
            EXPECT_EQ(watcher->stepsOffThePhysicsPose, teleport.stepsApart);
          }
        }
    }
}

// A kinematic body moved by game code in its fixed steps is drawn where it was put, not
// between its steps.
class Lifter : public platform::Component {
public:
    void fixedUpdate() override {
        height += 0.05f;
        transform().setPosition(Vec3(0, height, 0));
    }
    float height = 1.0f;
};

TEST_F(DrawnBetweenSteps, AKinematicBodyIsDrawnWhereGameCodePutIt) {
    boot(R"({"name": "Lift", "position": [0, 1, 0],
        "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider", "size": [2, 0.2, 2]}]})");
    game->engine().time().fixedDeltaTime = 0.02;
    game->engine().setInterpolatesPoses(true);
    auto& lift = object("Lift");
    auto& lifter = lift.addComponent<Lifter>();
    for (int frame = 0; frame < 20; ++frame) {
        game->frames(1);
        EXPECT_NEAR(lift.transform().position().y, lifter.height, 1e-5f) << "frame " << frame;
    }
    EXPECT_NEAR(body("Lift").position().y, lifter.height, 1e-5f) << "the body went there";
}

}  // namespace
