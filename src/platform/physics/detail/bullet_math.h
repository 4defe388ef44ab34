/*
 * Converts vectors, quaternions and poses between glm and Bullet, by value. Bullet's quaternion
 * constructor takes w last and glm's takes it first, so the order of the arguments differs between
 * the two directions.
 */
#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace platform::physics::detail {

inline btVector3 toBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(glm::vec3 p, glm::quat q) { return btTransform(toBt(q), toBt(p)); }
inline glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline glm::quat toGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace platform::physics::detail
