#pragma once
// The small helpers the car steps are written with: lerp with the fraction limited to 0..1,
// and a move towards a target by at most a step.
#include <algorithm>
#include <cmath>

namespace vehicle {

inline float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
inline float lerp01(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace vehicle
