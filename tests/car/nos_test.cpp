// NOS: the boost levels and the pending press, the drain and the refill of the NOS step,
// the handbrake ending the boost, the pick-ups and their limits, and the cylinders coming
// back one by one in the order they were taken.
#include <cmath>

#include "platform/physics_scene/primitive_colliders.h"
#include "vehicle/trelk_settings.h"
#include "platform/render/display_options.h"
#include "race_fixture.h"

namespace {

using car_test::RaceSetup;
using car_test::RaceTest;

class Nos : public RaceTest {
protected:
    void started(RaceSetup setup = {}) {
        build(setup);
        race->enableControls();
    }
    void press() {
        inputs->NoSUsed();
        frame();
    }
    // The NOS step alone, as the physics step runs it.
    void nosSteps(int count) {
        for (int i = 0; i < count; ++i) nos->nosStep(*controller);
    }
    // The physics step (s) the cars run at, and the NOS steps of a time.
    double stepSeconds() { return double(vehicle::Trelk_Settings::Instance(engine()).fixedTimeStep); }
    void nosFor(double seconds) { nosSteps(int(std::lround(seconds / stepSeconds()))); }
};

TEST_F(Nos, EachPressRaisesTheLevelUpToTwoAndAppliesItsSettingsOnce) {
    RaceSetup setup;
    setup.camera = true;
    started(setup);
    nos->_nosConsumption = {20, 30};
    nos->_targetFOV = {75, 85};
    nos->_cameraShake = {0, 0.1f, 0.2f};
    auto* camera = race->chaseCamera();
    ASSERT_NE(camera, nullptr);

    press();
    EXPECT_EQ(nos->_nosLevel, 1);
    EXPECT_EQ(nos->_currentNosLevel, 1);
    EXPECT_FLOAT_EQ(controller->boostInput, 2.5f);
    EXPECT_FLOAT_EQ(controller->NoSConsumption, 20);
    EXPECT_FLOAT_EQ(camera->_targetFOV, 75);
    EXPECT_FLOAT_EQ(camera->maxShakeAmount, 0.1f);
    EXPECT_FALSE(inputs->_nosUsed) << "the press was taken";

    press();
    EXPECT_EQ(nos->_currentNosLevel, 2);
    EXPECT_FLOAT_EQ(controller->boostInput, 3.0f);
    EXPECT_FLOAT_EQ(controller->NoSConsumption, 30);
    EXPECT_FLOAT_EQ(camera->_targetFOV, 85);
    EXPECT_FLOAT_EQ(camera->maxShakeAmount, 0.2f);

    press();
    EXPECT_EQ(nos->_nosLevel, 2);
    EXPECT_TRUE(inputs->_nosUsed) << "a press at level 2 waits";
}

TEST_F(Nos, WithTheCameraShakeTurnedOffTheBoostDoesNotShakeTheCamera) {
    RaceSetup setup;
    setup.camera = true;
    started(setup);
    nos->_cameraShake = {0, 0.1f, 0.2f};
    platform::DisplayOptions::setCameraShake(engine().prefs(), false);
    auto* camera = race->chaseCamera();
    ASSERT_NE(camera, nullptr);
    for (int level = 1; level <= 2; ++level) {
        press();
        EXPECT_EQ(nos->_currentNosLevel, level);
        EXPECT_FLOAT_EQ(camera->maxShakeAmount, 0.0f) << "level " << level;
    }
}

TEST_F(Nos, APendingPressStartsLevel1WhenTheBoostEndsOrIsUsedUpWhenEmpty) {
    struct Case { float amountAtEnd; int levelAfter; };
    for (auto c : {Case{40, 1}, Case{5, 0}}) {
        game_.reset();
        started();
        press();
        press();
        inputs->NoSUsed();  // pending at level 2
        nos->setNosUsed(false);  // the boost ends (the handbrake, a respawn)
        controller->NoS = c.amountAtEnd;
        nos->_nosConsumption = {0, 0};
        frame();  // the boost ends
        EXPECT_EQ(nos->_nosLevel, 0);
        EXPECT_TRUE(inputs->_nosUsed) << "still waiting";
        frame();  // and the waiting press is taken on the next frame
        EXPECT_FALSE(inputs->_nosUsed) << c.amountAtEnd;
        EXPECT_EQ(nos->_nosLevel, c.levelAfter) << c.amountAtEnd;
        EXPECT_EQ(nos->_currentNosLevel, c.levelAfter) << c.amountAtEnd;
        EXPECT_FLOAT_EQ(controller->boostInput, c.levelAfter ? 2.5f : 1.0f) << c.amountAtEnd;
    }
}

TEST_F(Nos, TheBoostEndsAt5OrLess) {
    started();
    nos->_nosConsumption = {0, 0};  // no drain, so the amount stays where it is put
    press();
    controller->NoS = 5.01f;
    frame();
    EXPECT_EQ(nos->_currentNosLevel, 1);
    controller->NoS = 5.0f;
    frame();
    EXPECT_EQ(nos->_currentNosLevel, 0);
    EXPECT_FALSE(nos->_nosUsed);
    EXPECT_FLOAT_EQ(controller->boostInput, 1.0f);
}

TEST_F(Nos, BoostingDrainsAtTheLevelsRateAndTheBrakePausesTheDrainButKeepsTheLevel) {
    started();
    nos->_nosConsumption = {20, 30};
    press();
    press();
    controller->NoS = 50;
    controller->NoSRegenerateTime = 2;
    nosFor(1.0);
    EXPECT_NEAR(controller->NoS, 20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->NoSRegenerateTime, 0) << "the timer counts from the last boosting step";

    inputs->onBrakeDown();
    frame();
    const float held = controller->NoS;
    nosFor(0.5);
    EXPECT_FLOAT_EQ(controller->NoS, held) << "no throttle, no drain";
    EXPECT_EQ(nos->_currentNosLevel, 2) << "the level stays while braking";
    inputs->OnBrakeUp();
    frame();
    nosFor(0.1);
    EXPECT_LT(controller->NoS, held);
}

TEST_F(Nos, DriftingRefillsAtARateOfConsumptionOver1Point5AfterThreeSeconds) {
    struct Case { const char* name; float timer; bool drifting; float amount; float gainPerSecond; };
    const Case cases[] = {
        {"drifting after 3 s", 3.5f, true, 40, 25 / 1.5f},
        {"not drifting", 3.5f, false, 40, 0},
        {"timer at 3 s", 3.0f - 0.5f, true, 40, 0},  // passes 3 during the second; checked below
        {"full", 10, true, 100, 0},
    };
    for (const auto& c : cases) {
        game_.reset();
        RaceSetup setup;
        setup.nosStart = c.amount;
        setup.nosTimer = c.timer;
        build(setup);  // before the start: throttle 0, no boost
        EXPECT_FLOAT_EQ(controller->NoSConsumption, 25) << "the initial rate before any boost";
        controller->NoSRegenerateTime = c.timer;
        controller->NoS = c.amount;
        controller->driftingNow = c.drifting;
        const double seconds = std::string(c.name) == "timer at 3 s" ? 0.5 : 1.0;
        nosFor(seconds);
        EXPECT_NEAR(controller->NoS, c.amount + c.gainPerSecond * float(seconds), 1e-3f) << c.name;
    }
}

TEST_F(Nos, TheRefillWaitsUntilTheTimerPasses3SecondsAndMayPassTheMaximumByOneStep) {
    RaceSetup setup;
    setup.nosStart = 99.9f;
    build(setup);
    controller->NoS = 99.9f;
    controller->NoSRegenerateTime = 3.0f - 4.5f * float(stepSeconds());  // the sixth step finds it past 3 s
    controller->driftingNow = true;
    nosSteps(5);
    EXPECT_FLOAT_EQ(controller->NoS, 99.9f) << "still at or below 3 s";
    nosSteps(1);
    EXPECT_GT(controller->NoS, 99.9f);
    nosSteps(1);
    EXPECT_GT(controller->NoS, 100.0f) << "one step's gain passes the maximum";
    const float over = controller->NoS;
    nosSteps(5);
    EXPECT_FLOAT_EQ(controller->NoS, over) << "above the maximum the refill stops";
}

TEST_F(Nos, TheHandbrakeEndsTheBoostOnTheNextFrame) {
    started();
    press();
    ASSERT_EQ(nos->_currentNosLevel, 1);
    inputs->OnHandBrakeDown();
    frame(3);  // the input step pulls the handbrake, the physics step's drift assist ends NOS
    EXPECT_EQ(nos->_nosLevel, 0);
    EXPECT_FLOAT_EQ(controller->boostInput, 1.0f);
}

TEST_F(Nos, PickUpsAddUpToTheMaximumAndTheirCylindersWaitToReturn) {
    RaceSetup setup;
    setup.nosManager = true;
    setup.nosStart = 60;
    build(setup);
    auto& blue = scene().createObject("Blue Cylinder");
    auto& gold = scene().createObject("Gold Cylinder");
    blue.transform().setPosition({3, 1, 4});

    nos->playBlueNoSSound(blue);
    EXPECT_FLOAT_EQ(controller->NoS, 90);
    EXPECT_FALSE(blue.activeSelf());
    nos->playGoldNoSSound(gold);
    EXPECT_FLOAT_EQ(controller->NoS, 100) << "limited to the maximum";
    EXPECT_FALSE(gold.activeSelf());
    ASSERT_EQ(pickups->_nosCylinders.size(), 2u);
    EXPECT_EQ(pickups->_nosCylinders[0], &blue);
    EXPECT_EQ(pickups->_nosCylinders[1], &gold);
}

// The whole way a pick-up takes: the car drives through a cylinder's trigger volume, the
// controller reports it by its tag, the NOS handler adds the NOS and switches the cylinder
// off, and the NOS manager brings it back.
TEST_F(Nos, DrivingThroughACylinderAddsItsNosAndItComesBack) {
    RaceSetup setup;
    setup.nosManager = true;
    setup.nosStart = 40;
    build(setup);
    const platform::Vec3 ahead = car->transform().position() + car->transform().forward() * 12.0f + platform::Vec3(0, 1, 0);
    scene().beginBatch();  // the volume is made a trigger before it enters the world
    auto& cylinder = scene().createObject("Gold Cylinder");
    cylinder.setTag("Gold NoS");
    cylinder.transform().setPosition(ahead);
    auto& volume = cylinder.addComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.size = platform::Vec3(6, 3, 2);
    scene().endBatch();
    frame();
    race->enableControls();
    for (int i = 0; i < 400 && cylinder.activeSelf(); ++i) frame();
    ASSERT_FALSE(cylinder.activeSelf()) << "the car at z " << car->transform().position().z << ", the cylinder at z " << ahead.z;
    EXPECT_NEAR(controller->NoS, 90, 1.0f) << "40 + 50, less nothing: no boost, no drift";
    ASSERT_EQ(pickups->_nosCylinders.size(), 1u);
    game().advance(8.5);  // the first return is 5 s after load, the next 8 s later
    EXPECT_TRUE(cylinder.activeSelf());
    EXPECT_TRUE(pickups->_nosCylinders.empty());
}

TEST_F(Nos, CylindersReturnOneAtATimeFirstAfter5SecondsThenEvery8InTheOrderTaken) {
    RaceSetup setup;
    setup.nosManager = true;
    build(setup);
    std::vector<platform::GameObject*> cylinders;
    for (int i = 0; i < 3; ++i) {
        cylinders.push_back(&scene().createObject("Cylinder " + std::to_string(i)));
        nos->playBlueNoSSound(*cylinders.back());
    }
    auto activeCount = [&] {
        int n = 0;
        for (auto* c : cylinders) n += c->activeSelf();
        return n;
    };
    game().advance(4.9);
    EXPECT_EQ(activeCount(), 0);
    game().advance(0.2);
    EXPECT_EQ(activeCount(), 1);
    EXPECT_TRUE(cylinders[0]->activeSelf()) << "the oldest first";
    game().advance(7.8);
    EXPECT_EQ(activeCount(), 1);
    game().advance(0.3);
    EXPECT_TRUE(cylinders[1]->activeSelf());
    EXPECT_FALSE(cylinders[2]->activeSelf());
    game().advance(8);
    EXPECT_EQ(activeCount(), 3);
}

TEST_F(Nos, ACylinderTakenWhileFiveWaitReturns40To48SecondsLater) {
    RaceSetup setup;
    setup.nosManager = true;
    build(setup);
    for (int i = 0; i < 5; ++i) nos->playBlueNoSSound(scene().createObject("Waiting " + std::to_string(i)));
    game().advance(3);  // 2 s before the first return: the next call is 2 s away
    auto& late = scene().createObject("Late");
    nos->playGoldNoSSound(late);
    // Calls at 2, 10, 18, 26, 34 s from now return the five; the sixth call, 42 s from now, returns it.
    game().advance(41.9);
    EXPECT_FALSE(late.activeSelf());
    game().advance(0.2);
    EXPECT_TRUE(late.activeSelf());
}

}  // namespace
