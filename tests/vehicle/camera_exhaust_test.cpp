// The chase camera's framing, drift reference and NOS zoom; the exhaust's flames.
#include "car_fixture.h"

#include "platform/audio/audio_source.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_exhaust.h"

namespace {

using namespace vehicle_test;
using platform::Vec3;

// Its references and pointers belong to the current game, so after game_.reset() a test must call
// follow() again before using them.
class Chase : public CarTest {
protected:
    // The rig is instantiated ahead of the car by placeAnyCar, and setPlayerCar then ties its
    // camera to this very car.
    vehicle::Trelk_Camera& follow() {
        place({.tag = "Player", .camera = true});
        auto* camera = game().scene().findComponent<vehicle::Trelk_Camera>();
        camera->setPlayerCar(car);
        return *camera;
    }
};

TEST_F(Chase, TheCameraSitsBehindAndAboveTheCarAsItsConfigurationSaysWithALevelReference) {
    auto& camera = follow();
    settle(1.0);
    controller->gasInput = 1.0f;
    step(300);
    const auto& t = car->transform();
    // This vector runs from the camera to the car, so its height is negative when the camera is
    // above: -2 means 2 m over the car.
    Vec3 behind = t.position() - camera.cameraNode()->position();
    EXPECT_NEAR(camera.distance, 6.0f, 1e-5f) << "from the car's Trelk_CameraConfig";
    EXPECT_NEAR(behind.y, -2.0f, 0.05f);
    // The configured distance is measured on the level. With the height included it would be
    // sqrt(36 + 4), about 6.32, and fail.
    EXPECT_NEAR(glm::length(Vec3(behind.x, 0, behind.z)), 6.0f, 0.05f);
    const Vec3 reference = camera.angleReference()->forward();
    EXPECT_NEAR(reference.y, 0.0f, 1e-5f) << "level";
    // A dot product of 0.999 allows about 2.6 degrees between the two headings.
    EXPECT_GT(glm::dot(reference, t.forward()), 0.999f) << "along the car's travel";
    EXPECT_EQ(controller->_angleReferenceObject, camera.angleReference());
}

// Headless the camera is placed only when something reads it; the drift assist reads its
// level node while the car slides. A drive with handbrake slides is the same, bit for bit, as
// in a window, where the camera is placed every frame.
TEST_F(Chase, HeadlessTheDriftAssistMeasuresAgainstTheLevelNodeAsAWindowPlacesIt) {
    struct Pose {
        Vec3 position, reference;
        platform::Quat rotation;
        bool drifted = false;
    };
    Pose poses[2];
    for (bool shown : {false, true}) {
        game_.reset();
        auto& camera = follow();
        // This switch is the one difference between the two runs; start, inputs and step count are
        // the same, so a differing pose must come from when the camera is placed.
        game().engine().setPresenting(shown);
        settle(0.5);
        controller->gasInput = 1.0f;
        ASSERT_TRUE(stepUntil([&] { return controller->speed >= 90.0f; }, 20.0));
        Pose& p = poses[shown];
        // At a 0.01 s step this makes 400 steps: steering and handbrake are held for the first
        // 120, and the car recovers under throttle for the other 280.
        for (int i = 0; i < stepsIn(4.0); ++i) {
            const bool held = i < stepsIn(1.2);
            controller->steerInput = held ? 0.7f : 0.0f;
            controller->handbrakeInput = held ? 1.0f : 0.0f;
            step();
            p.drifted = p.drifted || controller->driftingNow;
        }
        p.position = car->transform().position();
        p.rotation = car->transform().rotation();
        p.reference = camera.angleReference()->forward();
    }
    // Guards the comparisons below: two runs that never slid would agree without having tested the
    // drift assist.
    ASSERT_TRUE(poses[0].drifted) << "the drive slides, so the drift assist reads the camera";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(poses[0].position[i], poses[1].position[i]) << "axis " << i;
        EXPECT_EQ(poses[0].reference[i], poses[1].reference[i]) << "axis " << i;
    }
    for (int i = 0; i < 4; ++i) EXPECT_EQ(poses[0].rotation[i], poses[1].rotation[i]) << "component " << i;
}

TEST_F(Chase, BoostingAtFullThrottleZoomsTowardsTheBoostViewInTheChaseModeOnly) {
    for (auto mode : {vehicle::Trelk_Camera::CameraMode::TPS, vehicle::Trelk_Camera::CameraMode::FPS}) {
        game_.reset();
        auto& camera = follow();
        camera.cameraMode = mode;
        settle(0.5);
        controller->boostInput = 2.5f;
        controller->gasInput = 1.0f;
        const float before = camera.fieldOfView;
        game().engine().frame(kFrame);  // the zoom blends by the frame's time
        // One frame closes the share kFrame * _smoothingFOV of the gap. With a gap of 10 and a
        // rate of 5, say, that is 10 * 0.01 * 5 = 0.5. The target is read after the frame, so that
        // a target chosen during the frame is the one used here.
        const float expected = before + (camera._targetFOV - before) * float(kFrame) * camera._smoothingFOV;
        if (mode == vehicle::Trelk_Camera::CameraMode::TPS) EXPECT_NEAR(camera.fieldOfView, expected, 1e-4f);
        else EXPECT_LT(camera.fieldOfView, before + 0.01f) << "no boost zoom from the driver's seat";
    }
}

TEST_F(CarTest, TheExhaustFlamesWhileBoostingInTheBoostColourAndItsSoundSourceHangsBelowTheCar) {
    place();
    auto* exhaust = car->getComponentInChildren<vehicle::Trelk_Exhaust>();
    ASSERT_NE(exhaust, nullptr);
    ASSERT_NE(exhaust->flameSource, nullptr);
    EXPECT_EQ(exhaust->flameSource->gameObject().name(), "Exhaust Flame AudioSource");
    // The source hangs on the car's root and not on the exhaust's own object.
    EXPECT_EQ(exhaust->flameSource->transform().parent(), &car->transform());
    settle(0.5);
    EXPECT_EQ(exhaust->flameIntensity, 0.0f);
    controller->useNOS = true;
    controller->boostInput = 2.5f;
    controller->gasInput = 1.0f;
    // The comparison that follows is exact, so the flame has to reach its full value within these
    // 20 steps, not merely approach it.
    step(20);
    EXPECT_EQ(exhaust->flameIntensity, 1.0f);
    EXPECT_EQ(exhaust->currentColor, exhaust->boostFlameColor);
    // useNOS stays on, so the flame has to go out on the inputs alone. Both change together, and
    // the test does not tell which of them ends it.
    controller->boostInput = 1.0f;
    controller->gasInput = 0.0f;
    step(20);
    EXPECT_EQ(exhaust->flameIntensity, 0.0f);
}

}  // namespace
