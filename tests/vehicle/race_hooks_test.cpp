// The race's hook points in the race car controller: found at load, called when and in the
// order the race expects.
#include "car_fixture.h"
#include "hook_probe.h"

#include "platform/physics_scene/primitive_colliders.h"
#include "record/session_variables.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_exhaust.h"

namespace {

using namespace vehicle_test;

// Fixture that puts one HookProbe on the car in every hook role and records the calls the
// controller makes to it. The tests set the probe's inputs, run steps or frames, and then read the
// recorded names, order and values. Because the controller looks for its hooks while loading, the
// probe has to be attached through beforeLoad; adding it afterwards would be too late for that
// search.
class RaceHooks : public CarTest {
protected:
    vehicle::Trelk_CarControllerV3& placeWithProbe(std::string tag = "Player", bool camera = true) {
        auto& c = place({.tag = tag, .camera = camera, .beforeLoad = [this](platform::GameObject& car) {
            // The probe stands in for the drift assist too.
            for (auto& component : car.components())
                if (component->typeName() == "DriftAssist") component->setEnabled(false);
            // Added after the loop has finished, so the component list does not change while it is
            // being walked.
            probe = &car.addComponent<HookProbe>();
        }});
        return c;
    }
    // A static box on the flat ground, set up before it is attached.
    platform::GameObject& box(const std::string& name, const std::string& tag, platform::Vec3 at, platform::Vec3 size, bool trigger) {
        auto& o = game().scene().createObject(name);
        o.setTag(tag);
        o.transform().setPosition(at);
        auto collider = std::make_unique<platform::BoxCollider>();
        collider->size = size;
        // A trigger reports the car passing through it, as check points and pick-ups need; a solid
        // box stops the car, as the border does.
        collider->isTrigger = trigger;
        o.attach(std::move(collider));
        return o;
    }
    // Owned by the car and valid as long as the car exists; null until placeWithProbe has run.
    HookProbe* probe = nullptr;
};

// One probe fills all four hook slots, so each pointer must equal it. The angle reference is the
// camera's first child, and the sound holder is a child of the car at its origin.
TEST_F(RaceHooks, AtLoadTheCarFindsItsOwnHooksTheCameraReferenceAndMakesItsSoundAndParticleHolders) {
    auto& c = placeWithProbe();
    EXPECT_TRUE(c._isPlayer);
    EXPECT_EQ(c._customInputs, probe);
    EXPECT_EQ(c._nosHandler, probe);
    EXPECT_EQ(c._trackManager, probe);
    EXPECT_EQ(c._endOfStepProcessing, probe);
    auto* camera = game().scene().findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(c._angleReferenceObject, camera->transform().children().front());
    ASSERT_NE(c.allAudioSources, nullptr);
    EXPECT_EQ(c.allAudioSources->name(), "All Audio Sources");
    EXPECT_EQ(c.allAudioSources->transform().parent(), &car->transform());
    EXPECT_EQ(c.allContactParticles->name(), "All Contact Particles");
    EXPECT_EQ(c.allAudioSources->transform().localPosition(), platform::Vec3(0.0f));
}

// The selected car's index picks the preference keys. Speed adds directly, 220 + 20 = 240, and
// torque adds tenfold, 3000 + 15 x 10 = 3150. The grip value raises both helper strengths to 0.15.
TEST_F(RaceHooks, ThePlayersCarStartsWithItsUpgradesAndRebuildsItsGearsAtTheFirstStep) {
    auto& prefs = game().prefs();
    prefs.setInt("Selected Car", 3);
    prefs.setFloat("Car SpeedI#3", 20.0f);
    prefs.setFloat("Car TorqueI#3", 15.0f);  // garage figures are a tenth of the race car's
    prefs.setFloat("Car GripI#3", 0.05f);
    // If the index were ignored and this value used, the top speed would be 319 instead of 240.
    prefs.setFloat("Car SpeedI#0", 99.0f);  // another car's
    auto& c = placeWithProbe("Player", false);
    step();  // starts, then the first physics step
    EXPECT_FLOAT_EQ(c.maxspeed, 240.0f);
    EXPECT_FLOAT_EQ(c.engineTorque, 3150.0f);
    EXPECT_FLOAT_EQ(c.steerHelperStrength, 0.15f);
    EXPECT_FLOAT_EQ(c.tractionHelperStrength, 0.15f);
    EXPECT_FLOAT_EQ(c.gearSpeed().back(), 240.0f) << "rebuilt for the new top speed";
    // Six even gears over the new top speed: 240 / 6 = 40.
    EXPECT_NEAR(c.gearSpeed().front(), 40.0f, 1e-4f);

    // An opponent's car gets nothing.
    auto& other = place({.tag = "Untagged", .position = {10.0f, 0.05f, -900.0f}});
    step();
    EXPECT_FLOAT_EQ(other.maxspeed, 220.0f);
    EXPECT_FLOAT_EQ(other.engineTorque, 3000.0f);
}

// Stands in for the race scene's central object.
struct CentralObject : platform::Component {};

TEST_F(RaceHooks, AtStartTheCarAndItsPartsTakeTheRaceScenesCentralObject) {
    // The registered type name and the object's tag are the same word. Both are set up before the
    // car is placed, because the wheels already take the reference at load.
    game().engine().types().add<CentralObject>("Gamemanager");
    auto& central = game().scene().createObject("Race");
    central.setTag("Gamemanager");
    auto& component = central.addComponent<CentralObject>();
    auto& c = placeWithProbe();
    EXPECT_EQ(c.RearLeftWheelCollider->_globalGamemanager, &component) << "the wheel's, at load";
    // The controller and the exhaust take theirs at start, which runs with the first step.
    step();
    EXPECT_EQ(c._globalGamemanager, &component);
    EXPECT_EQ(car->getComponentInChildren<vehicle::Trelk_Exhaust>()->_globalGamemanager, &component);
}

// Each condition is broken alone and restored before the next, so the 15 frames in between must
// add nothing to the count of 10. One frame with everything restored brings it to 11.
TEST_F(RaceHooks, TheInputStepRunsEveryFrameOnlyForADrivableCarOfTheGameAndWithCustomControls) {
    auto& c = placeWithProbe();
    probe->gas = 1.0f;
    frames(10);
    EXPECT_EQ(probe->count("input"), 10) << "once a frame";
    EXPECT_EQ(c.gasInput, 1.0f);
    c.canControl = false;
    frames(5);
    c.canControl = true;
    c.AIController = true;
    frames(5);
    c.AIController = false;
    settings().controllerType = vehicle::Trelk_Settings::ControllerType::Keyboard;
    frames(5);
    EXPECT_EQ(probe->count("input"), 10);
    settings().controllerType = vehicle::Trelk_Settings::ControllerType::Custom;
    frames(1);
    EXPECT_EQ(probe->count("input"), 11);
}

TEST_F(RaceHooks, InEachStepTheNosStepComesBeforeSteeringAndTheEndOfStepAfterIt) {
    auto& c = placeWithProbe();
    c.useNOS = true;
    settle(0.5);
    // Drops the calls made while settling, so that the list covers exactly one step.
    probe->calls.clear();
    c.steerInput = 0.5f;
    step();
    std::vector<std::string> order;
    // The input hook runs per frame rather than per physics step, so it is left out of the order.
    for (auto& call : probe->calls)
        if (call.what != "input") order.push_back(call.what);
    ASSERT_EQ(order, (std::vector<std::string>{"nos", "end"}));
    auto find = [&](const char* what) {
        for (auto& call : probe->calls)
            if (call.what == what) return call;
        // Not reached below, because the order check has already established that both calls
        // exist.
        return HookProbe::Call{};
    };
    const auto nos = find("nos");
    const auto end = find("end");
    // The wheel still carries the straight-ahead angle from settling, although steerInput is
    // already 0.5.
    EXPECT_FLOAT_EQ(nos.frontLeftSteer, 0.0f) << "steering comes after the NOS step";
    EXPECT_FLOAT_EQ(end.frontLeftSteer, 0.5f * c.steerAngle) << "and before the end of the step";

    c.useNOS = false;
    step(3);
    EXPECT_EQ(probe->count("nos"), 1) << "no NOS step on a car without NOS";
    // One from the step above and three from these.
    EXPECT_EQ(probe->count("end"), 4);
}

// A car without the Player tag skips the end-of-step hook, and its rigid body's maximum angular
// velocity is set to 8.
TEST_F(RaceHooks, OtherCarsGetTheTurnLimitEightInsteadOfTheEndOfStep) {
    auto& c = placeWithProbe("Untagged", false);
    step(3);
    EXPECT_EQ(probe->count("end"), 0);
    EXPECT_FLOAT_EQ(c.rigid->maxAngularVelocity, 8.0f);
}

// With boost the torque is 3000 x 2.5 = 7500. An amount of 5 is already too little, and with
// useNOS off even 50 has no effect; both leave the plain 3000.
TEST_F(RaceHooks, BoostMultipliesTheDriveTorqueOnlyWithNosLeft) {
    struct Case { bool useNOS; float nos; float expected; };
    for (auto k : {Case{true, 50.0f, 7500.0f}, Case{true, 5.0f, 3000.0f}, Case{false, 50.0f, 3000.0f}}) {
        game_.reset();
        auto& c = place();
        settle();
        c.useNOS = k.useNOS;
        c.NoS = k.nos;
        c.boostInput = 2.5f;
        c.clutchInput = 0.0f;
        c.gasInput = 1.0f;
        // A single step from rest with the clutch closed, so the boost factor is the one thing
        // that changes the torque.
        game().engine().frame(stepSeconds());
        EXPECT_NEAR(c.RearLeftWheelCollider->motorTorque(), k.expected, 0.05f) << "NOS " << k.useNOS << " amount " << k.nos;
    }
}

// A check point counts unless it is the one passed last. The car drives through A, Blue, Gold and
// B, then through A twice more: the first of these counts because B came between, the second does
// not.
TEST_F(RaceHooks, CheckPointsCountOnceInARowAndPickUpsGoToTheNosHooks) {
    auto& c = placeWithProbe();
    box("Point A", "Check Point", {0, 1, -880}, {8, 3, 1}, true);
    box("Blue", "Blue NoS", {0, 1, -870}, {8, 3, 1}, true);
    box("Gold", "Gold NoS", {0, 1, -860}, {8, 3, 1}, true);
    box("Point B", "Check Point", {0, 1, -850}, {8, 3, 1}, true);
    settle(0.5);
    probe->gas = 1.0f;
    ASSERT_TRUE(stepUntil([&] { return car->transform().position().z > -845.0f; }, 20.0));
    // Back before the first point, which is then passed again twice: once after B, once right after itself.
    auto back = [&](float z) {
        car->transform().setPosition({0.0f, car->transform().position().y, z});
        c.rigid->setVelocity({0, 0, 8});
        step(2);
    };
    back(-884.0f);
    // Stopping at -876 leaves the car past point A but short of the blue pick-up at -870, which
    // would otherwise add another entry.
    ASSERT_TRUE(stepUntil([&] { return car->transform().position().z > -876.0f; }, 5.0));
    back(-884.0f);
    ASSERT_TRUE(stepUntil([&] { return car->transform().position().z > -876.0f; }, 5.0));
    std::vector<std::string> seen;
    // Trigger calls are recorded as kind and object name joined by a colon, which separates them
    // from the plain input and step calls.
    for (auto& call : probe->calls)
        if (call.what.find(':') != std::string::npos) seen.push_back(call.what);
    EXPECT_EQ(seen, (std::vector<std::string>{"waypoint:Point A", "blue:Blue", "gold:Gold", "waypoint:Point B", "waypoint:Point A"}));
    EXPECT_EQ(c._lastpassed, game().scene().find("Point A"));
}

// The probe notes the speed at each contact with the border. The respawn count must equal the
// number of those speeds at or below 10, so the fast first impact triggers none.
TEST_F(RaceHooks, TouchingABorderRespawnsEveryStepAtTenKilometresAnHourOrLess) {
    auto& c = placeWithProbe();
    box("Wall", "Border", {0, 1, -880}, {20, 2, 1}, false);
    settle(0.5);
    probe->gas = 1.0f;
    ASSERT_TRUE(stepUntil([&] { return !probe->borderContactSpeeds.empty(); }, 10.0));
    EXPECT_GT(probe->borderContactSpeeds.front(), 10.0f) << "it hit the wall fast";
    step(100);  // rebounding, and pushing back into the wall
    int slow = 0;
    for (float s : probe->borderContactSpeeds) slow += s <= 10.0f;
    // Makes sure that there were enough slow contacts for the comparison below to mean something;
    // with none, zero would equal zero.
    EXPECT_GT(slow, 10);
    EXPECT_EQ(probe->count("respawn"), slow) << "one respawn for every slow step of the contact, none for the fast ones";
}

}  // namespace
