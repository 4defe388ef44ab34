/*
 * Ties the physics component classes to the name strings they are registered under in the given
 * ComponentTypes.
 */
#include "platform/physics_scene/physics_scene_types.h"

#include "platform/physics_scene/mesh_collider.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/physics_scene/spring_joint_component.h"
#include "platform/physics_scene/wheel_collider_component.h"

namespace platform {

void registerPhysicsSceneTypes(ComponentTypes& types) {
    types.add<Rigidbody>("Rigidbody");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<MeshCollider>("MeshCollider");
    // The registered name is not always the class name: WheelColliderComponent and
    // SpringJointComponent drop the "Component" ending.
    types.add<WheelColliderComponent>("WheelCollider");
    types.add<SpringJointComponent>("SpringJoint");
}

}  // namespace platform
