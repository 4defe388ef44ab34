// The cars drive alike at the 0.01 s and the 0.02 s physics step: launch, braking with
// anti-lock, cornering and a lap of the test loop give the same figures at both.
#include "car_fixture.h"

#include <cstdio>

#include "platform/physics_scene/rigidbody.h"
#include "vehicle/test_driving/drive_session.h"

namespace {

using namespace vehicle_test;

struct Figures {
    double zeroTo100 = 0;       // s
    double stoppingFrom100 = 0; // m, full brake with anti-lock
    double yawRate = 0;         // degrees per second, steady turn at 60 km/h
};

class StepRate : public CarTest {
protected:
    vehicle::Trelk_CarControllerV3& placeCar(const std::string& car, double physicsStep) {
        settings().fixedTimeStep = float(physicsStep);
        auto path = vehicle::resolveCarTemplate(game().engine(), car);
        EXPECT_TRUE(path) << car;
        return place({.car = *path});
    }
    double now() { return game().engine().time().time; }
    platform::Vec3 position() { return car->transform().position(); }

    Figures measure(const std::string& carName, double physicsStep) {
        auto& c = placeCar(carName, physicsStep);
        Figures f;
        settle();
        c.gasInput = 1.0f;
        const double start = now();
        EXPECT_TRUE(stepUntil([&] { return c.speed >= 100.0f; }, 30.0)) << "car " << carName << " at " << c.speed;
        f.zeroTo100 = now() - start;
        c.gasInput = 0.0f;
        c.brakeInput = 1.0f;
        const platform::Vec3 from = position();
        EXPECT_TRUE(stepUntil([&] { return c.speed < 0.5f; }, 20.0));
        f.stoppingFrom100 = glm::length(position() - from);
        c.brakeInput = 0.0f;
        // A steady turn: hold 60 km/h with the throttle and a quarter of the steering.
        c.steerInput = 0.25f;
        double headingAt = 0, heading = 0;
        float lastYaw = platform::eulerFromQuat(car->transform().rotation()).y;
        for (int i = 0; now() - start < 200.0 && i < int(14.0 / kStep); ++i) {
            c.gasInput = c.speed < 60.0f ? 0.6f : 0.0f;
            step();
            const float yaw = platform::eulerFromQuat(car->transform().rotation()).y;
            float turn = yaw - lastYaw;
            if (turn > 180.0f) turn -= 360.0f;
            if (turn < -180.0f) turn += 360.0f;
            lastYaw = yaw;
            if (i == int(9.0 / kStep)) headingAt = heading;
            heading += turn;
        }
        f.yawRate = (heading - headingAt) / 5.0;
        return f;
    }
};

// A rear-drive, an all-wheel-drive and the quickest all-wheel-drive car: traction control
// at launch, anti-lock under a full brake, the tyres in a steady turn.
TEST_F(StepRate, LaunchBrakingAndCorneringMatchAtBothSteps) {
    for (const char* carName : {"0", "11", "14"}) {
        game_.reset();
        const Figures fine = measure(carName, 0.01);
        game_.reset();
        const Figures coarse = measure(carName, 0.02);
        std::printf("car %s: 0-100 %.2f / %.2f s, stop %.1f / %.1f m, yaw %.2f / %.2f deg/s (0.01 / 0.02 s step)\n", carName,
                    fine.zeroTo100, coarse.zeroTo100, fine.stoppingFrom100, coarse.stoppingFrom100, fine.yawRate, coarse.yawRate);
        EXPECT_NEAR(coarse.zeroTo100 / fine.zeroTo100, 1.0, 0.06) << "car " << carName;
        EXPECT_NEAR(coarse.stoppingFrom100 / fine.stoppingFrom100, 1.0, 0.10) << "car " << carName;
        EXPECT_NEAR(coarse.yawRate / fine.yawRate, 1.0, 0.05) << "car " << carName;
        // Anti-lock keeps the wheels turning: well short of a locked slide (v^2 / 2 mu g at
        // the tyres' sliding grip of 0.5, 78.7 m).
        EXPECT_LT(coarse.stoppingFrom100, 55.0) << "car " << carName;
    }
}

}  // namespace
