#pragma once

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

}  // namespace platform::physics
