// The player's driving inputs: the steering target and its rates, the start signal, what
// the car controller's input step takes in each control mode, and the demo race's hints.
#include "race_fixture.h"

#include "platform/input.h"

namespace {

using car_test::RaceSetup;
using car_test::RaceTest;

class DrivingInputs : public RaceTest {};

// A press adds -1 or +1 to the target, while a release sets it to 0 whatever is still held and
// clears just its own side's flag. Two presses to the right and one release thus give 2 and then
// 0, not 1.
TEST_F(DrivingInputs, TheSteeringTargetFollowsPressesAndAnyReleaseZeroesIt) {
    build();
    enum Op { L, R, UL, UR };
    struct Case { const char* name; std::vector<Op> ops; float target; bool left, right; };
    const Case cases[] = {
        {"left", {L}, -1, true, false},
        {"right then left", {R, L}, 0, true, true},
        {"right and left, left let go", {R, L, UL}, 0, false, true},
        {"two fingers left", {L, L}, -2, true, false},
        {"two fingers right, one let go", {R, R, UR}, 0, false, false},
        {"left, let go, right", {L, UL, R}, 1, false, true},
    };
    for (const auto& c : cases) {
        // A new object for each case, apart from the one in the scene, so that no press or flag is
        // left over from the case before.
        car::CustomInputs fresh;
        for (Op op : c.ops) {
            if (op == L) fresh.OnSteerDownLeft();
            if (op == R) fresh.OnSteerDownRight();
            if (op == UL) fresh.OnSteerUpLeft();
            if (op == UR) fresh.OnSteerUpRight();
        }
        EXPECT_FLOAT_EQ(fresh._targetInput, c.target) << c.name;
        EXPECT_EQ(fresh._steerDownLeft, c.left) << c.name;
        EXPECT_EQ(fresh._steerDownRight, c.right) << c.name;
    }
}

TEST_F(DrivingInputs, SteeringMovesAt1PerSecondWhileHeldAnd5WhenLetGoWithinPlusMinus1) {
    build();
    car::CustomInputs in;
    in.OnSteerDownRight();
    in.steer(0.25f);
    EXPECT_FLOAT_EQ(in._steerInput, 0.25f) << "held: 1 per second";
    // At 1 per second this step alone would reach 2.25, so it shows that the value stops at the
    // target of 1.
    in.steer(2.0f);
    EXPECT_FLOAT_EQ(in._steerInput, 1.0f) << "reaches the target and stops";
    in.OnSteerDownRight();  // a second finger: target 2
    in.steer(1.0f);
    EXPECT_FLOAT_EQ(in._steerInput, 1.0f) << "a target of 2 still steers at most fully";
    // Both fingers lift. The target is 0 from here on and the faster rate applies: 5 * 0.1 s takes
    // 0.5 off per step, so 1 goes to 0.5, then to 0, and the third step must not pass it.
    in.OnSteerUpRight();
    in.OnSteerUpRight();
    in.steer(0.1f);
    EXPECT_FLOAT_EQ(in._steerInput, 0.5f) << "let go: back towards 0 at 5 per second";
    in.steer(0.1f);
    EXPECT_NEAR(in._steerInput, 0.0f, 1e-6f);
    in.steer(0.1f);
    EXPECT_FLOAT_EQ(in._steerInput, 0.0f) << "no overshoot past the target";
}

TEST_F(DrivingInputs, SteeringStandsStillWhileTheGameIsPaused) {
    build();
    inputs->OnSteerDownLeft();
    engine().time().timeScale = 0;
    frame(50);
    EXPECT_FLOAT_EQ(inputs->_steerInput, 0.0f);
    engine().time().timeScale = 1;
    // Fifty frames come to 0.5 s here, so at 1 per second the value reaches -0.5. The same number
    // of frames with the time scale at 0 left it at 0.
    frame(50);
    EXPECT_NEAR(inputs->_steerInput, -0.5f, 0.02f);
}

TEST_F(DrivingInputs, TheHandbrakeHoldsTheCarUntilTheStartWhichOverridesAnEarlyBrake) {
    build();
    EXPECT_FLOAT_EQ(inputs->_gasInput, 0);
    EXPECT_FLOAT_EQ(inputs->_brakeInput, 1);
    EXPECT_FLOAT_EQ(controller->handbrakeInput, 1) << "the input step hands the handbrake on";
    // Pressed before the start on purpose: the start signal sets gas to 1 and brake to 0 without
    // regard to what is held.
    inputs->onBrakeDown();
    race->enableControls();
    EXPECT_TRUE(inputs->_ignition);
    EXPECT_FLOAT_EQ(inputs->_gasInput, 1) << "the start signal overwrites the brake pressed before it";
    EXPECT_FLOAT_EQ(inputs->_brakeInput, 0);
    EXPECT_FALSE(inputs->_demoMode) << "a level race";
    inputs->onBrakeDown();
    frame();
    EXPECT_FLOAT_EQ(controller->gasInput, -1) << "the brake takes the throttle away";
    // The input itself goes down to -1, but the throttle the car gets from it ends at 0 and does
    // not turn negative.
    EXPECT_FLOAT_EQ(controller->effectiveThrottle(), 0);
    inputs->OnBrakeUp();
    inputs->OnHandBrakeDown();
    frame();
    EXPECT_FLOAT_EQ(controller->gasInput, 1);
    EXPECT_FLOAT_EQ(controller->handbrakeInput, 1);
    // Written straight into the field, since the handbrake calls used here give no value between 0
    // and 1.
    inputs->_brakeInput = 0.99f;  // only exactly 1 counts
    frame();
    EXPECT_FLOAT_EQ(controller->handbrakeInput, 0);
}

TEST_F(DrivingInputs, TheControlModeChoosesTheButtonsOrTheTiltAxis) {
    struct Case { int mode; bool tilt; };
    for (auto c : {Case{0, false}, Case{1, true}, Case{7, true}, Case{-3, true}}) {
        // Each mode is read from a newly built race, so nothing steered in the case before
        // remains.
        game_.reset();
        build({.controlMode = c.mode});
        race->enableControls();
        // The two sources get opposite signs, so the result shows which one was taken. With no
        // button held this value drifts back to 0 at 5 per second, to about -0.45 within the
        // frame.
        inputs->_steerInput = -0.5f;
        engine().input().setAxis("Horizontal", 0.75f);
        frame();
        // The buttons' value moves by at most 0.05 in the frame's own steering step.
        if (c.tilt) EXPECT_FLOAT_EQ(controller->steerInput, 0.75f) << c.mode;
        else EXPECT_NEAR(controller->steerInput, -0.5f, 0.051f) << c.mode;
    }
}

TEST_F(DrivingInputs, TheNosPressIsNotedForTheNosHandler) {
    build();
    // The flag is read right after the call, with no frame between, so that the NOS handler has
    // had no chance to take it.
    inputs->NoSUsed();
    EXPECT_TRUE(inputs->_nosUsed);
    EXPECT_FALSE(inputs->_demoNos) << "not the demo race";
}

class DemoHints : public RaceTest {};

// Button mode demands the handbrake and a right steer together. Until a hint shows, the tutorial
// is asked again on every frame, three times here; the fourth finds the hint and releases it, and
// the flag set then ends the asking, so five more frames leave the count at 4.
TEST_F(DemoHints, InButtonModeHandbrakeAndRightReleaseTheHintOnlyOnceItShows) {
    build({.demo = true, .controlMode = 0, .tutorial = true});
    race->enableControls();
    EXPECT_TRUE(inputs->_demoMode);
    inputs->OnHandBrakeDown();
    frame();
    EXPECT_EQ(tutorial->asked, 0) << "the handbrake alone is not the demand in button mode";
    inputs->OnSteerDownRight();
    frame(3);
    EXPECT_EQ(tutorial->asked, 3) << "asked every frame while no hint shows";
    EXPECT_FALSE(inputs->_defaultDemoStatus);
    tutorial->hintShowing = true;
    frame();
    EXPECT_EQ(tutorial->steeringReleases, 1);
    EXPECT_TRUE(inputs->_defaultDemoStatus);
    frame(5);
    EXPECT_EQ(tutorial->asked, 4) << "released once per race";
}

TEST_F(DemoHints, InTiltModeTheHandbrakeAloneReleasesTheHint) {
    build({.demo = true, .controlMode = 1, .tutorial = true});
    race->enableControls();
    // The hint shows from the start, so the handbrake is the one condition left to meet, and the
    // first frame without it must release nothing.
    tutorial->hintShowing = true;
    frame();
    EXPECT_EQ(tutorial->steeringReleases, 0);
    inputs->OnHandBrakeDown();
    frame();
    EXPECT_EQ(tutorial->steeringReleases, 1);
}

TEST_F(DemoHints, TheNosHintIsReleasedOnceByANosPress) {
    build({.demo = true, .tutorial = true});
    race->enableControls();
    frame();
    EXPECT_EQ(tutorial->nosReleases, 0);
    inputs->NoSUsed();
    frame(3);
    // The second press comes after the release has been made, and the count has to stay at 1.
    inputs->NoSUsed();
    frame(3);
    EXPECT_EQ(tutorial->nosReleases, 1);
}

TEST_F(DemoHints, NoHintsBeforeTheStartSignalOrInALevelRace) {
    build({.demo = true, .tutorial = true});
    tutorial->hintShowing = true;
    // These are the presses that release the hint in button mode, with the hint already showing,
    // so the absent start signal is all that holds it back.
    inputs->OnHandBrakeDown();
    inputs->OnSteerDownRight();
    frame(3);
    EXPECT_EQ(tutorial->asked, 0) << "before the start";

    game_.reset();
    build({.demo = false, .tutorial = true});
    race->enableControls();
    tutorial->hintShowing = true;
    inputs->OnHandBrakeDown();
    inputs->OnSteerDownRight();
    inputs->NoSUsed();
    frame(3);
    // Neither counter goes down, so a sum of 0 means that the tutorial was not asked about
    // steering and no NOS hint was released.
    EXPECT_EQ(tutorial->asked + tutorial->nosReleases, 0) << "a level race has no tutorial";
}

}  // namespace
