#pragma once
// A small race for the player's car side: a stand-in for the race's central object (the
// interface the car side uses, plus the button forwarders the HUD's controls call), the
// player's race car with its driving inputs and NOS on flat ground, and, when asked, the
// chase camera, the NOS manager and the HUD template.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/custom_inputs.h"
#include "car/nos_handler.h"
#include "car/nospickups.h"
#include "car/race_links.h"
#include "headless_game.h"
#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui/ui_actions.h"
#include "vehicle/trelk_camera.h"
#include "vehicle/trelk_car_controller.h"

namespace car_test {

// The race's central object as the car side sees it, recording what it was asked.
class FakeRace : public platform::Component, public car::RaceCentral {
public:
    // Handed out by reference, so whoever subscribes through startGameEvent hears the raise in
    // enableControls.
    car::RaceEvent startGame, graphicsQuality;
    // No method here sets decided; a test that needs a decided race writes it directly.
    bool tapped = false, started = false, decided = false, isPaused = false;
    int respawns = 0, pauses = 0, resumes = 0, demoPauses = 0, demoResumes = 0, confirms = 0;
    // Kept in the order played, so clips.back() is the latest sound.
    std::vector<car::UIClips> clips;

    car::RaceEvent& startGameEvent() override { return startGame; }
    car::RaceEvent& graphicsQualityEvent() override { return graphicsQuality; }
    // Null until build has tagged the car, because the central object is created before it.
    platform::GameObject* player() const override { return scene().findWithTag("Player"); }
    vehicle::Trelk_Camera* chaseCamera() const override {
        auto* rig = scene().findWithTag("Trelk Camera");
        return rig ? rig->getComponent<vehicle::Trelk_Camera>() : nullptr;
    }
    car::Nospickups* nosManager() const override {
        auto* o = scene().findWithTag("Nos Manager");
        return o ? o->getComponent<car::Nospickups>() : nullptr;
    }
    car::CarDashBoard* carDashBoard() const override { return nullptr; }
    platform::audio::MixerGroup* mixerGroup(car::AudioGroups) const override { return nullptr; }
    bool tapCanvasPressed() const override { return tapped; }
    bool gameplayStarted() const override { return started; }
    bool gameDecision() const override { return decided; }
    bool paused() const override { return isPaused; }
    void playClip(car::UIClips clip) override { clips.push_back(clip); }
    // Stops game time but leaves isPaused false, so confirmOpenDialog does not end a demo pause.
    void OnDemoPause() override { ++demoPauses; engine().time().timeScale = 0; }
    void OnDemoResume() override { ++demoResumes; engine().time().timeScale = 1; }
    void tapStartCanvas() override { tapped = true; }
    void playerRespawner() override { ++respawns; }
    void OnPause() override { ++pauses; isPaused = true; engine().time().timeScale = 0; }
    void OnResume() override { ++resumes; isPaused = false; engine().time().timeScale = 1; }
    // Confirms only during a normal pause: the first call resumes and returns true, and a second
    // call straight after returns false and counts nothing.
    bool confirmOpenDialog() override {
        if (!isPaused) return false;
        ++confirms;
        OnResume();
        return true;
    }

    // The controls' forwarders to the player's driving inputs.
    car::CustomInputs* inputs() const {
        // Null without a player or without its inputs component; the forwarders below then do
        // nothing, so a button pressed too early is harmless.
        auto* p = player();
        return p ? p->getComponent<car::CustomInputs>() : nullptr;
    }
    void OnNos() { if (auto* i = inputs()) i->NoSUsed(); }
    void handBrakeDown() { if (auto* i = inputs()) i->OnHandBrakeDown(); }
    void handBrakeUp() { if (auto* i = inputs()) i->OnHandBrakeUp(); }
    void OnSteerDownLeft() { if (auto* i = inputs()) i->OnSteerDownLeft(); }
    void OnSteerDownRight() { if (auto* i = inputs()) i->OnSteerDownRight(); }
    void OnSteerUpLeft() { if (auto* i = inputs()) i->OnSteerUpLeft(); }
    void OnSteerUpRight() { if (auto* i = inputs()) i->OnSteerUpRight(); }

    // The start signal, as the end of the intro gives it.
    void enableControls() {
        // Set before the raise, so a listener that asks gameplayStarted during the event already
        // gets true.
        started = true;
        startGame.raise();
    }
};

// The demo race's tutorial: a hint may or may not be showing.
class FakeTutorial : public platform::Component, public car::DemoTutorial {
public:
    bool hintShowing = false;
    int steeringReleases = 0, nosReleases = 0, asked = 0;
    // Returns true once per shown hint: the call that releases the steering also clears
    // hintShowing, so the next returns false. Every call raises asked, whichever way it ends.
    bool DActivateDemoButton() override {
        ++asked;
        if (!hintShowing) return false;
        hintShowing = false;
        ++steeringReleases;
        return true;
    }
    void DActivateDemoNosButton() override { ++nosReleases; }
};

// What build should create. The defaults give a race with the demo done, control mode 0, a full
// NOS tank and no optional objects.
struct RaceSetup {
    bool demo = false;          // "Demo" absent: the demo race; else "Demo" = 1
    int controlMode = 0;
    bool tutorial = false;      // an object tagged "Demo" with the tutorial
    bool camera = false;        // the chase camera rig
    bool nosManager = false;
    bool hud = false;           // the HUD template
    // Copied into the NOS handler before the car's batch ends; nosTimer is in seconds.
    float nosMax = 100, nosStart = 100, nosTimer = 0;
};

// Base for the car-side tests. The game is made on first use, and a test that loops over cases
// resets game_ and builds again, which replaces the pointers to the car's parts.
class RaceTest : public ::testing::Test {
protected:
    testing_support::HeadlessGame& game() {
        // Made without booting, so the scene holds only what build puts there. After game_.reset()
        // the next call makes a new game with no objects left from the last case.
        if (!game_) game_ = std::make_unique<testing_support::HeadlessGame>([] { testing_support::HeadlessOptions o; o.boot = false; return o; }());
        return *game_;
    }
    platform::Engine& engine() { return game().engine(); }
    platform::Scene& scene() { return game().scene(); }

    void build(const RaceSetup& setup = {}) {
        auto& e = engine();
        e.types()
            .add<FakeRace>("Gamemanager")
            .op("OnNos", &FakeRace::OnNos)
            .op("handBrakeDown", &FakeRace::handBrakeDown)
            .op("handBrakeUp", &FakeRace::handBrakeUp)
            .op("OnSteerDownLeft", &FakeRace::OnSteerDownLeft)
            .op("OnSteerDownRight", &FakeRace::OnSteerDownRight)
            .op("OnSteerUpLeft", &FakeRace::OnSteerUpLeft)
            .op("OnSteerUpRight", &FakeRace::OnSteerUpRight)
            .op("playerRespawner", &FakeRace::playerRespawner)
            .op("OnPause", &FakeRace::OnPause);
        // The demo race is marked by the key being absent, so nothing is written for it, not even
        // 0.
        if (!setup.demo) game().prefs().setInt("Demo", 1);
        game().prefs().setInt("ControlMode", setup.controlMode);
        auto& central = scene().createObject("Gamemanager");
        central.setTag("Gamemanager");
        race = &central.addComponent<FakeRace>();
        if (setup.tutorial) {
            auto& demo = scene().createObject("Demo Tutorial");
            demo.setTag("Demo");
            tutorial = &demo.addComponent<FakeTutorial>();
        }
        if (setup.nosManager) {
            auto& m = scene().createObject("Nos Manager");
            m.setTag("Nos Manager");
            pickups = &m.addComponent<car::Nospickups>();
        }
        // Skipped when the ground is already there, so a second build in the same game does not
        // lay two grounds on top of each other.
        if (!scene().find("Flat Ground")) e.instantiate("Test Tracks\\Flat Ground");
        if (setup.camera) e.instantiate("TrelkAssets\\Trelk Camera");
        // The batch holds the car back until endBatch, so its tag, useNOS, the added components
        // and the NOS amounts are all in place when it enters the scene. Setting them later would
        // let the components start with other values.
        scene().beginBatch();
        car = e.instantiate("TrelkAssets\\Default Car", platform::Vec3(0, 0.05f, -900), platform::identityRotation());
        EXPECT_NE(car, nullptr);
        car->setTag("Player");
        controller = car->getComponent<vehicle::Trelk_CarControllerV3>();
        controller->useNOS = true;
        inputs = &car->addComponent<car::CustomInputs>();
        nos = &car->addComponent<car::NosHandler>();
        nos->_maxNosAmmount = setup.nosMax;
        nos->_currentNosAmmount = setup.nosStart;
        nos->_nosRegenrateTime = setup.nosTimer;
        scene().endBatch();
        // Comes after the car, so the race object and the tagged player exist when the HUD's
        // controls look for them.
        if (setup.hud) hud = e.instantiate("Race UI\\HUD");
        // Lets the new components start. Since 0.01 s passes here, tests that need an exact NOS
        // amount or timer set it again on the controller after build.
        frame();
    }

    // Each frame is 0.01 s, so frame(3) runs 0.03 s of game time.
    void frame(int count = 1) {
        for (int i = 0; i < count; ++i) engine().frame(0.01);
    }
    platform::GameObject* object(const std::string& name) { return scene().findIncludingInactive(name); }
    // A missing object counts as not shown, so a check for false also passes on a misspelled name.
    bool shown(const std::string& name) {
        auto* o = object(name);
        return o && platform::ui::isShown(*o);
    }

    std::unique_ptr<testing_support::HeadlessGame> game_;
    FakeRace* race = nullptr;
    // This one, pickups and hud are set only when the setup asks for them; read them only after a
    // build that did.
    FakeTutorial* tutorial = nullptr;
    car::Nospickups* pickups = nullptr;
    platform::GameObject* car = nullptr;
    platform::GameObject* hud = nullptr;
    vehicle::Trelk_CarControllerV3* controller = nullptr;
    car::CustomInputs* inputs = nullptr;
    car::NosHandler* nos = nullptr;
};

}  // namespace car_test
