#pragma once
// Vector maths for the whole game: glm, with the conventions of the scene data
// (Y up, Z forward, rotations as quaternions, Euler angles in degrees).
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY  // the build defines it for every file (CMakeLists.txt)
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
};

inline Quat identityRotation() { return Quat(1, 0, 0, 0); }

// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw).
Quat quatFromEuler(const Vec3& degrees);
Vec3 eulerFromQuat(const Quat& q);
// eulerFromQuat(q).y, bit for bit, without the other two angles.
float yawFromQuat(const Quat& q);

}  // namespace platform
