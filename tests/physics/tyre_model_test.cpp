#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/tyre_model.h"

namespace platform::physics {
namespace {

constexpr float kDt = 0.01f;
constexpr float kLoad = 3000.0f;

TyreParams tyre() {
    TyreParams p;
    p.radius = 0.33f;
    p.inertia = 0.5f * 20.0f * p.radius * p.radius;
    p.sprungMass = 300.0f;
    return p;
}

TyreInput rolling(float forward, float sideways = 0.0f, float load = kLoad) {
    TyreInput in;
    in.forwardVelocity = forward;
    in.sidewaysVelocity = sideways;
    in.load = load;
    in.dt = kDt;
    return in;
}

TEST(TyreModel, HardBrakeLocksTheWheelWithoutOscillating) {
    const TyreParams p = tyre();
    TyreInput in = rolling(20.0f);
    in.brakeTorque = 5000.0f;  // far more than the tyre can put back
    TyreState state{20.0f / p.radius, {}};
    float previous = state.spin;
    for (int i = 0; i < 200; ++i) {
        const TyreOutput out = stepTyre(p, in, state);
        EXPECT_GE(state.spin, 0.0f);
        EXPECT_LE(state.spin, previous);
        previous = state.spin;
        if (i > 0) {
            EXPECT_EQ(state.spin, 0.0f);
            EXPECT_FLOAT_EQ(out.forwardSlip, -1.0f);
            // Sliding past the asymptote slip: the asymptote value times the load, backwards.
            EXPECT_NEAR(out.force.x, -p.forward.asymptoteValue * kLoad, 1.0f);
        }
    }
}

TEST(TyreModel, BrakeWeakerThanTheTyreSlowsButDoesNotLock) {
    const TyreParams p = tyre();
    TyreInput in = rolling(20.0f);
    in.brakeTorque = 300.0f;  // the tyre's grip times the radius is about 1000 N*m
    TyreState state{20.0f / p.radius, {}};
    TyreOutput out;
    for (int i = 0; i < 100; ++i) out = stepTyre(p, in, state);
    EXPECT_GT(state.spin, 0.9f * 20.0f / p.radius);
    EXPECT_LT(out.forwardSlip, 0.0f);
    // Steady: the tyre passes the brake and bearing torque on to the road.
    EXPECT_NEAR(-out.force.x * p.radius, in.brakeTorque + p.dampingRate * state.spin, 1.0f);
}

TEST(TyreModel, FreeWheelRollsWithTheGround) {
    const TyreParams p = tyre();
    for (float speed : {0.5f, 5.0f, 40.0f, -10.0f}) {
        SCOPED_TRACE(speed);
        TyreState state;
        TyreOutput out;
        for (int i = 0; i < 300; ++i) out = stepTyre(p, rolling(speed), state);
        EXPECT_NEAR(state.spin * p.radius, speed, 0.01f * std::abs(speed) + 0.01f);
        EXPECT_NEAR(out.force.x * p.radius, -p.dampingRate * state.spin, 0.5f);
    }
}

TEST(TyreModel, SignsOfSlipAndForce) {
    const TyreParams p = tyre();
    struct Case {
        const char* what;
        float spinTimesRadius, forward, sideways;
        int slipSign, forceSign;    // forward
        int sideSlipSign, sideForceSign;
    };
    for (const Case c : {Case{"wheelspin", 15.0f, 10.0f, 0.0f, 1, 1, 0, 0},
                         Case{"braking", 8.0f, 10.0f, 0.0f, -1, -1, 0, 0},
                         Case{"reversing wheelspin", -15.0f, -10.0f, 0.0f, -1, -1, 0, 0},
                         Case{"sliding right", 10.0f, 10.0f, 1.0f, 0, 0, 1, -1},
                         Case{"sliding left", 10.0f, 10.0f, -1.0f, 0, 0, -1, 1}}) {
        SCOPED_TRACE(c.what);
        TyreState state{c.spinTimesRadius / p.radius, {}};
        TyreInput in = rolling(c.forward, c.sideways);
        in.dt = 1e-4f;  // one short step: the spin barely moves
        const TyreOutput out = stepTyre(p, in, state);
        // Bearing drag alone makes a small force; a sign counts from 1 % of the load.
        const auto sign = [](float v, float small) { return std::abs(v) < small ? 0 : (v > 0.0f ? 1 : -1); };
        EXPECT_EQ(sign(out.forwardSlip, 1e-3f), c.slipSign);
        EXPECT_EQ(sign(out.force.x, 0.01f * kLoad), c.forceSign);
        EXPECT_EQ(sign(out.sidewaysSlip, 1e-3f), c.sideSlipSign);
        EXPECT_EQ(sign(out.force.y, 0.01f * kLoad), c.sideForceSign);
    }
}

TEST(TyreModel, ForceStaysInsideTheFrictionEllipse) {
    TyreParams p = tyre();
    p.sideways.stiffness = 1.3f;
    const float peakX = p.forward.peak(), peakY = p.sideways.peak();
    float worst = 0.0f;
    for (float forward : {0.0f, 0.4f, 2.0f, 8.0f, 30.0f})
        for (float sideways : {-6.0f, -0.5f, 0.0f, 0.3f, 4.0f})
            for (float motor : {-3000.0f, 0.0f, 800.0f, 3000.0f})
                for (float brake : {0.0f, 400.0f, 5000.0f}) {
                    TyreState state{forward / p.radius, {}};
                    TyreInput in = rolling(forward, sideways);
                    in.motorTorque = motor;
                    in.brakeTorque = brake;
                    for (int i = 0; i < 20; ++i) {
                        const TyreOutput out = stepTyre(p, in, state);
                        const float x = out.force.x / (peakX * kLoad), y = out.force.y / (peakY * kLoad);
                        worst = std::max(worst, x * x + y * y);
                    }
                }
    EXPECT_LE(worst, 1.0f + 1e-4f);
    EXPECT_GT(worst, 0.95f);  // and the grid does reach the limit
}

TEST(TyreModel, InTheAirOnlyTheTorquesTurnTheWheel) {
    const TyreParams p = tyre();
    TyreInput in = rolling(0.0f, 0.0f, 0.0f);
    in.motorTorque = 100.0f;
    TyreState state;
    const TyreOutput out = stepTyre(p, in, state);
    EXPECT_EQ(out.force, glm::vec2(0.0f));
    EXPECT_NEAR(state.spin, 100.0f * kDt / (p.inertia + p.dampingRate * kDt), 1e-4f);

    // A brake stops a spinning wheel at zero, it never turns it backwards.
    in.motorTorque = 0.0f;
    in.brakeTorque = 1e5f;
    state.spin = 50.0f;
    stepTyre(p, in, state);
    EXPECT_EQ(state.spin, 0.0f);
}

// Situations of a wheel for the balance checks below.
struct BalanceCase {
    const char* what;
    float forward, sideways, load, motor, brake, slipRatio, dt;
};
const BalanceCase kBalanceCases[] = {
        {"cruising", 30.0f, 0.1f, kLoad, 300.0f, 0.0f, 0.01f, 0.01f},
        {"full throttle in top gear", 60.0f, 0.0f, kLoad, 900.0f, 0.0f, 0.02f, 0.01f},
        {"wheelspin out of a bend", 15.0f, 1.5f, kLoad, 2500.0f, 0.0f, 0.3f, 0.01f},
        {"braking near the slip peak", 25.0f, 0.0f, kLoad, 0.0f, 1100.0f, -0.05f, 0.01f},
        {"a brake weaker than the tyre", 20.0f, 0.3f, kLoad, 0.0f, 300.0f, 0.0f, 0.02f},
        {"reversing", -6.0f, 0.0f, kLoad, -700.0f, 0.0f, 0.05f, 0.01f},
        {"sliding sideways", 12.0f, 6.0f, kLoad, 200.0f, 0.0f, 0.0f, 0.01f},
        {"launch on the patch spring", 0.5f, 0.0f, kLoad, 1500.0f, 0.0f, 0.2f, 0.01f},
        {"launch between spring and curves", 2.0f, 0.0f, kLoad, 2000.0f, 0.0f, 0.1f, 0.02f},
        {"lightly loaded over a crest", 40.0f, 0.0f, 400.0f, 600.0f, 0.0f, 0.0f, 0.01f},
        {"coarse step at speed", 50.0f, 0.5f, kLoad, 800.0f, 0.0f, 0.02f, 0.02f},
        {"in the air", 30.0f, 0.0f, 0.0f, 400.0f, 0.0f, 0.0f, 0.01f},
};

TyreInput inputOf(const BalanceCase& c) {
    TyreInput in = rolling(c.forward, c.sideways, c.load);
    in.motorTorque = c.motor;
    in.brakeTorque = c.brake;
    in.dt = c.dt;
    return in;
}

// I (w - w0) / dt = motor - damping w - radius Fx - brake sign(w), or the brake holds it at zero.
void expectBalanced(const TyreParams& p, const BalanceCase& c, float spin0, float w, const TyreOutput& out) {
    const float others = c.motor - p.dampingRate * w - p.radius * out.force.x;
    const float inertiaTorque = p.inertia * (w - spin0) / c.dt;
    const float scale = std::abs(c.motor) + c.brake + p.radius * p.forward.peak() * c.load + p.inertia * std::abs(spin0) / c.dt;
    if (w == 0.0f) {
        EXPECT_LE(std::abs(others - inertiaTorque), c.brake * (1.0f + 1e-5f)) << "held";
    } else {
        const float brake = w > 0.0f ? c.brake : -c.brake;
        EXPECT_NEAR(inertiaTorque, others - brake, 2e-5f * scale) << "spin " << w;
    }
}

// Whatever the wheel is doing, the new spin balances the wheel's torques over the step. The
// force checked is the one the step hands back, so a solver that stops early, finds a root of
// the wrong branch, or hands back the force of another spin shows here.
TEST(TyreModel, EverySpinBalancesTheWheelsTorquesOverTheStep) {
    const TyreParams p = tyre();
    for (const BalanceCase& c : kBalanceCases) {
        SCOPED_TRACE(c.what);
        const TyreInput in = inputOf(c);
        TyreState state{c.forward * (1.0f + c.slipRatio) / p.radius, {}};
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i);
            const float spin0 = state.spin;
            const TyreOutput out = stepTyre(p, in, state);
            expectBalanced(p, c, spin0, state.spin, out);
        }
    }
}

// What the solve carries from one step to the next only says where to look first: a wheel
// whose carry is stale or spoilt (put back on the road, its spin set by hand, a step that
// went wrong) still ends the step balanced.
TEST(TyreModel, ASpoiltCarryFromTheStepBeforeStillGivesABalancedSpin) {
    struct Carry {
        const char* what;
        float spinChange, balanceSlope;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const Carry carries[] = {
        {"a change far too large", 5000.0f, 0.0f},
        {"a change the wrong way", -300.0f, 0.0f},
        {"no number for the change", nan, 0.0f},
        {"a slope far too steep", 0.0f, 1e30f},
        {"a slope far too flat", 0.0f, 1e-30f},
        {"a falling slope", 0.0f, -500.0f},
        {"an endless slope", 0.0f, inf},
        {"no number for the slope", 0.0f, nan},
    };
    const TyreParams p = tyre();
    for (const BalanceCase& c : kBalanceCases) {
        for (const Carry& carry : carries) {
            SCOPED_TRACE(std::string(c.what) + ", " + carry.what);
            TyreState state{c.forward * (1.0f + c.slipRatio) / p.radius, {}, carry.spinChange, carry.balanceSlope};
            const float spin0 = state.spin;
            const TyreOutput out = stepTyre(p, inputOf(c), state);
            expectBalanced(p, c, spin0, state.spin, out);
        }
    }
}

// Pulling away hard, between the patch spring and the slip curves, the wheel has two balanced
// spins: still gripping, and spinning up past the curve's peak. It spins up, every time.
TEST(TyreModel, AHardLaunchSpinsUpRatherThanHangingOnToTheGrip) {
    TyreParams p;  // a race car's rear wheel
    p.radius = 0.35f;
    p.inertia = 1.225f;
    p.dampingRate = 0.1f;
    p.sprungMass = 335.0f;
    p.forward.stiffness = 2.0f;
    p.sideways.stiffness = 1.3f;
    TyreInput in = rolling(2.76f, 0.0f, 4926.0f);
    in.motorTorque = 2915.0f;
    TyreState state{9.123f, {0.0408f, 0.0f}};
    stepTyre(p, in, state);
    EXPECT_GT(state.spin * p.radius, 1.5f * in.forwardVelocity) << "spin " << state.spin;
}

// With traction control and anti-lock worked out inside the step: a drive or brake beyond the
// tyre's grip holds the wheel at the aid's threshold slip; one within it is left alone and the
// wheel's torques balance with the whole drive or brake.
TEST(TyreModel, AidsHoldTheWheelAtTheirSlipOrLeaveItAlone) {
    struct Case {
        const char* what;
        float forward, motor, brake, dt;
        bool tractionActs, antiLockActs;
    };
    const Case cases[] = {
        {"full throttle beyond the grip", 20.0f, 3000.0f, 0.0f, 0.01f, true, false},
        {"the same at the coarse step", 20.0f, 3000.0f, 0.0f, 0.02f, true, false},
        {"gentle throttle", 20.0f, 300.0f, 0.0f, 0.01f, false, false},
        {"a brake beyond the grip", 25.0f, 0.0f, 4000.0f, 0.01f, false, true},
        {"a gentle brake", 25.0f, 0.0f, 400.0f, 0.01f, false, false},
    };
    const TyreParams p = tyre();
    TyreAssist aids;
    aids.tractionSlip = 0.15f;
    aids.antiLockSlip = 0.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyreInput in = rolling(c.forward);
        in.motorTorque = c.motor;
        in.brakeTorque = c.brake;
        in.dt = c.dt;
        in.assist = aids;
        TyreState state{c.forward / p.radius, {}};
        TyreOutput out;
        for (int i = 0; i < 50; ++i) {
            const float spin0 = state.spin;
            out = stepTyre(p, in, state);
            if (!c.tractionActs && !c.antiLockActs) {
                const float w = state.spin;
                const float others = c.motor - p.dampingRate * w - p.radius * out.force.x - c.brake;
                EXPECT_NEAR(p.inertia * (w - spin0) / c.dt, others, 2e-5f * (c.motor + c.brake + p.inertia * spin0 / c.dt));
            }
        }
        EXPECT_EQ(out.tractionActed, c.tractionActs);
        EXPECT_EQ(out.antiLockActed, c.antiLockActs);
        if (c.tractionActs) EXPECT_NEAR(out.forwardSlip, aids.tractionSlip, 1e-3f);
        if (c.antiLockActs) EXPECT_NEAR(out.forwardSlip, -aids.antiLockSlip, 1e-3f);
    }
}

// Traction control's cut while the wheel turns slower than the ground grows as the spin falls,
// so under a strong drive at the coarse step the balance need not rise with the spin below no
// slip. Whether the wheel starts slower than the road, with it, or spinning up, every step ends
// balanced with the drive the aid leaves at the spin found (or held at the aid's slip, where
// the cut jumps).
TEST(TyreModel, UnderTractionControlEverySpinBalancesTheDriveTheAidLeaves) {
    struct Case {
        const char* what;
        float forward, motor, load, spinRatio, dt;  // spinRatio: the wheel's rim speed over the road speed
    };
    const Case cases[] = {
        {"a strong drive, the wheel with the road", 20.0f, 3000.0f, kLoad, 1.0f, 0.02f},
        {"a strong drive, the wheel dragging", 20.0f, 3000.0f, kLoad, 0.5f, 0.02f},
        {"a strong drive, the wheel locked", 20.0f, 3000.0f, kLoad, 0.0f, 0.02f},
        {"a light car, a drive within the grip", 8.0f, 260.0f, 1000.0f, 0.9f, 0.02f},
        {"a light car, the wheel spinning up", 8.0f, 260.0f, 1000.0f, 1.3f, 0.02f},
        {"the same drives at the fine step", 20.0f, 3000.0f, kLoad, 0.5f, 0.01f},
    };
    const TyreParams p = tyre();
    TyreAssist aids;
    aids.tractionSlip = 0.15f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TyreInput in = rolling(c.forward, 0.0f, c.load);
        in.motorTorque = c.motor;
        in.dt = c.dt;
        in.assist = aids;
        TyreState state{c.spinRatio * c.forward / p.radius, {}};
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const float spin0 = state.spin;
            const TyreOutput out = stepTyre(p, in, state);
            const float slip = out.forwardSlip;
            if (std::abs(slip - aids.tractionSlip) < 1e-3f) continue;  // held at the jump
            const float cut = slip > aids.tractionSlip ? 1.0f : std::clamp(-slip, 0.0f, 1.0f);
            const float w = state.spin;
            const float others = c.motor * (1.0f - cut) - p.dampingRate * w - p.radius * out.force.x;
            EXPECT_NEAR(p.inertia * (w - spin0) / c.dt, others,
                        2e-5f * (c.motor + p.radius * p.forward.peak() * c.load + p.inertia * std::abs(spin0) / c.dt))
                << "spin " << w << ", slip " << slip;
        }
    }
}

}  // namespace
}  // namespace platform::physics
