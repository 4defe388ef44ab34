// The race car's engine, drive torque and gearbox, driven through manoeuvres step by step.
#include "car_fixture.h"

#include "platform/audio/audio_source.h"
#include "platform/physics_scene/rigidbody.h"
#include "vehicle/test_driving/drive_session.h"

namespace {

using namespace vehicle_test;
using vehicle::Trelk_CarControllerV3;

// Each gear's top speed is an even share of maxspeed: 220 km/h over six gears gives 36.7 for the
// first and 73.3 for the second. Gears count from 0. Both loops share wasChanging, which turns
// changingGear into a start-of-shift edge, so each shift yields one recorded speed.
TEST_F(CarTest, FullThrottleShiftsUpAt70PercentOfEachGearAndBackDownBelowHalfThePreviousOne) {
    auto& c = place();
    settle();
    c.gasInput = 1.0f;
    std::vector<float> upshiftSpeeds;
    int lastGear = 0;
    bool wasChanging = false;
    ASSERT_TRUE(stepUntil([&] {
        if (c.changingGear && !wasChanging) upshiftSpeeds.push_back(c.speed);
        wasChanging = c.changingGear;
        if (c.currentGear != lastGear) {
            EXPECT_EQ(c.currentGear, lastGear + 1) << "one gear at a time";
            lastGear = c.currentGear;
        }
        // Waiting for the shift to finish also leaves wasChanging false, so the braking loop below
        // detects its first shift correctly.
        return c.currentGear == 2 && !c.changingGear;
    }, 20.0));
    ASSERT_GE(upshiftSpeeds.size(), 2u);
    // The shift starts on the first frame at or past 0.7 x 36.7 and 0.7 x 73.3 km/h.
    EXPECT_GE(upshiftSpeeds[0], 25.667f);
    // Speed is sampled once a step, so the first value past the threshold overshoots it a little;
    // 0.6 km/h is the room for that.
    EXPECT_LT(upshiftSpeeds[0], 25.667f + 0.6f);
    EXPECT_GE(upshiftSpeeds[1], 51.333f);
    EXPECT_LT(upshiftSpeeds[1], 51.333f + 0.6f);

    // Off the throttle and on the brake: down to first gear below 18.3 km/h.
    c.gasInput = 0.0f;
    c.brakeInput = 0.6f;
    // Stays at -1 if no shift out of second is seen. The upper bound below would accept that
    // value, but the lower bound of 17.333 rejects it.
    float downshiftFromSecond = -1;
    ASSERT_TRUE(stepUntil([&] {
        // The car brakes from the third gear, so an earlier shift passes here too. Checking for
        // gear 1 keeps just the one that starts in second; its threshold is half of 36.7.
        if (c.changingGear && !wasChanging && c.currentGear == 1) downshiftFromSecond = c.speed;
        wasChanging = c.changingGear;
        return c.currentGear == 0 && !c.changingGear;
    }, 20.0));
    EXPECT_LT(downshiftFromSecond, 18.333f);
    EXPECT_GT(downshiftFromSecond, 18.333f - 1.0f);
}

// steerAngle is the current limit, not the wheel's angle: the wheel gets steerInput times it. The
// limit falls linearly, so 50 km/h gives 40 - 25 x 0.5 = 27.5, and from 100 km/h it stays at 15.
TEST_F(CarTest, TheSteeringLimitFallsWithSpeedFrom40To15AtAHundred) {
    auto& c = place();
    settle();
    c.gasInput = 1.0f;
    c.steerInput = 1.0f;
    bool saw50 = false, sawAbove100 = false;
    // Full lock at speed on flat ground: steer only a little, to stay upright, and check the limit.
    c.steerInput = 0.02f;
    ASSERT_TRUE(stepUntil([&] {
        const float expected = c.speed >= 100.0f ? 15.0f : 40.0f - 25.0f * c.speed / 100.0f;
        EXPECT_NEAR(c.steerAngle, expected, 1e-3f) << "at " << c.speed << " km/h";
        // Half a km/h either side of 50 moves the limit by 0.125, which fits in the 0.15
        // tolerance.
        if (std::abs(c.speed - 50.0f) < 0.5f) {
            saw50 = true;
            EXPECT_NEAR(c.steerAngle, 27.5f, 0.15f);
        }
        // Running on to 105 makes sure the constant part of the limit is sampled as well as the
        // slope.
        sawAbove100 = sawAbove100 || c.speed > 105.0f;
        EXPECT_NEAR(c.FrontLeftWheelCollider->wheelCollider()->steerAngle(), 0.02f * c.steerAngle, 1e-3f);
        return sawAbove100;
    }, 30.0));
    // Without this the check at 50 km/h could be skipped unnoticed if no sample fell inside the
    // window.
    EXPECT_TRUE(saw50);
}

struct LayoutCase {
    Trelk_CarControllerV3::WheelType layout;
    // Percentage of the torque that goes to the rear in the BIASED layout: 70 of 3000 gives 2100
    // behind and 900 in front. The other rows expect their fixed split.
    float biased;
    float front, rear;  // drive torque per wheel at a standstill in first gear
};

TEST_F(CarTest, EachLayoutSendsItsShareOfTheTorqueToItsWheels) {
    const LayoutCase cases[] = {
        {Trelk_CarControllerV3::WheelType::RWD, 100, 0, 3000},
        {Trelk_CarControllerV3::WheelType::FWD, 100, 3000, 0},
        {Trelk_CarControllerV3::WheelType::AWD, 100, 1500, 1500},
        {Trelk_CarControllerV3::WheelType::BIASED, 70, 900, 2100},
    };
    for (const auto& k : cases) {
        // Each layout starts from a new game, so no speed or torque is left over from the previous
        // one. References to the old car end here.
        game_.reset();
        auto& c = place();
        c._wheelTypeChoise = k.layout;
        c.biasedWheelTorque = k.biased;
        settle();
        // At rest the clutch is still closed and the curve reads 1: the first step shows the plain split.
        c.clutchInput = 0.0f;
        c.gasInput = 1.0f;
        // Exactly one step: once the car moves, the clutch and the torque curve would alter the
        // plain figures in the table.
        game().engine().frame(stepSeconds());
        const int layout = int(k.layout);
        EXPECT_NEAR(c.FrontLeftWheelCollider->motorTorque(), k.front, 1e-2f) << "layout " << layout;
        EXPECT_NEAR(c.FrontRightWheelCollider->motorTorque(), k.front, 1e-2f) << "layout " << layout;
        EXPECT_NEAR(c.RearLeftWheelCollider->motorTorque(), k.rear, 1e-2f) << "layout " << layout;
        EXPECT_NEAR(c.RearRightWheelCollider->motorTorque(), k.rear, 1e-2f) << "layout " << layout;
    }
}

// The drive torque drops to zero above maxspeed and returns below it, so the speed hovers around
// the limit. The band from 119 to 120.5 bounds that hovering, and the last gear's speed must
// follow the changed maxspeed.
TEST_F(CarTest, TopSpeedIsReachedAndHeldAndNoWheelIsDrivenAboveIt) {
    auto& c = place();
    c.maxspeed = 120.0f;  // rebuilt into the gear tables at the first step
    settle();
    c.gasInput = 1.0f;
    ASSERT_TRUE(stepUntil([&] { return c.speed >= 119.5f; }, 40.0)) << "reached " << c.speed;
    // Opposite extremes, so that the first sample replaces both.
    float low = 1e9f, high = 0;
    for (int i = 0; i < 1000; ++i) {
        step();
        low = std::min(low, c.speed);
        high = std::max(high, c.speed);
        if (c.speed > c.maxspeed)
            for (auto* w : {c.RearLeftWheelCollider, c.RearRightWheelCollider})
                ASSERT_EQ(w->motorTorque(), 0.0f) << "above maxspeed at " << c.speed;
    }
    EXPECT_GT(low, 119.0f) << "held for 10 s";
    EXPECT_LT(high, 120.5f);
    EXPECT_FLOAT_EQ(c.gearSpeed().back(), 120.0f);
}

TEST_F(CarTest, InTheTopGearTheCarReachesItsTopSpeedWithTheEngineWithinItsRange) {
    auto path = vehicle::resolveCarTemplate(game().engine(), "0");
    ASSERT_TRUE(path);
    auto& c = place({.car = *path});
    settle();
    c.gasInput = 1.0f;
    float highest = 0;  // in the top gear
    ASSERT_TRUE(stepUntil([&] {
        // Revs in the lower gears are left out, since they may rise further before a shift.
        if (c.currentGear == c.totalGears - 1) highest = std::max(highest, c.engineRPM);
        return c.speed >= c.maxspeed - 0.5f;
    }, 60.0)) << "reached " << c.speed << " of " << c.maxspeed;
    EXPECT_EQ(c.currentGear, c.totalGears - 1);
    for (int i = 0; i < 300; ++i) {
        step();
        highest = std::max(highest, c.engineRPM);
        // Equality checks both directions: the gas is cut at maxspeed, and the rev limiter, which
        // also sets cutGas, does not step in below it.
        ASSERT_EQ(c.cutGas, c.speed >= c.maxspeed) << "the limiter cuts only at maxspeed, at " << c.speed;
    }
    EXPECT_LE(highest, c.maxEngineRPM);
    EXPECT_GT(c.engineRPM, 0.95f * c.maxEngineRPM) << "at the top of its range";
}

TEST_F(CarTest, WithTheEngineOffNoWheelIsDrivenAndItRunsAgainOnTheToggle) {
    auto& c = place();
    settle();
    c.KillOrStartEngine();
    EXPECT_FALSE(c.engineRunning);
    // Read before any step, so the toggle itself has to clear the fuel.
    EXPECT_EQ(c.fuelInput, 0.0f);
    c.gasInput = 1.0f;
    for (int i = 0; i < 100; ++i) {
        step();
        for (auto* w : {c.FrontLeftWheelCollider, c.FrontRightWheelCollider, c.RearLeftWheelCollider, c.RearRightWheelCollider})
            ASSERT_EQ(w->motorTorque(), 0.0f);
    }
    EXPECT_LT(c.speed, 0.5f);
    c.KillOrStartEngine();
    // The throttle is still fully down, so one second of steps has to cover the restart and the
    // pull away.
    step(100);
    EXPECT_GT(c.speed, 10.0f);
}

// The limiter has hysteresis around 7000 rpm. Rising through 7100 the gas stays on, at 7350 it is
// cut, falling through 7100 it stays cut, and below 7000 it returns.
TEST_F(CarTest, TheRevLimiterCutsAt105PercentAndGivesBackBelow100) {
    settings().useAutomaticGear = false;  // stay in first gear and run into the limiter
    auto& c = place();
    settle();
    c.gasInput = 1.0f;
    bool previous = false, cut = false, released = false, heldBetween = false, freeBetween = false;
    for (int i = 0; i < 800; ++i) {
        step();
        const float rpm = c.engineRPM;
        if (rpm >= 7350.0f) ASSERT_TRUE(c.cutGas) << rpm;
        else if (rpm < 7000.0f) ASSERT_FALSE(c.cutGas) << rpm;
        else {
            // previous is updated at the end of the loop body, so here it still holds the last
            // step's state.
            ASSERT_EQ(c.cutGas, previous) << "between the two it keeps its value, at " << rpm;
            heldBetween = heldBetween || c.cutGas;
            freeBetween = freeBetween || !c.cutGas;
        }
        cut = cut || (c.cutGas && !previous);
        released = released || (!c.cutGas && previous);
        if (c.cutGas) {
            EXPECT_EQ(c.effectiveThrottle(), 0.0f);
            EXPECT_EQ(c.clutchInput, 1.0f) << "the clutch opens while the gas is cut";
        }
        previous = c.cutGas;
    }
    // The checks above depend on which rpm range is reached. These flags prove that the run
    // crossed the limiter both ways and passed through the middle band in both states.
    EXPECT_TRUE(cut && released && heldBetween && freeBetween);
}

TEST_F(CarTest, TheHandbrakeHoldsTheCarOpensTheClutchAndLeavesTheFrontBrakes) {
    auto& c = place();
    settle();
    c.brakeInput = 0.5f;
    step();
    // Half of the full pedal's 2500. This is also the value the front wheels must still hold once
    // the handbrake is on.
    EXPECT_FLOAT_EQ(c.FrontLeftWheelCollider->brakeTorque(), 1250.0f);
    c.brakeInput = 0.0f;
    c.handbrakeInput = 1.0f;
    c.gasInput = 1.0f;
    for (int i = 0; i < 300; ++i) {
        step();
        ASSERT_EQ(c.clutchInput, 1.0f);
        ASSERT_FLOAT_EQ(c.RearLeftWheelCollider->brakeTorque(), 2500.0f * 1.5f);
        ASSERT_TRUE(c.RearRightWheelCollider->_isHandBrake);
        ASSERT_FLOAT_EQ(c.FrontLeftWheelCollider->brakeTorque(), 1250.0f) << "the front brakes keep their last torque";
    }
    EXPECT_LT(c.speed, 0.2f) << "held, whatever the throttle";
    // On release the same throttle must move the car, which shows that the clutch closes again and
    // the brakes let go.
    c.handbrakeInput = 0.0f;
    step(150);
    EXPECT_FALSE(c.RearLeftWheelCollider->_isHandBrake);
    EXPECT_GT(c.speed, 5.0f);
}

TEST_F(CarTest, AFullBrakeAtAStandstillEngagesReverseAfterTheShiftDelay) {
    auto& c = place();
    settle();
    c.brakeInput = 1.0f;
    step();
    ASSERT_TRUE(c.changingGear);
    EXPECT_EQ(c.direction, 1) << "not yet";
    // Taken after the step that began the shift, so the measured delay may be off by one step; the
    // extra 1e-6 absorbs rounding.
    const double started = game().engine().time().time;
    ASSERT_TRUE(stepUntil([&] { return c.direction == -1; }, 1.0));
    EXPECT_NEAR(game().engine().time().time - started, 0.35, stepSeconds() + 1e-6);
    // Reverse is expressed by direction being -1, while the gear index stays at 0.
    EXPECT_EQ(c.currentGear, 0);
    EXPECT_FALSE(c.changingGear);
    // In reverse the brake pedal drives backwards, with the reversing sound rising with speed...
    step(150);
    EXPECT_LT(c.localForwardVelocity(), -1.0f);
    auto* reversing = car->transform().find("All Audio Sources/Reversing AudioSource")->gameObject().getComponent<platform::audio::AudioSource>();
    EXPECT_NEAR(reversing->volume(), std::min(c.speed / 60.0f, 1.0f), 1e-4f);
    // ... and the throttle brakes.
    c.brakeInput = 0.15f;
    c.gasInput = 1.0f;
    step();
    // The pedals swap roles in reverse: the braking value comes from gasInput, 1, and not from
    // brakeInput, 0.15.
    EXPECT_FLOAT_EQ(c.effectiveBrake(), 1.0f);
    const float backwards = c.speed;
    step(50);
    EXPECT_LT(c.speed, backwards);
}

// canGoReverseNow works as a latch. Braking while rolling clears it, coming to rest with the pedal
// held does not set it, and a step with the pedal released at rest does.
TEST_F(CarTest, ReverseIsNotEngagedWhileRollingForward) {
    auto& c = place();
    settle();
    c.gasInput = 1.0f;
    step(200);
    c.gasInput = 0.0f;
    c.brakeInput = 1.0f;
    step();
    EXPECT_FALSE(c.canGoReverseNow) << "braking while rolling forward";
    ASSERT_TRUE(stepUntil([&] { return c.speed < 0.5f; }, 10.0));
    // One second is well beyond the 0.35 s shift delay, so a shift started by mistake would have
    // shown up as reverse.
    step(100);
    EXPECT_EQ(c.direction, 1) << "the brake held from rolling forward does not reverse";
    EXPECT_FALSE(c.changingGear);
    // Let go, then hold it again: now it does.
    c.brakeInput = 0.0f;
    step();
    EXPECT_TRUE(c.canGoReverseNow);
    c.brakeInput = 1.0f;
    ASSERT_TRUE(stepUntil([&] { return c.direction == -1; }, 1.0));
}

TEST_F(CarTest, ACarLeftOnItsRoofIsPutBackOnItsWheelsAfterThreeSeconds) {
    place({.position = {0.0f, 2.0f, -900.0f}});
    // The right-hand rotation applies first: the car is yawed by 30 degrees and then rolled onto
    // its roof.
    car->transform().setRotation(glm::angleAxis(glm::radians(180.0f), platform::Vec3(0, 0, 1)) *
                                 glm::angleAxis(glm::radians(30.0f), platform::Vec3(0, 1, 0)));
    // Time to drop from the starting height and come to lie on the roof before the orientation is
    // checked.
    step(150);
    ASSERT_LT(car->transform().up().y, 0.0f) << "on its roof";
    ASSERT_TRUE(stepUntil([&] { return car->transform().up().y > 0.9f; }, 3.0)) << "righted";
    // The wait above sets only an upper bound; this lower bound catches a car that is righted too
    // early.
    EXPECT_GT(game().engine().time().time, 3.0);
    settle(1.0);
    EXPECT_TRUE(controller->RearLeftWheelCollider->isGrounded);
}

}  // namespace
