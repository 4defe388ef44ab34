#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace platform::physics {

// Splits a body's mass over its wheels so that the shares balance about the centre of
// mass: wheel positions are in the ground plane, relative to the centre of mass. Among the
// balanced splits the most even one is taken; a wheel never carries a negative share.
std::vector<float> distributeSprungMass(float mass, std::span<const glm::vec2> wheelPositions);

}  // namespace platform::physics
