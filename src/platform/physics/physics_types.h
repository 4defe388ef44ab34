#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace platform::physics {

class Collider;
class RigidBody;

// Every collider sits on one of 32 layers; queries and the collision matrix use bit masks.
using LayerMask = std::uint32_t;
inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr LayerMask layerBit(int layer) { return LayerMask{1} << layer; }

struct RayHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// A non-trigger collider started or stopped overlapping a trigger volume during the last step.
struct TriggerEvent {
    enum class Kind { Enter, Exit };
    Kind kind = Kind::Enter;
    Collider* trigger = nullptr;
    Collider* other = nullptr;
};

// Two solid colliders touched during the last step. One event per touching pair and step.
struct ContactEvent {
    Collider* a = nullptr;
    Collider* b = nullptr;
    glm::vec3 point{0.0f};                  // mean of the touching points, world space
    glm::vec3 normal{0.0f, 1.0f, 0.0f};     // unit, points from b towards a
    float impulse = 0.0f;                   // total normal impulse of the step, N*s
    bool began = false;                     // the pair was not touching in the step before
};

}  // namespace platform::physics
