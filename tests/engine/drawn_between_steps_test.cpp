// A window draws the car between its physics steps. That must change nothing the simulation
// sees: the same drive drawn that way gives the same physics, bit for bit, and the visible
// wheels stay on the car as drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "vehicle/car_hooks.h"
#include "vehicle/test_driving/drive_session.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"
#include "vehicle/trelk_wheel_collider.h"

namespace {

struct Hash {
    uint64_t value = 1469598103934665603ull;
    template <class T>
    void mix(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
};

// Hashes the car's object pose as every fixed step sees it.
class FixedStepPoses : public platform::Component {
public:
    void fixedUpdate() override {
        seen.mix(transform().position());
        seen.mix(transform().rotation());
    }
    Hash seen;
};

// Full throttle and a weave on game time. The drive's own driver steers by the car's pose in
// the per-frame steps, which in a window see the drawn pose: this one reads no pose, so
// everything left that could differ is the simulation's.
class WeavingInputs : public vehicle::CarInputSource {
public:
    void inputStep(vehicle::Trelk_CarControllerV3& c) override {
        c.gasInput = 1.0f;
        c.brakeInput = 0.0f;
        c.steerInput = 0.4f * float(std::sin(c.engine().time().time * 0.8));
    }
};

struct DriveTrace {
    std::vector<uint64_t> perSecond;   // the bodies' physics poses and the car's state
    uint64_t fixedSteps = 0;           // the car's object as the fixed steps saw it
};

DriveTrace drive(bool drawBetweenSteps, double fixedStep, int seconds) {
    WeavingInputs inputs;
    testing_support::HeadlessOptions options;
    options.boot = false;
    testing_support::HeadlessGame game(options);
    platform::Engine& engine = game.engine();
    engine.setPresenting(true);   // the wheel models are placed in both runs
    engine.setInterpolatesPoses(drawBetweenSteps);
    FixedStepPoses* probe = nullptr;
    vehicle::Trelk_Settings::Instance(engine).fixedTimeStep = float(fixedStep);
    auto car = vehicle::resolveCarTemplate(engine, "0");
    if (!car) return {};
    auto session = vehicle::DriveSession::start(
        engine, {.car = *car, .beforeLoad = [&](platform::GameObject& o) { probe = &o.addComponent<FixedStepPoses>(); }});
    if (!session || !probe) return {};
    session->controller()._customInputs = &inputs;
    DriveTrace trace;
    for (int t = 0; t < seconds; ++t) {
        engine.runFor(1.0);
        Hash h;
        for (const auto& object : game.scene().objects())
            if (auto* rb = object->getComponent<platform::Rigidbody>(); rb && rb->hasBody()) {
                h.mix(rb->position());
                h.mix(rb->rotation());
                h.mix(rb->velocity());
            }
        h.mix(session->controller().speed);
        h.mix(session->controller().engineRPM);
        trace.perSecond.push_back(h.value);
    }
    trace.fixedSteps = probe->seen.value;
    return trace;
}

TEST(DrawnBetweenSteps, ADriveDrawnBetweenStepsSimulatesBitForBitAsWithout) {
    for (double step : {0.01, 0.02}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const DriveTrace plain = drive(false, step, 12);
        const DriveTrace drawn = drive(true, step, 12);
        ASSERT_EQ(plain.perSecond.size(), 12u) << "the drive ran";
        EXPECT_NE(plain.perSecond.front(), plain.perSecond.back());
        EXPECT_EQ(plain.perSecond, drawn.perSecond);
        EXPECT_EQ(plain.fixedSteps, drawn.fixedSteps) << "the fixed steps saw the physics pose, never the drawn one";
    }
}

TEST(DrawnBetweenSteps, TheVisibleWheelsStayOnTheCarAsDrawn) {
    testing_support::HeadlessOptions options;
    options.boot = false;
    testing_support::HeadlessGame game(options);
    platform::Engine& engine = game.engine();
    engine.setPresenting(true);
    engine.setInterpolatesPoses(true);
    vehicle::Trelk_Settings::Instance(engine).fixedTimeStep = 0.02f;
    auto car = vehicle::resolveCarTemplate(engine, "0");
    ASSERT_TRUE(car);
    auto session = vehicle::DriveSession::start(engine, {.car = *car});
    ASSERT_TRUE(session);
    auto& controller = session->controller();
    engine.runFor(6.0);
    ASSERT_GT(controller.speed, 60.0f) << "fast enough that a step's travel shows";
    float largestLag = 0;
    for (int frame = 0; frame < 12; ++frame) {
        engine.runFrames(1);
        const platform::Transform& body = session->car().transform();
        const platform::Vec3 bodyPhysics = controller.rigid->position();
        const platform::Quat bodyPhysicsRotation = controller.rigid->rotation();
        largestLag = std::max(largestLag, glm::length(bodyPhysics - body.position()));
        for (auto* wheel : {controller.FrontLeftWheelCollider, controller.RearRightWheelCollider}) {
            ASSERT_TRUE(wheel && wheel->wheelModel && wheel->wheelCollider()->handle());
            platform::Vec3 physicsPosition;
            platform::Quat physicsRotation;
            wheel->wheelCollider()->handle()->getWorldPose(physicsPosition, physicsRotation);
            // Where the wheel sits on the car by physics, and where its model sits on the drawn car.
            const platform::Vec3 onCar = glm::inverse(bodyPhysicsRotation) * (physicsPosition - bodyPhysics);
            const platform::Vec3 modelOnCar = body.inverseTransformPoint(wheel->wheelModel->transform().position());
            EXPECT_NEAR(glm::length(modelOnCar - onCar), 0.0f, 2e-3f) << "frame " << frame;
        }
    }
    EXPECT_GT(largestLag, 0.05f) << "the car was drawn away from its physics pose, so the check saw the difference";
}

}  // namespace
