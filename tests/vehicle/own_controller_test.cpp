// The game's own compact controller: engine routine, drive torque, chassis joint, re-enable
// routine and engine sound.
#include "car_fixture.h"

#include "car/controller.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/spring_joint.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/physics_scene/spring_joint_component.h"

namespace {

using namespace vehicle_test;
using car::Controller;

// Works on the compact car. The own pointer is set by placeCompact and dies with the game, so a
// test that resets the game has to place the car again.
class OwnController : public CarTest {
protected:
    // The callback runs inside the scene's batch, before the car loads, which is the moment to
    // change values or children that loading reads.
    Controller& placeCompact(std::function<void(platform::GameObject&)> beforeLoad = {}) {
        placeAnyCar({.car = "TrelkAssets\\Compact Car", .beforeLoad = std::move(beforeLoad)});
        own = car->getComponent<Controller>();
        return *own;
    }
    // The path is relative to the car; the result is null when nothing is found there.
    platform::GameObject* child(const char* path) {
        auto* t = car->transform().find(path);
        return t ? &t->gameObject() : nullptr;
    }
    Controller* own = nullptr;
};

TEST_F(OwnController, TheEngineStartsInTwoSecondsAndIgnoresAToggleMeanwhile) {
    auto& c = placeCompact();
    step();  // start: the settings start the engine
    const double began = game().engine().time().time;
    // Steps to a moment counted from began, not by a duration, so rounding does not add up over
    // the calls. After at(0.5), at(1.02) makes 52 steps of 0.01 s.
    auto at = [&](double seconds) { step(int(std::lround((began + seconds - game().engine().time().time) / stepSeconds()))); };
    EXPECT_FALSE(c._engineRunning);
    EXPECT_TRUE(c._engineStarting);
    at(0.5);
    c.KillorStartEngine();  // ignored while starting, engine still off
    EXPECT_TRUE(c._engineStarting);
    // Just past one second the engine already runs while the start routine is still going; the
    // later checks at 1.98 and 2.02 s bracket the routine's end.
    at(1.02);
    EXPECT_TRUE(c._engineRunning);
    EXPECT_EQ(c._fuelInput, 1.0f);
    EXPECT_TRUE(c._engineStarting);
    c.KillorStartEngine();  // ignored while starting, engine already running
    EXPECT_TRUE(c._engineRunning);
    at(1.98);
    EXPECT_TRUE(c._engineStarting);
    at(2.02);
    EXPECT_FALSE(c._engineStarting);
    c.KillorStartEngine();
    EXPECT_FALSE(c._engineRunning) << "a running engine stops at once";
    EXPECT_EQ(c._fuelInput, 0.0f);
    c.KillorStartEngine();
    EXPECT_TRUE(c._engineStarting) << "and starts again through the routine";
    EXPECT_FALSE(c._engineRunning);
}

TEST_F(OwnController, OnlyTheRearWheelsAreDrivenWithTheRawThrottleAndNothingWithTheEngineOffOrTooFast) {
    struct Case { float gas; float boost; float expected; };
    // The expected torque per rear wheel is 2400 * gas * boost: a gas of -1 gives -2400, and half
    // throttle with a boost of 2 gives 2400 again.
    for (auto k : {Case{1.0f, 1.0f, 2400.0f}, Case{-1.0f, 1.0f, -2400.0f}, Case{0.5f, 2.0f, 2400.0f}}) {
        // At rest the curve reads 1 and nobody has touched the clutch: the plain product.
        game_.reset();
        auto& c = placeCompact();
        // 250 steps of 0.01 s are 2.5 s, enough to outlast the two-second engine start.
        step(250);
        ASSERT_TRUE(c._engineRunning);
        c._gasInput = k.gas;
        c._boostInput = k.boost;
        // A single frame as long as one physics step, so the torque is read while the car is still
        // all but at rest.
        game().engine().frame(stepSeconds());
        EXPECT_NEAR(c._rearLeftWheelCollider->wheelCollider()->motorTorque(), k.expected, 1e-2f) << "gas " << k.gas;
        EXPECT_NEAR(c._rearRightWheelCollider->wheelCollider()->motorTorque(), k.expected, 1e-2f) << "gas " << k.gas;
        EXPECT_EQ(c._frontLeftWheelCollider->wheelCollider()->motorTorque(), 0.0f);
    }
    // Goes on with the car of the last case, whose engine is running.
    auto& c = *own;
    c._maxSpeed = 5.0f;
    c._gasInput = 1.0f;
    c._boostInput = 1.0f;
    // Full throttle against a 5 km/h top speed: every step above it drives no wheel, and the
    // car is held just above it.
    int stepsAbove = 0;
    float highest = 0;
    for (int i = 0; i < 300; ++i) {
        step();
        highest = std::max(highest, c._speed);
        // Steps at or below the limit are skipped, as the wheels may be driven there.
        if (c._speed <= c._maxSpeed) continue;
        ++stepsAbove;
        EXPECT_TRUE(c.overTorque());
        ASSERT_EQ(c._rearLeftWheelCollider->wheelCollider()->motorTorque(), 0.0f) << "at " << c._speed;
        ASSERT_EQ(c._rearRightWheelCollider->wheelCollider()->motorTorque(), 0.0f) << "at " << c._speed;
    }
    EXPECT_GT(stepsAbove, 0) << "the car reached its top speed";
    EXPECT_LT(highest, 6.5f) << "and was held there";
    // Lifts the limit again with the throttle still down, so that the zero torque below comes from
    // the engine being off and not from the speed.
    c._maxSpeed = 160.0f;
    c.KillorStartEngine();
    step();
    EXPECT_EQ(c._rearLeftWheelCollider->wheelCollider()->motorTorque(), 0.0f) << "engine off";
}

TEST_F(OwnController, FewerThanOneGearIsLoggedAndBecomesOneAtTheNextBuild) {
    auto& c = placeCompact();
    step();
    c._totalGears = 0;
    c._maxSpeed = 100.0f;
    // The first call logs, sets the count to 1 and leaves the tables alone, which shows in
    // _defMaxSpeed still being 160 with _maxSpeed at 100. The second call builds them, giving the
    // single gear 100 km/h.
    c.TorqueCurve();
    EXPECT_TRUE(game().logContains("You are setting your car to below gear 1 error!"));
    EXPECT_EQ(c._totalGears, 1);
    EXPECT_EQ(c._defMaxSpeed, 160.0f) << "not built yet";
    c.TorqueCurve();
    ASSERT_EQ(c.gearSpeed().size(), 1u);
    EXPECT_FLOAT_EQ(c.gearSpeed()[0], 100.0f);
}

TEST_F(OwnController, PresetsSetTheAidsAndLimitsOfTheRaceType) {
    struct Case { Controller::RaceType type; bool aids; float minHelper; float minAntiRoll; bool counterSteer; };
    for (auto k : {Case{Controller::RaceType::Racing, true, 0.25f, 10000.0f, false},
                   Case{Controller::RaceType::Drift, false, 0.1f, 3500.0f, true}}) {
        game_.reset();
        // The type is set before the car loads, because the checks follow with no step in between:
        // the preset has to be in place once loading is done.
        auto& c = placeCompact([&](platform::GameObject& o) { o.getComponent<Controller>()->_raceType = k.type; });
        EXPECT_EQ(c.tractionHelper, k.aids);
        EXPECT_EQ(c.steeringHelper, k.aids);
        // Compared as a lower bound, like the other strengths, so a car whose own value is already
        // higher passes.
        EXPECT_GE(c.steerHelperStrength, k.minHelper);
        EXPECT_GE(c._antiRollFrontHorizontalForce, k.minAntiRoll);
        EXPECT_GE(c._antiRollRearHorizontalForce, k.minAntiRoll);
        EXPECT_EQ(c.applyCounterSteering, k.counterSteer);
        if (k.type == Controller::RaceType::Drift) {
            EXPECT_FALSE(c.ABS || c.TCS || c.ESP);
            EXPECT_GE(c._engineTorque, 5000.0f);
            EXPECT_LE(c._gearShiftingDelay, 0.1f);
            EXPECT_GE(c._highSpeedSteerAngle, 40.0f);
        }
        EXPECT_FLOAT_EQ(c._rigidBody->drag, 0.05f);
        EXPECT_FLOAT_EQ(c._rigidBody->angularDrag, 0.5f);
    }
}

TEST_F(OwnController, TheBodyHangsOnTheChassisJointWhileCopiesOfItsCollidersStayOnTheCar) {
    auto& c = placeCompact([](platform::GameObject& o) {
        // A spoiler switched off at the start: it stays on the swaying body as it is.
        auto& spoiler = o.scene().createObject("Spoiler", o.transform().find("Chassis"));
        // The spoiler needs a collider of its own; without one, its absence from the copies would
        // prove nothing.
        auto box = std::make_unique<platform::BoxCollider>();
        spoiler.attach(std::move(box));
        spoiler.setActive(false);
    });
    step(2);  // started; the re-enable routine of the first switch-on re-seats the joint a frame later
    auto* colliders = child("Colliders");
    ASSERT_NE(colliders, nullptr);
    std::vector<std::string> copies;
    for (auto* t : colliders->transform().children()) {
        copies.push_back(t->gameObject().name());
        auto* box = t->gameObject().getComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->attachedRigidbody(), c._rigidBody) << "the copies move with the car";
        EXPECT_EQ(t->gameObject().components().size(), 1u) << "nothing but the collider";
    }
    // Compared as a whole and in order, so a copy of the inactive spoiler would fail here.
    EXPECT_EQ(copies, (std::vector<std::string>{"Body Collider", "Cabin Collider"}));
    // The path itself is part of the check: the chassis has moved from directly under the car to
    // under the joint.
    auto* body = car->transform().find("Custom Chasis Joint/Chassis/Body Collider");
    ASSERT_NE(body, nullptr) << "the body hangs on the joint";
    EXPECT_FALSE(body->gameObject().getComponent<platform::BoxCollider>()->enabled()) << "its own collider is gone";
    // The copies must start exactly where the originals are, or the car would collide with a shape
    // displaced from its visible body.
    EXPECT_NEAR(glm::length(colliders->transform().find("Body Collider")->position() - body->position()), 0.0f, 1e-4f);
    auto* spoiler = car->transform().find("Custom Chasis Joint/Chassis/Spoiler");
    ASSERT_NE(spoiler, nullptr);
    EXPECT_TRUE(spoiler->gameObject().getComponent<platform::BoxCollider>()->enabled()) << "inactive ones are left alone";
    auto* joint = child("Custom Chasis Joint")->getComponent<platform::SpringJointComponent>();
    EXPECT_EQ(joint->connectedBody, c._rigidBody);
    ASSERT_NE(joint->handle(), nullptr);

    // Pulling away pitches the body on its springs, within the joint's limits.
    step(250);
    c._gasInput = 1.0f;
    float pitch = 0.0f;
    // Keeps the largest pitch either way, since the body may swing back before the last step. The
    // bounds below ask for a visible sway that stays short of 4.5 degrees.
    for (int i = 0; i < 100; ++i) {
        step();
        pitch = std::max(pitch, std::abs(joint->handle()->angularOffsetDegrees().x));
    }
    EXPECT_GT(c._speed, 8.0f);
    EXPECT_GT(pitch, 0.05f);
    EXPECT_LT(pitch, 4.5f);
}

TEST_F(OwnController, SwitchedOnAgainTheCarReseatsItsBodyAfterAPhysicsStep) {
    auto& c = placeCompact();
    step(10);
    auto* jointObject = child("Custom Chasis Joint");
    ASSERT_NE(jointObject, nullptr);
    car->setActive(false);
    // Set while the car is off, as if it had been switched off in the middle of a gear change;
    // switching on has to clear it.
    c._changingGear = true;
    car->setActive(true);
    EXPECT_FALSE(jointObject->activeSelf()) << "taken off at once";
    step();
    EXPECT_TRUE(jointObject->activeSelf()) << "back after the next physics step";
    EXPECT_FALSE(c._changingGear);
    // The joint object being active is not enough: its spring must have been made in the physics
    // again.
    EXPECT_NE(jointObject->getComponent<platform::SpringJointComponent>()->handle(), nullptr);
    step(100);
    // Bounds the upward speed alone, as a body re-seated out of place would be pushed up from the
    // ground.
    EXPECT_LT(c._rigidBody->velocity().y, 0.1f) << "settled, not thrown";
}

TEST_F(OwnController, TheEngineSoundLayersFollowThrottleAndEngineSpeedAndStopTogether) {
    auto& c = placeCompact();
    step(250);
    ASSERT_TRUE(c._engineRunning);
    for (auto* s : {c.engineSoundOn, c.engineSoundOff, c.engineSoundIdle}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isPlaying());
    }
    c._gasInput = 0.3f;
    c._engineRPM = 0.0f;
    // Called directly without a step, so the throttle and engine speed set here are not
    // recalculated before they are used.
    c.applyEngineSound(0);
    EXPECT_FLOAT_EQ(c.engineSoundIdle->volume(), 1.0f) << "full idle at 0 rpm";
    EXPECT_FLOAT_EQ(c.engineSoundOn->volume(), 0.3f);
    c._engineRPM = c._maxEngineRPM * 0.5f;
    // The off layer is worked out from the idle volume left by the previous call: 1 - 0.3 - 1 is
    // negative and becomes 0.
    c.applyEngineSound(0);
    EXPECT_FLOAT_EQ(c.engineSoundIdle->volume(), 0.0f) << "silent from half the top engine speed";
    EXPECT_NEAR(c.engineSoundOff->volume(), 0.0f, 1e-6f) << "1 - throttle - the idle's volume before this step, at least 0";
    // The same inputs once more, now with the idle at 0: 1 - 0.3 - 0 = 0.7.
    c.applyEngineSound(0);
    EXPECT_NEAR(c.engineSoundOff->volume(), 0.7f, 1e-6f) << "with the idle silent";

    c.KillorStartEngine();
    // Holds the index of the first silent step, or -1 if 20 steps pass. At a 0.01 s step the blend
    // is 50 * 0.01 = 0.5, so the pitch falls by half a step. The small tolerance in the check
    // below is for a 0.02 s step, which as a float times 50 comes out just under 1.
    int stoppedAt = -1;
    for (int i = 0; i < 20 && stoppedAt < 0; ++i) {
        step();
        bool on = c.engineSoundOn->isPlaying(), off = c.engineSoundOff->isPlaying(), idle = c.engineSoundIdle->isPlaying();
        EXPECT_TRUE(on == off && off == idle) << "the three stop together";
        if (!on) stoppedAt = i;
    }
    // The pitch blends down by 50 x the step a step: over several steps, or at once at a step
    // of 1/50 s or longer.
    if (stepSeconds() * 50.0 < 1.0 - 1e-6) EXPECT_GT(stoppedAt, 0) << "after fading";
    else EXPECT_EQ(stoppedAt, 0) << "in the first step";
}

TEST_F(OwnController, TheStartSoundRestartsOnlyWhenItIsAlreadyPlaying) {
    for (bool playing : {true, false}) {
        game_.reset();
        auto& c = placeCompact();
        step(250);
        c.KillorStartEngine();  // off
        if (playing) {
            // Thirty steps take the sound well past its beginning, so a position under 0.02 s
            // afterwards shows a restart.
            c.engineStartSound->play();
            step(30);
        }
        c.KillorStartEngine();  // the routine begins
        // Read before another step runs, so it shows what the call itself does: a silent sound is
        // still silent at this point.
        EXPECT_EQ(c.engineStartSound->isPlaying(), playing);
        if (playing) EXPECT_LT(c.engineStartSound->time(), 0.02) << "from the beginning again";
    }
}

}  // namespace
