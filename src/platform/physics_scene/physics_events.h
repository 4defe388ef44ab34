#pragma once
// What a component is told when its object's colliders meet others: a trigger volume
// entered or left, or a solid contact that lasts through a physics step.
#include <string_view>

#include "platform/math.h"

namespace platform {

class GameObject;
class ColliderComponent;

// Sent to the objects of both sides (each collider's object and, when different, the
// object of the rigid body it belongs to), once per pair of trigger and body: a car
// made of several colliders enters a volume once.
struct TriggerEvent {
    GameObject* other = nullptr;            // the object of the other side's collider
    std::string_view otherTag;              // its tag
    GameObject* otherBody = nullptr;        // the object of the other side's rigid body; nullptr when static
    ColliderComponent* otherCollider = nullptr;
    ColliderComponent* ownCollider = nullptr;
};

// Sent to both sides every physics step while two solid colliders touch.
struct ContactEvent {
    GameObject* other = nullptr;
    std::string_view otherTag;
    GameObject* otherBody = nullptr;
    ColliderComponent* otherCollider = nullptr;
    ColliderComponent* ownCollider = nullptr;
    Vec3 point{0.0f};                       // world space, the middle of the touching points
    Vec3 normal{0.0f, 1.0f, 0.0f};          // unit, from the other side towards this one
    float impulse = 0.0f;                   // N*s of the step
    bool began = false;                     // the pair did not touch in the step before
};

}  // namespace platform
