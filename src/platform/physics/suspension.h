#pragma once

namespace platform::physics {

// Spring and damper along the suspension. The spring is preloaded so that, with the
// sprung mass resting on it, the wheel sits at targetPosition of its travel
// (0 fully extended, 1 fully compressed).
struct SuspensionSpring {
    float spring = 35000.0f;            // N/m
    float damper = 4500.0f;             // N*s/m
    float targetPosition = 0.5f;        // 0..1
};

// Force pushing body and ground apart (never pulling): compression in metres from full
// extension, its rate in m/s (positive while compressing).
float suspensionForce(const SuspensionSpring& suspension, float travel, float compression,
                      float compressionRate, float sprungMass, float gravity);

}  // namespace platform::physics
