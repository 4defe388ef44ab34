#pragma once

#include <algorithm>
#include <cmath>

namespace platform::physics {

// Tyre grip against slip: rises smoothly from zero to the extremum, falls smoothly to the
// asymptote and stays there. Values are force per unit of normal load; stiffness scales
// the whole curve (the grip of the tyre, the surface, an upgrade).
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    // Force per unit load at a slip, same sign as the slip, stiffness included.
    float evaluate(float slip) const;
    // The largest value the curve reaches, stiffness included.
    float peak() const;
    // Slope at zero slip, stiffness included.
    float initialSlope() const;

    static WheelFrictionCurve defaultForward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
    static WheelFrictionCurve defaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

// Inline: the tyre reads its curves several times for every wheel of every step.
inline float WheelFrictionCurve::peak() const { return std::max(extremumValue, asymptoteValue) * stiffness; }

inline float WheelFrictionCurve::initialSlope() const {
    constexpr float kMinSlip = 1e-4f;
    return 2.0f * extremumValue / std::max(extremumSlip, kMinSlip) * stiffness;
}

inline float WheelFrictionCurve::evaluate(float slip) const {
    constexpr float kMinSlip = 1e-4f;
    const float s = std::fabs(slip);
    const float extremum = std::max(extremumSlip, kMinSlip);
    const float asymptote = std::max(asymptoteSlip, extremum);
    // The rise is u*(2-u): zero at no slip, flat at the extremum. The fall is a smoothstep,
    // flat at both ends, so the curve is smooth everywhere.
    float magnitude = asymptoteValue;
    if (s < extremum) {
        const float u = s / extremum;
        magnitude = extremumValue * u * (2.0f - u);
    } else if (s < asymptote) {
        const float u = (s - extremum) / (asymptote - extremum);
        magnitude = extremumValue + (asymptoteValue - extremumValue) * u * u * (3.0f - 2.0f * u);
    }
    const float value = magnitude * stiffness;
    return slip < 0.0f ? -value : value;
}

}  // namespace platform::physics
