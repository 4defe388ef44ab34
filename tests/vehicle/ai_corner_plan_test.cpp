// The computer driver's own corner speeds and brake points: it slows for a bend from as far
// out as its car needs, goes through it as fast as its car's grip allows, and turns round
// when the way on lies behind it.
#include <cmath>

#include "ai_driver_fixture.h"
#include "vehicle/ai_corner_plan.h"

namespace vehicle_test {
namespace {

using platform::Vec3;

class CornerPlanTest : public AiDriverTest {
protected:
    // A brake zone whose box ends `to` m ahead of the car, for a bend of `radius` m.
    vehicle::Trelk_AIBrakeZone& addZone(float to, float radius, float length = 40.0f) {
        auto& zone = game().engine().scene().createObject("Brake Zone " + std::to_string(zones_++));
        zone.transform().setPosition(kCarAt + Vec3(0, 0, to - 0.5f * length));
        auto box = std::make_unique<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = Vec3(20, 8, length);
        zone.attach(std::move(box));
        auto& brakeZone = zone.addComponent<vehicle::Trelk_AIBrakeZone>();
        brakeZone.targetSpeed = 50.0f;
        brakeZone.radius = radius;
        return brakeZone;
    }
    // The driver's limit with the car at `speed` km/h, taken where it stands.
    float limitAt(float speed) {
        controller->speed = speed;
        driver->navigation();
        return driver->plannedSpeedLimit;
    }

private:
    int zones_ = 0;
};

TEST_F(CornerPlanTest, TheDriverBrakesForABendFromAsFarOutAsItsCarNeeds) {
    addSurface(400.0f);
    addRoute({Vec3(0, 0, 100), Vec3(0, 0, 200), Vec3(0, 0, 300), Vec3(0, 0, 400)});
    addZone(150.0f, 40.0f);
    auto& d = placeDriven();
    settle(0.5);
    // Held on the grid by the handbrake, the car is still planned with its tyres' own grip.
    EXPECT_FLOAT_EQ(d.handling.lateralGrip, 1.0f);
    const float corner = vehicle::CornerPlan::cornerSpeedKmh(40.0f, d.handling, d.margins);
    ASSERT_GT(corner, 40.0f);
    ASSERT_LT(corner, 120.0f);

    // Slow, the bend is beyond the distance the car needs: no limit yet, full throttle.
    EXPECT_TRUE(std::isinf(limitAt(60.0f)));
    // At 200 km/h it must already slow down: the limit is what it can still shed over the
    // 150 m (less its reaction), and below its speed, so it brakes fully with no throttle.
    const float limit = limitAt(200.0f);
    const float a = d.handling.brakeDeceleration * d.margins.braking;
    const float room = 150.0f - 200.0f / 3.6f * d.margins.reactionSeconds;
    const float expected = std::sqrt(std::pow(corner / 3.6f, 2.0f) + 2.0f * a * room) * 3.6f;
    EXPECT_NEAR(limit, expected, 0.01f * expected);  // where the car settled, within a metre or two
    EXPECT_LT(limit, 200.0f);
    d.torqueCommands();
    EXPECT_FLOAT_EQ(controller->brakeInput, 1.0f);
    EXPECT_FLOAT_EQ(controller->gasInput, 0.0f);

    // Just over the limit the brake only begins to bite.
    limitAt(limit * 1.01f);
    EXPECT_GT(d.brakeInput, 0.0f);
    EXPECT_LT(d.brakeInput, 0.5f);
}

TEST_F(CornerPlanTest, ABendBehindTheCarNoLongerHoldsItBack) {
    addSurface(400.0f);
    addRoute({Vec3(0, 0, 100), Vec3(0, 0, 200), Vec3(0, 0, 300)});
    addZone(-5.0f, 30.0f);
    placeDriven();
    settle(0.5);
    EXPECT_TRUE(std::isinf(limitAt(200.0f)));
}

TEST_F(CornerPlanTest, MoreGripIsDrivenFasterThroughTheSameBend) {
    addSurface(400.0f);
    addRoute({Vec3(0, 0, 100), Vec3(0, 0, 200), Vec3(0, 0, 300)});
    addZone(150.0f, 50.0f);
    auto& d = placeDriven();
    settle(0.5);
    const float stock = limitAt(200.0f);
    // The same car on stickier tyres all round.
    for (auto* wheel : {controller->FrontLeftWheelCollider, controller->FrontRightWheelCollider, controller->RearLeftWheelCollider,
                        controller->RearRightWheelCollider}) {
        auto curve = wheel->wheelCollider()->sidewaysCurve();
        curve.stiffness *= 1.3f;
        wheel->wheelCollider()->setSidewaysCurve(curve);
    }
    const vehicle::CarHandling grippier = vehicle::handlingOf(*controller);
    EXPECT_GT(grippier.lateralGrip, d.handling.lateralGrip * 1.25f);
    d.handling = grippier;
    EXPECT_GT(limitAt(200.0f), stock);
}

TEST_F(CornerPlanTest, InsideTheZoneTheCarTakesItsOwnSpeedNotTheZonesTarget) {
    addSurface(400.0f);
    addRoute({Vec3(0, 0, 100), Vec3(0, 0, 200), Vec3(0, 0, 300)});
    auto& zone = addZone(20.0f, 60.0f);
    auto& d = placeDriven();
    settle(0.5);
    EXPECT_TRUE(d.inBrakeZone);
    EXPECT_FLOAT_EQ(d.maximumSpeedInBrakeZone, zone.targetSpeed);
    const float own = vehicle::CornerPlan::cornerSpeedKmh(60.0f, d.handling, d.margins);
    EXPECT_FLOAT_EQ(d.ownZoneSpeed, own);
    ASSERT_GT(own, zone.targetSpeed + 10.0f);
    // Between the zone's target and the car's own speed there: no brake.
    controller->speed = 0.5f * (zone.targetSpeed + own);
    d.navigation();
    EXPECT_FLOAT_EQ(d.brakeInput, 0.0f);
    EXPECT_GT(d.gasInput, 0.0f);
}

TEST_F(CornerPlanTest, TurnedRoundTheDriverSteersFullLockTowardsTheWayOn) {
    addSurface(200.0f);
    // The route runs the other way, behind the car and a little to its left.
    addRoute({Vec3(-20, 0, -120), Vec3(-20, 0, -220)});
    auto& d = placeDriven();
    settle(0.5);
    d.startRace();
    step(20);
    d.navigation();
    EXPECT_FLOAT_EQ(d.steerInput, -1.0f);
}

}  // namespace
}  // namespace vehicle_test
