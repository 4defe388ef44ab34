/*
 * Derives a friction curve's largest value and its slope at zero slip, 2 * value / slip at the
 * extremum, both times stiffness.
 */
#include "platform/physics/friction_curve.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

namespace {

constexpr float kMinSlip = 1e-4f;

}  // namespace

float WheelFrictionCurve::peak() const {
    return std::max(extremumValue, asymptoteValue) * stiffness;
}

float WheelFrictionCurve::initialSlope() const {
    return 2.0f * extremumValue / std::max(extremumSlip, kMinSlip) * stiffness;
}

}  // namespace platform::physics
