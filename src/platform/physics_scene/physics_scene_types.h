#pragma once
// Registers the physics components for scene data: Rigidbody, BoxCollider, SphereCollider,
// CapsuleCollider, MeshCollider, WheelCollider and SpringJoint.
#include "platform/component_types.h"

namespace platform {

void registerPhysicsSceneTypes(ComponentTypes& types);

}  // namespace platform
