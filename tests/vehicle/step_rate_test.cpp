// Every race car drives alike at the 0.01 s and the 0.02 s physics step: launch to 100 and to
// 200 km/h, braking from 100 with anti-lock, a steady turn and a lap of the test loop give
// the same figures at both, to within one per cent (the garage's price order rests on
// differences of a few per cent).
#include "car_fixture.h"
#include "crossing.h"

#include <cstdio>
#include <string>

#include "lap_run.h"
#include "platform/physics_scene/rigidbody.h"
#include "vehicle/test_driving/drive_session.h"

namespace {

using namespace vehicle_test;

struct Figures {
    double zeroTo100 = 0;       // s
    double zeroTo200 = 0;       // s, 0 for a car that tops out below 210 km/h
    double stoppingFrom100 = 0; // m, full brake with anti-lock, scaled to exactly 100 km/h
    double yawRate = 0;         // degrees per second, steady turn at 60 km/h
    double lap = 0;             // s, the test loop under the scripted driver
};

class StepRate : public CarTest {
protected:
    vehicle::Trelk_CarControllerV3& placeCar(const std::string& car, double physicsStep) {
        game_.reset();
        settings().fixedTimeStep = float(physicsStep);
        auto path = vehicle::resolveCarTemplate(game().engine(), car);
        EXPECT_TRUE(path) << car;
        auto& c = place({.car = *path});
        settle();
        return c;
    }
    double now() { return game().engine().time().time; }
    platform::Vec3 position() { return car->transform().position(); }

    void launch(const std::string& carName, double physicsStep, Figures& f) {
        auto& c = placeCar(carName, physicsStep);
        c.gasInput = 1.0f;
        const double start = now();
        Crossing to100(100.0), to200(200.0);
        const bool reaches200 = c.maxspeed >= 210.0f;
        while (now() - start < 40.0 && !(to100.crossed() && (to200.crossed() || !reaches200))) {
            step();
            to100.sample(now() - start, c.speed);
            to200.sample(now() - start, c.speed);
        }
        EXPECT_TRUE(to100.crossed()) << "car " << carName << " at " << c.speed;
        f.zeroTo100 = to100.at();
        f.zeroTo200 = reaches200 ? to200.at() : 0.0;
    }

    void brake(const std::string& carName, double physicsStep, Figures& f) {
        auto& c = placeCar(carName, physicsStep);
        c.gasInput = 1.0f;
        EXPECT_TRUE(stepUntil([&] { return c.speed >= 100.0f; }, 30.0)) << "car " << carName;
        const double from = c.speed;
        c.gasInput = 0.0f;
        c.brakeInput = 1.0f;
        const platform::Vec3 at = position();
        EXPECT_TRUE(stepUntil([&] { return c.speed < 0.5f; }, 20.0)) << "car " << carName;
        // The brake goes on a little above 100 km/h, by as much as one step's gain.
        f.stoppingFrom100 = glm::length(position() - at) * (100.0 / from) * (100.0 / from);
    }

    // A steady turn: hold 60 km/h with the throttle and a quarter of the steering.
    void turn(const std::string& carName, double physicsStep, Figures& f) {
        auto& c = placeCar(carName, physicsStep);
        c.steerInput = 0.25f;
        double headingAt = 0, heading = 0;
        float lastYaw = platform::eulerFromQuat(car->transform().rotation()).y;
        for (int i = 0; i < stepsIn(14.0); ++i) {
            c.gasInput = c.speed < 60.0f ? 0.6f : 0.0f;
            step();
            const float yaw = platform::eulerFromQuat(car->transform().rotation()).y;
            float change = yaw - lastYaw;
            if (change > 180.0f) change -= 360.0f;
            if (change < -180.0f) change += 360.0f;
            lastYaw = yaw;
            if (i == stepsIn(9.0)) headingAt = heading;
            heading += change;
        }
        f.yawRate = (heading - headingAt) / 5.0;
    }

    Figures measure(const std::string& carName, double physicsStep) {
        Figures f;
        launch(carName, physicsStep, f);
        brake(carName, physicsStep, f);
        turn(carName, physicsStep, f);
        const LapRun lap = driveALap(carName, 240.0, float(physicsStep));
        EXPECT_EQ(lap.laps, 1) << "car " << carName << " at " << physicsStep << " s";
        f.lap = lap.lapTime;
        return f;
    }
};

// Traction control at launch, anti-lock under a full brake, the tyres in a steady turn and
// all of it round a lap, for every drive layout in the garage.
TEST_F(StepRate, EveryCarLaunchesBrakesTurnsAndLapsAlikeAtBothSteps) {
    constexpr double kSame = 0.01;
    for (int carIndex = 0; carIndex < 17; ++carIndex) {
        const std::string carName = std::to_string(carIndex);
        const Figures fine = measure(carName, 0.01);
        const Figures coarse = measure(carName, 0.02);
        std::printf("car %2d: 0-100 %.3f / %.3f s, 0-200 %.3f / %.3f s, stop %.2f / %.2f m, yaw %.2f / %.2f deg/s, "
                    "lap %.2f / %.2f s (0.01 / 0.02 s step)\n",
                    carIndex, fine.zeroTo100, coarse.zeroTo100, fine.zeroTo200, coarse.zeroTo200, fine.stoppingFrom100,
                    coarse.stoppingFrom100, fine.yawRate, coarse.yawRate, fine.lap, coarse.lap);
        EXPECT_NEAR(coarse.zeroTo100 / fine.zeroTo100, 1.0, kSame) << "0-100, car " << carName;
        if (fine.zeroTo200 > 0) EXPECT_NEAR(coarse.zeroTo200 / fine.zeroTo200, 1.0, kSame) << "0-200, car " << carName;
        EXPECT_NEAR(coarse.stoppingFrom100 / fine.stoppingFrom100, 1.0, kSame) << "stopping, car " << carName;
        EXPECT_NEAR(coarse.yawRate / fine.yawRate, 1.0, kSame) << "turn, car " << carName;
        EXPECT_NEAR(coarse.lap / fine.lap, 1.0, kSame) << "lap, car " << carName;
        // Anti-lock keeps the wheels turning: well short of a locked slide (v^2 / 2 mu g at
        // the tyres' sliding grip of 0.5, 78.7 m).
        EXPECT_LT(fine.stoppingFrom100, 55.0) << "car " << carName;
        EXPECT_LT(coarse.stoppingFrom100, 55.0) << "car " << carName;
    }
}

}  // namespace
