// The garage's torque figures and the race cars' torque are one scale, so what the garage
// sells is what the car gets: a fully upgraded car is clearly quicker round the test loop,
// and a full speed upgrade is reached on the straight.
#include <gtest/gtest.h>

#include <string>

#include "lap_run.h"
#include "platform/resources.h"

namespace {

// Checks the garage catalogue against the cars that are driven, first by values and then on the
// road. The first test instantiates each car and compares its controller with its catalogue entry,
// matched by index. The second writes upgrades into the preferences and compares three laps of car
// 0: plain, speed only and fully upgraded. A catalogue that can't be read fails the expectation
// here and comes back as an empty array.
nlohmann::json catalogue() {
    auto data = platform::readJsonFile(std::string(GRIDLINE_ASSETS_DIR) + "/garage/cars.json");
    EXPECT_TRUE(data);
    return data ? (*data)["_cars"] : nlohmann::json::array();
}

TEST(UpgradeScale, EveryRaceCarHasItsCatalogueTorqueTimesTheScale) {
    testing_support::HeadlessGame game({.boot = false});
    auto& engine = game.engine();
    const float scale = vehicle::Trelk_Settings::Instance(engine).garageTorqueScale;
    const auto cars = catalogue();
    // Must hold before the loop, which indexes the catalogue by car number.
    ASSERT_EQ(cars.size(), 17u);
    for (int i = 0; i < 17; ++i) {
        auto path = vehicle::resolveCarTemplate(engine, std::to_string(i));
        ASSERT_TRUE(path);
        // Set 12 m apart along x, because all 17 stay in the same scene.
        auto* car = engine.instantiate(*path, platform::Vec3(12.0f * float(i), 0.5f, 0.0f), platform::identityRotation());
        ASSERT_NE(car, nullptr);
        const auto& c = *car->getComponent<vehicle::Trelk_CarControllerV3>();
        EXPECT_FLOAT_EQ(c.engineTorque, cars[i]["_carEngineTorque"].get<float>() * scale) << "car " << i;
        EXPECT_FLOAT_EQ(c.maxspeed, cars[i]["_carTopSpeed"].get<float>()) << "car " << i;
    }
}

TEST(UpgradeScale, AFullyUpgradedCarLapsClearlyQuickerAndReachesItsUpgradedTopSpeed) {
    const auto car = catalogue()[0];
    // The preferences take the gain over the stock figure, not the new total, hence the
    // subtractions.
    const float speedUp = car["_maxTopSpeed"].get<float>() - car["_carTopSpeed"].get<float>();
    const float torqueUp = car["_maxEngineToque"].get<float>() - car["_carEngineTorque"].get<float>();
    const float gripUp = car["_maxTireGrip"].get<float>() - car["_tireGrip"].get<float>();
    // Returns a setup function for driveALap; it captures the three gains by value because it runs
    // after this call has returned.
    const auto upgrade = [](float speed, float torque, float grip) {
        return [=](platform::Engine& engine) {
            auto& prefs = engine.prefs();
            prefs.setInt("Selected Car", 0);
            prefs.setFloat("Car SpeedI#0", speed);
            prefs.setFloat("Car TorqueI#0", torque);
            prefs.setFloat("Car GripI#0", grip);
        };
    };
    const LapRun plain = driveALap("0", 240.0);
    const LapRun speedOnly = driveALap("0", 240.0, 0.01f, upgrade(speedUp, 0, 0));
    const LapRun full = driveALap("0", 240.0, 0.01f, upgrade(speedUp, torqueUp, gripUp));
    std::printf("car 0 on the test loop: %.1f s at %.0f km/h; speed upgrade %.1f s at %.0f km/h; all upgrades %.1f s\n",
                plain.lapTime, plain.topSpeed, speedOnly.lapTime, speedOnly.topSpeed, full.lapTime);
    ASSERT_EQ(full.laps, 1);
    EXPECT_GT(speedOnly.topSpeed, car["_maxTopSpeed"].get<float>() - 1.0f);
    // At least five per cent quicker: a plain lap of 100 s would need a full one under 95 s.
    EXPECT_LT(full.lapTime, 0.95 * plain.lapTime);
    EXPECT_LT(full.lapTime, speedOnly.lapTime) << "the torque and grip upgrades count too";
}

}  // namespace
