#pragma once
// A race car on flat ground (or the test loop), stepped one physics step at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"

namespace vehicle_test {

constexpr double kFrame = 0.01;  // s of one test frame

struct CarSetup {
    std::string car = "TrelkAssets\\Default Car";
    std::string tag = "Untagged";
    platform::Vec3 position{0.0f, 0.05f, -900.0f};
    bool camera = false;                                      // the chase camera rig, before the car
    std::function<void(platform::GameObject&)> beforeLoad;    // components added before the car loads
};

class CarTest : public ::testing::Test {
protected:
    // Settings changes must come before the car loads; call settings() first, then place().
    vehicle::Trelk_Settings& settings() { return vehicle::Trelk_Settings::Instance(game().engine()); }
    testing_support::HeadlessGame& game() {
        if (!game_) game_ = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessOptions{.boot = false});
        return *game_;
    }

    // Places the car of `setup`; `car` is set, `controller` too when it has the Trelk one.
    void placeAnyCar(const CarSetup& setup) {
        auto& engine = game().engine();
        if (!engine.scene().find("Flat Ground")) engine.instantiate("Test Tracks\\Flat Ground");
        if (setup.camera) engine.instantiate("TrelkAssets\\Trelk Camera");
        engine.scene().beginBatch();
        car = engine.instantiate(setup.car, setup.position, platform::identityRotation());
        EXPECT_NE(car, nullptr) << setup.car;
        car->setTag(setup.tag);
        if (setup.beforeLoad) setup.beforeLoad(*car);
        engine.scene().endBatch();
        controller = car ? car->getComponent<vehicle::Trelk_CarControllerV3>() : nullptr;
    }

    vehicle::Trelk_CarControllerV3& place(const CarSetup& setup = {}) {
        placeAnyCar(setup);
        EXPECT_NE(controller, nullptr) << setup.car << " has no Trelk_CarControllerV3";
        return *controller;
    }

    // The cars' physics step (s): the shared settings' step, which a car applies as it loads.
    double stepSeconds() { return double(settings().fixedTimeStep); }
    // The number of physics steps in a time.
    int stepsIn(double seconds) { return int(std::lround(seconds / stepSeconds())); }
    // One physics step, in frames of kFrame (two at a 0.02 s step), as the game's frames are
    // shorter than its step.
    void step(int count = 1) {
        auto& engine = game().engine();
        for (int i = 0; i < count; ++i) {
            const double before = engine.time().fixedTime;
            for (int frames = 0; frames < 100 && engine.time().fixedTime == before; ++frames) engine.frame(kFrame);
        }
    }
    // Frames of kFrame, whether or not a physics step falls in them.
    void frames(int count) {
        for (int i = 0; i < count; ++i) game().engine().frame(kFrame);
    }
    void settle(double seconds = 1.5) { step(stepsIn(seconds)); }
    // Steps until the condition holds; false when it did not within the time.
    bool stepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0, steps = stepsIn(maxSeconds); i < steps; ++i) {
            step();
            if (done()) return true;
        }
        return false;
    }

    std::unique_ptr<testing_support::HeadlessGame> game_;
    platform::GameObject* car = nullptr;
    vehicle::Trelk_CarControllerV3* controller = nullptr;
};

}  // namespace vehicle_test
