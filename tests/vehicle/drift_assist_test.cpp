// The player's drift assist at the end of the car's physics step.
#include "car_fixture.h"
#include "hook_probe.h"

#include "car/drift_assist.h"
#include "vehicle/trelk_camera.h"

namespace {

using namespace vehicle_test;
using platform::Vec3;

class DriftAssist : public CarTest {
protected:
    // The player's car on flat ground, moving at `velocity` (in its own frame), with the
    // camera's reference node turned `angle` degrees from the car's heading.
    vehicle::Trelk_CarControllerV3& drive(Vec3 velocity, float angle) {
        auto& c = place({.tag = "Player", .camera = true,
                         .beforeLoad = [this](platform::GameObject& car) { probe = &car.addComponent<HookProbe>(); }});
        game().scene().findComponent<vehicle::Trelk_Camera>()->setEnabled(false);  // the test turns the reference
        settle(1.0);
        c.rigid->setVelocity(car->transform().rotation() * velocity);
        step();  // the tyres take up the slide
        turnReference(angle);
        return c;
    }
    void turnReference(float angle) {
        controller->_angleReferenceObject->setRotation(car->transform().rotation() *
                                                       glm::angleAxis(glm::radians(angle), Vec3(0, 1, 0)));
    }
    float f() { return float(stepSeconds()) * 3.5f; }
    HookProbe* probe = nullptr;
};

TEST_F(DriftAssist, TheTurnLimitFollowsHandbrakeDriftAndTheAngleToTheCamera) {
    struct Case {
        const char* what;
        bool handbrake;
        Vec3 velocity;  // m/s in the car's frame: sideways 5 at 10 forward is a drift
        float angle;
        float limitBefore;
        float expected;
        bool nosEnds;
    };
    const float f = float(stepSeconds()) * 3.5f;
    const Case cases[] = {
        {"handbrake going straight", true, {0, 0, 10}, 5.0f, 0.5f, 3.0f, true},
        {"handbrake, turned away, no drift", true, {0, 0, 0}, 30.0f, 1.7f, 1.7f, true},
        {"handbrake, turned away, drifting", true, {5, 0, 10}, 30.0f, 3.0f, 3.0f + (0.5f - 3.0f) * f, true},
        {"no drift", false, {0, 0, 10}, 5.0f, 3.0f, 3.0f + (0.5f - 3.0f) * f, false},
        {"drifting at exactly 14 degrees", false, {5, 0, 10}, 14.0f, 0.5f, 0.5f + (3.0f - 0.5f) * f, false},
        {"drifting, turned away", false, {5, 0, 10}, 30.0f, 3.0f, 3.0f + (0.5f - 3.0f) * f, false},
    };
    for (const Case& k : cases) {
        game_.reset();
        auto& c = drive(k.velocity, k.angle);
        c.handbrakeInput = k.handbrake ? 1.0f : 0.0f;
        c.rigid->setMaxAngularVelocity(k.limitBefore);
        probe->calls.clear();
        EXPECT_NEAR(car::DriftAssist::getCurrentDriveAngle(c), k.angle, 1e-3f) << k.what;
        step();
        EXPECT_EQ(c.driftingNow, k.velocity.x != 0.0f) << k.what;
        EXPECT_NEAR(c.rigid->maxAngularVelocity, k.expected, 1e-5f) << k.what;
        EXPECT_EQ(probe->count("nosUsed:0"), k.nosEnds ? 1 : 0) << k.what;
    }
}

TEST_F(DriftAssist, LettingGoOfTheSteeringInAFastDriftTurnsTheCarTowardsTheCamerasHeading) {
    struct Case {
        const char* what;
        float forward;
        float steer;
        bool straightens;
    };
    const Case cases[] = {
        {"steering let go above 100 km/h", 33.0f, 0.0f, true},
        {"at 90 km/h", 25.0f, 0.0f, false},
        {"with a touch of steering", 33.0f, 0.002f, false},
    };
    for (const Case& k : cases) {
        // The same drift twice, once with a reference straight ahead (nothing to straighten).
        float headings[2];
        for (int run = 0; run < 2; ++run) {
            game_.reset();
            auto& c = drive({10.0f, 0.0f, k.forward}, 0.0f);
            turnReference(run == 0 ? 30.0f : 0.5f);
            c.steerInput = k.steer;
            step();
            ASSERT_TRUE(c.driftingNow) << k.what;
            headings[run] = platform::eulerFromQuat(car->transform().rotation()).y;
        }
        const float turned = std::remainder(headings[0] - headings[1], 360.0f);
        if (k.straightens) EXPECT_NEAR(turned, 30.0f * f(), 0.3f) << k.what << ": towards the camera's heading";
        else EXPECT_NEAR(turned, 0.0f, 0.01f) << k.what;
    }
}

}  // namespace
