// The driving aids in the manoeuvres they are for, each against the same manoeuvre without it.
#include "car_fixture.h"

#include "platform/physics/wheel_collider.h"
#include "platform/physics_scene/rigidbody.h"
#include "vehicle/test_driving/drive_session.h"

namespace {

using namespace vehicle_test;

class Assists : public CarTest {
protected:
    vehicle::Trelk_CarControllerV3& placeCar(const std::string& name = "0") {
        game_.reset();
        auto path = vehicle::resolveCarTemplate(game().engine(), name);
        EXPECT_TRUE(path) << name;
        auto& c = place({.car = *path});
        settle();
        return c;
    }
    bool speedUp(vehicle::Trelk_CarControllerV3& c, float kmh) {
        c.gasInput = 1.0f;
        return stepUntil([&] { return c.speed >= kmh; }, 40.0);
    }
    platform::Rigidbody& body() { return *car->getComponent<platform::Rigidbody>(); }
};

// The anti-roll bars push each wheel's mount against the difference of its travel from its
// neighbours', so the body leans less in a steady turn (across the axles) and dips less at
// its nose under a full brake (along the sides) than on the same springs without bars.
TEST_F(Assists, TheAntiRollBarsHoldTheBodyFlatterInATurnAndUnderBraking) {
    struct Lean {
        double roll = 0, dive = 0;  // degrees: the largest lean in the turn, the deepest nose dip braking
    };
    // A fresh car with its three bar stiffnesses times scale.
    const auto placeCarWithBars = [&](float scale) -> auto& {
        auto& c = placeCar();
        c.antiRollFrontHorizontal *= scale;
        c.antiRollRearHorizontal *= scale;
        c.antiRollVertical *= scale;
        return c;
    };
    const auto lean = [&](float scale) {
        Lean l;
        {
            auto& c = placeCarWithBars(scale);
            EXPECT_TRUE(speedUp(c, 70.0f));
            c.steerInput = 0.35f;
            for (int i = 0; i < stepsIn(5.0); ++i) {
                c.gasInput = c.speed < 70.0f ? 0.7f : 0.2f;
                step();
                l.roll = std::max(l.roll, std::abs(double(glm::degrees(std::asin(car->transform().right().y)))));
            }
        }
        {
            auto& c = placeCarWithBars(scale);
            EXPECT_TRUE(speedUp(c, 100.0f));
            c.gasInput = 0.0f;
            c.brakeInput = 1.0f;
            for (int i = 0; i < stepsIn(1.5); ++i) {
                step();
                l.dive = std::max(l.dive, double(-glm::degrees(std::asin(car->transform().forward().y))));
            }
        }
        return l;
    };
    const Lean with = lean(1.0f), without = lean(0.0f);
    // Car 0 leans about 2.1 degrees with its bars and 4.0 without; it dips 1.28 against 1.38.
    EXPECT_LT(with.roll, 0.7 * without.roll) << "with " << with.roll << ", without " << without.roll << " degrees";
    EXPECT_LT(with.dive, 0.97 * without.dive) << "with " << with.dive << ", without " << without.dive << " degrees";
}

// A rear-drive car in a turn at 100 km/h lets go of the throttle: the rear steps out. The
// stability control brakes a front wheel and catches it; without it the car spins.
TEST_F(Assists, StabilityControlCatchesALiftOffOversteerThatSpinsTheCarWithoutIt) {
    float worstSlipAngle[2] = {0, 0};
    for (bool esp : {false, true}) {
        auto& c = placeCar();
        c.ESP = esp;
        ASSERT_TRUE(speedUp(c, 100.0f));
        c.steerInput = 0.3f;
        step(100);
        c.gasInput = 0.0f;
        bool acted = false;
        for (int i = 0; i < 300; ++i) {
            step();
            worstSlipAngle[esp] = std::max(worstSlipAngle[esp], glm::degrees(std::abs(c.angle)));
            acted = acted || c.ESPAct;
        }
        EXPECT_EQ(acted, esp);
    }
    EXPECT_GT(worstSlipAngle[false], 60.0f) << "without the stability control the car spins";
    EXPECT_LT(worstSlipAngle[true], 30.0f) << "with it the slide is caught";
}

// The steering assist turns the car's velocity with its heading, so in a steady turn the car
// slides less the stronger it is; turned the wrong way it would make the slide worse.
TEST_F(Assists, TheSteeringAssistTurnsTheVelocityWithTheHeading) {
    const auto meanSlipAngle = [&](bool helper, float strength) {
        auto& c = placeCar();
        c.steeringHelper = helper;
        c.steerHelperStrength = strength;
        EXPECT_TRUE(speedUp(c, 60.0f));
        c.steerInput = 0.4f;
        double sum = 0;
        for (int i = 0; i < 300; ++i) {
            c.gasInput = c.speed < 60.0f ? 0.7f : 0.2f;
            step();
            if (i >= 100) sum += glm::degrees(std::abs(c.angle));
        }
        return sum / 200.0;
    };
    const double without = meanSlipAngle(false, 0.5f);
    const double weak = meanSlipAngle(true, 0.1f);
    const double strong = meanSlipAngle(true, 0.5f);
    EXPECT_LT(weak, without);
    EXPECT_LT(strong, 0.5 * weak) << "without " << without << ", weak " << weak << ", strong " << strong << " degrees";
}

// Sliding to the right of where it points while steered right (against the slide's yaw),
// the front tyres lose sideways grip by strength x yaw rate; steered with the slide they
// keep it all. The physics wheels get the reduced grip.
TEST_F(Assists, TheTractionAssistEasesTheFrontTyresOnlyWhileTheCarYawsAgainstTheSteering) {
    struct Case {
        float steer;
        float expectedFactor;
    };
    for (const Case k : {Case{1.0f, 0.5f}, Case{-1.0f, 1.0f}}) {
        auto& c = placeCar();
        c.tractionHelperStrength = 0.5f;
        c.steerInput = k.steer;
        const float base = c.FrontLeftWheelCollider->wheelCollider()->handle()->sidewaysFriction().stiffness;
        // 20 m/s at 15 degrees to the right of the heading, turning at 1 rad/s.
        const platform::Vec3 right = car->transform().right(), forward = car->transform().forward();
        body().setVelocity(20.0f * (std::cos(glm::radians(15.0f)) * forward + std::sin(glm::radians(15.0f)) * right));
        body().setAngularVelocity(car->transform().up() * 1.0f);
        step();
        EXPECT_EQ(c.angle * c.FrontLeftWheelCollider->steerAngle < 0.0f, k.expectedFactor < 1.0f) << "steer " << k.steer;
        for (auto* w : {c.FrontLeftWheelCollider, c.FrontRightWheelCollider}) {
            EXPECT_NEAR(w->tractionHelpedSidewaysStiffness, k.expectedFactor, 0.02f) << "steer " << k.steer;
            EXPECT_NEAR(w->wheelCollider()->handle()->sidewaysFriction().stiffness, base * k.expectedFactor, 0.02f * base)
                << "steer " << k.steer;
        }
        EXPECT_FLOAT_EQ(c.RearLeftWheelCollider->tractionHelpedSidewaysStiffness, 1.0f) << "the rear tyres keep their grip";
    }
}

// Under a full brake from 100 km/h anti-lock keeps the front wheels turning near the tyres'
// grip peak (forward slip 0.4) and stops the car well short of the locked slide.
TEST_F(Assists, AntiLockKeepsTheWheelsTurningNearTheGripPeakAndStopsShorter) {
    double distance[2] = {0, 0};
    for (bool abs : {false, true}) {
        auto& c = placeCar();
        c.ABS = abs;
        ASSERT_TRUE(speedUp(c, 100.0f));
        c.gasInput = 0.0f;
        c.brakeInput = 1.0f;
        const platform::Vec3 from = car->transform().position();
        int fast = 0, locked = 0;
        double slip = 0;
        ASSERT_TRUE(stepUntil([&] {
            if (c.speed > 30.0f) {
                ++fast;
                for (auto* w : {c.FrontLeftWheelCollider, c.FrontRightWheelCollider}) {
                    platform::WheelContact hit;
                    if (w->getGroundHit(hit)) slip += std::abs(hit.forwardSlip) / 2.0;
                    if (w->rpm == 0.0f) ++locked;
                }
            }
            return c.speed < 0.5f;
        }, 20.0));
        distance[abs] = glm::length(car->transform().position() - from);
        if (abs) {
            EXPECT_LT(slip / fast, 0.5) << "mean forward slip of the front wheels above 30 km/h";
            EXPECT_LT(locked, fast / 5) << "front wheels seldom locked";
        } else {
            EXPECT_GT(slip / fast, 0.9) << "without anti-lock the front wheels lock";
        }
    }
    EXPECT_LT(distance[true], 0.8 * distance[false]) << distance[true] << " m against " << distance[false] << " m locked";
}

}  // namespace
