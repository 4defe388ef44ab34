#pragma once
// Private to the physics implementation: only src/platform/physics/*.cpp include this.

#include "platform/physics/collider.h"
#include "platform/physics/detail/world_internals.h"

namespace platform::physics::detail {

// Builds collider.shape (and the mesh arrays it points into) and its volume.
void buildShape(const Shape& shape, Collider::Impl& collider);

}  // namespace platform::physics::detail
