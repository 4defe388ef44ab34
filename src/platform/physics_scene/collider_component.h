#pragma once
// The shape of an object for collisions and trigger volumes. On an object with a rigid
// body (or below one) it moves with that body; otherwise it is static. Its size follows
// the object's scale, and it sits on the object's layer as it was when the collider
// was switched on.
#include <memory>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics/collider.h"

namespace platform {

class PhysicsService;
class Rigidbody;

class ColliderComponent : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.0f};              // offset in the object's frame
    float friction = 0.5f;          // surface when static (a body's colliders use the body's)
    float restitution = 0.0f;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    physics::Collider* handle() const { return handle_; }
    // The body it moves with; nullptr when static or switched off.
    Rigidbody* attachedRigidbody() const { return body_; }

    // A copy of this collider's settings, for an object of its own.
    virtual std::unique_ptr<ColliderComponent> clone() const = 0;

    // --- for the rigid body ---
    void createOn(Rigidbody* body);
    void lostHandle();

protected:
    // The shape at the object's world scale.
    virtual physics::Shape shape(Vec3 scale) const = 0;
    // Turns the shape within the object's frame (a capsule lying along X or Z).
    virtual Quat shapeRotation() const { return identityRotation(); }
    virtual bool staticOnly() const { return false; }
    // False while there is nothing to collide with (a mesh without triangles).
    virtual bool hasShape() const { return true; }
    void copySettingsTo(ColliderComponent& copy) const;
    // After a change of shape settings while switched on.
    void rebuild();

private:
    void destroyHandle();
    PhysicsService* service_ = nullptr;
    physics::Collider* handle_ = nullptr;
    Rigidbody* body_ = nullptr;
};

}  // namespace platform
