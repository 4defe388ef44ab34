#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.

#include <optional>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

struct SweepHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float fraction = 0.0f;      // of the way from start to end where the sphere stops
    Collider* collider = nullptr;
};

// A sphere moved from start to end; the first solid it meets.
std::optional<SweepHit> sweepSphere(const World::Impl& world, float radius, glm::vec3 start, glm::vec3 end,
                                    const QueryFilter& filter);

}  // namespace platform::physics::detail
