/*
 * Turns suspension compression and its rate into a push that equals the sprung weight at the
 * target position.
 */
#include "platform/physics/suspension.h"

#include <algorithm>

namespace platform::physics {

float suspensionForce(const SuspensionSpring& s, float travel, float compression,
                      float compressionRate, float sprungMass, float gravity) {
    const float restCompression = std::clamp(s.targetPosition, 0.0f, 1.0f) * travel;
    const float preload = sprungMass * gravity;
    const float force = preload + s.spring * (compression - restCompression) + s.damper * compressionRate;
    // Fast extension can make the sum negative; it becomes zero.
    return std::max(force, 0.0f);
}

}  // namespace platform::physics
