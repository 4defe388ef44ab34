/*
 * Checks the wheel friction curve, which turns slip into a friction value, against hand-set knots
 * and its own peak() and initialSlope(). The curve runs from zero through two knots and stays flat
 * beyond the second, mirrored for negative slip.
 */
#include <gtest/gtest.h>

#include "platform/physics/friction_curve.h"

namespace platform::physics {
namespace {

TEST(WheelFrictionCurve, PassesThroughItsKnotsAndStaysOnTheAsymptote) {
    const WheelFrictionCurve curve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    struct Case {
        float slip, value;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.2f, 0.75f}, Case{0.4f, 1.0f}, Case{0.6f, 0.75f}, Case{0.8f, 0.5f},
                         Case{3.0f, 0.5f}, Case{-0.4f, -1.0f}, Case{-0.8f, -0.5f}, Case{-50.0f, -0.5f}}) {
        SCOPED_TRACE(c.slip);
        EXPECT_NEAR(curve.evaluate(c.slip), c.value, 1e-5f);
    }
}

TEST(WheelFrictionCurve, StiffnessScalesEverything) {
    WheelFrictionCurve curve = WheelFrictionCurve::defaultSideways();
    const float before = curve.evaluate(0.1f), slope = curve.initialSlope(), peak = curve.peak();
    // The factors below hold only if the default curve starts with a stiffness of 1.
    curve.stiffness = 2.5f;
    EXPECT_FLOAT_EQ(curve.evaluate(0.1f), 2.5f * before);
    EXPECT_FLOAT_EQ(curve.initialSlope(), 2.5f * slope);
    EXPECT_FLOAT_EQ(curve.peak(), 2.5f * peak);
}

TEST(WheelFrictionCurve, IsContinuousAndNeverAbovePeak) {
    // Curves with a rising and with a falling tail.
    for (const WheelFrictionCurve curve : {WheelFrictionCurve{0.4f, 1.0f, 0.8f, 0.5f, 1.0f},
                                           WheelFrictionCurve{0.2f, 0.8f, 0.5f, 1.1f, 1.0f}}) {
        float previous = curve.evaluate(0.0f);
        // At 0.001 per sample, a change under 0.02 allows slopes up to 20. The second curve climbs
        // from 0.8 to 1.1, so peak() has to cover the tail too.
        for (float s = 0.001f; s < 2.0f; s += 0.001f) {
            const float v = curve.evaluate(s);
            EXPECT_LT(std::abs(v - previous), 0.02f) << "jump at slip " << s;
            EXPECT_LE(v, curve.peak() + 1e-6f);
            previous = v;
        }
    }
}

TEST(WheelFrictionCurve, InitialSlopeMatchesTheCurve) {
    const WheelFrictionCurve curve = WheelFrictionCurve::defaultForward();
    // The chord over the first 0.001 of slip stands in for the slope at zero, and the 1% leaves
    // room for the curve bending within it.
    const float h = 1e-3f;
    EXPECT_NEAR(curve.evaluate(h) / h, curve.initialSlope(), 0.01f * curve.initialSlope());
}

}  // namespace
}  // namespace platform::physics
