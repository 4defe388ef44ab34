#include "platform/physics/friction_curve.h"

#include <algorithm>
#include <cmath>

namespace platform::physics {

namespace {

constexpr float kMinSlip = 1e-4f;

// The rise is u*(2-u): zero at no slip, flat at the extremum. The fall is a smoothstep,
// flat at both ends, so the curve is smooth everywhere.
float magnitude(const WheelFrictionCurve& c, float slip) {
    const float extremumSlip = std::max(c.extremumSlip, kMinSlip);
    const float asymptoteSlip = std::max(c.asymptoteSlip, extremumSlip);
    if (slip < extremumSlip) {
        const float u = slip / extremumSlip;
        return c.extremumValue * u * (2.0f - u);
    }
    if (slip < asymptoteSlip) {
        const float u = (slip - extremumSlip) / (asymptoteSlip - extremumSlip);
        return c.extremumValue + (c.asymptoteValue - c.extremumValue) * u * u * (3.0f - 2.0f * u);
    }
    return c.asymptoteValue;
}

}  // namespace

float WheelFrictionCurve::evaluate(float slip) const {
    const float value = magnitude(*this, std::fabs(slip)) * stiffness;
    return slip < 0.0f ? -value : value;
}

float WheelFrictionCurve::peak() const {
    return std::max(extremumValue, asymptoteValue) * stiffness;
}

float WheelFrictionCurve::initialSlope() const {
    return 2.0f * extremumValue / std::max(extremumSlip, kMinSlip) * stiffness;
}

}  // namespace platform::physics
