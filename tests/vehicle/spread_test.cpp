// The seventeen race cars in the garage's price order: each quicker than the one before
// from 0 to 100 and to 200 km/h and round the test loop, and each class clearly quicker than
// the one below it, at the 0.01 s and at the 0.02 s physics step. The figures at 0.01 s are
// the table in docs/vehicle.md.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "crossing.h"
#include "headless_game.h"
#include "lap_run.h"
#include "platform/game_object.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace {

struct Acceleration {
    double to100 = 0;   // s
    double to200 = 0;   // s, 0 for a car that tops out below 210 km/h
};

// Full throttle from a standstill on the flat ground, at `step` s a physics step.
Acceleration accelerate(const std::string& car, double step) {
    testing_support::HeadlessGame game({.boot = false});
    auto& engine = game.engine();
    vehicle::Trelk_Settings::Instance(engine).fixedTimeStep = float(step);
    engine.instantiate("Test Tracks\\Flat Ground");
    auto path = vehicle::resolveCarTemplate(engine, car);
    EXPECT_TRUE(path) << car;
    if (!path) return {};
    engine.scene().beginBatch();
    platform::GameObject* object = engine.instantiate(*path, platform::Vec3(0.0f, 0.05f, -950.0f), platform::identityRotation());
    engine.scene().endBatch();
    auto& c = *object->getComponent<vehicle::Trelk_CarControllerV3>();
    for (int i = 0; i < 150; ++i) engine.frame(0.01);
    c.gasInput = 1.0f;
    vehicle_test::Crossing to100(100.0), to200(200.0);
    const bool reaches200 = c.maxspeed >= 210.0f;
    const double start = engine.time().time;
    while (engine.time().time - start < 60.0 && !(to100.crossed() && (to200.crossed() || !reaches200))) {
        engine.frame(0.01);
        to100.sample(engine.time().time - start, c.speed);
        to200.sample(engine.time().time - start, c.speed);
    }
    EXPECT_TRUE(to100.crossed()) << "car " << car << " at " << c.speed << " km/h";
    return {to100.at(), reaches200 ? to200.at() : 0.0};
}

struct CarFigures {
    int car;
    char carClass;
    float top;
    Acceleration a;
    double lap;
};

// The garage's classes by car index.
char classOf(int car) { return car < 4 ? 'D' : car < 8 ? 'C' : car < 12 ? 'B' : car < 15 ? 'A' : 'S'; }

class Spread : public ::testing::TestWithParam<double> {};

TEST_P(Spread, PriceOrderHoldsForAccelerationAndLapTimeAndEachClassIsClearlyQuicker) {
    const double step = GetParam();
    std::vector<CarFigures> cars;
    std::printf("%.2f s step\n| # | class | top km/h | 0-100 s | 0-200 s | lap s |\n|---|---|---|---|---|---|\n", step);
    for (int car = 0; car < 17; ++car) {
        const LapRun lap = driveALap(std::to_string(car), 240.0, float(step));
        EXPECT_EQ(lap.laps, 1) << "car " << car;
        cars.push_back({car, classOf(car), lap.topSpeed, accelerate(std::to_string(car), step), lap.lapTime});
        const CarFigures& f = cars.back();
        char to200[16] = "-";
        if (f.a.to200 > 0) std::snprintf(to200, sizeof to200, "%.2f", f.a.to200);
        std::printf("| %d | %c | %.0f | %.2f | %s | %.1f |\n", car, f.carClass, f.top, f.a.to100, to200, f.lap);
    }
    // And every car still reaches its catalogue top speed on the loop's long straight.
    const auto catalogue = platform::readJsonFile(std::string(GRIDLINE_ASSETS_DIR) + "/garage/cars.json");
    ASSERT_TRUE(catalogue);
    for (const CarFigures& f : cars)
        EXPECT_GE(f.top, (*catalogue)["_cars"][f.car]["_carTopSpeed"].get<float>() - 1.0f) << "car " << f.car;
    for (std::size_t i = 1; i < cars.size(); ++i) {
        const CarFigures &slower = cars[i - 1], &quicker = cars[i];
        // Within a class a little quicker, from one class to the next a few per cent.
        const double margin = slower.carClass == quicker.carClass ? 0.995 : 0.97;
        EXPECT_LT(quicker.a.to100, slower.a.to100 * margin) << "0-100, car " << quicker.car << " against " << slower.car;
        EXPECT_LT(quicker.lap, slower.lap * margin) << "lap, car " << quicker.car << " against " << slower.car;
        if (quicker.a.to200 > 0 && slower.a.to200 > 0)
            EXPECT_LT(quicker.a.to200, slower.a.to200 * margin) << "0-200, car " << quicker.car << " against " << slower.car;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, Spread, ::testing::Values(0.01, 0.02),
                         [](const auto& info) { return info.param > 0.015 ? std::string("At20ms") : std::string("At10ms"); });

}  // namespace
