#pragma once
// A joint between the rigid body on this object and a connected body (or the world),
// each axis of the object's frame limited and sprung on its own: lower == upper locks an
// axis, lower > upper frees it, otherwise it moves between the limits and the spring pulls
// it back to where it was when the joint was made. The joint is made when both bodies
// exist and remade when either comes back after being switched off.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

namespace physics { class SpringJoint; }
class PhysicsService;
class Rigidbody;

class SpringJointComponent : public Component {
public:
    Rigidbody* connectedBody = nullptr;
    Vec3 linearLower{0.0f};                 // m
    Vec3 linearUpper{0.0f};
    Vec3 angularLower{0.0f};                // degrees about the object's X, Y, Z
    Vec3 angularUpper{0.0f};
    Vec3 linearSpring{0.0f};                // N/m
    Vec3 linearDamper{0.0f};                // N*s/m
    Vec3 angularSpring{0.0f};               // N*m/rad
    Vec3 angularDamper{0.0f};               // N*m*s/rad
    bool enableCollision = false;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void setConnectedBody(Rigidbody* body);
    physics::SpringJoint* handle() const { return handle_; }
    Rigidbody* ownBody() const { return own_; }

    // --- for the rigid bodies ---
    void bodiesChanged();
    void lostHandle();

private:
    void destroyHandle();
    void unregister();
    PhysicsService* service_ = nullptr;
    physics::SpringJoint* handle_ = nullptr;
    Rigidbody* own_ = nullptr;
    Rigidbody* registeredConnected_ = nullptr;
};

}  // namespace platform
