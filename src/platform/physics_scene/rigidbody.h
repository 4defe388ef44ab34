#pragma once
// A simulated body on an object. Its colliders are the collider components on the object
// and below it (down to the next object with a rigid body of its own); its wheels and
// joints likewise. The body exists while the component is enabled on an active object:
// switching it off takes it, its colliders, wheels and joints out of the world, switching
// it on puts them back where the objects are then.
//
// Configuration (mass, damping, limits) may be set at any time; velocities and forces
// act on the body while it exists.
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/physics_scene/drawn_pose.h"

namespace platform {

namespace physics { class RigidBody; }
class ColliderComponent;
class PhysicsService;
class SpringJointComponent;
class WheelColliderComponent;

class Rigidbody : public Component {
public:
    // Scene data.
    float mass = 1.0f;                      // kg
    float drag = 0.0f;                      // linear damping, per second
    float angularDrag = 0.05f;              // per second
    bool useGravity = true;
    bool isKinematic = false;
    float maxAngularVelocity = 7.0f;        // rad/s
    bool continuousCollision = false;       // sweep fast bodies so thin colliders are not skipped
    bool sleepingAllowed = true;
    float friction = 0.5f;                  // surface of the body's colliders
    float restitution = 0.0f;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The physics body; nullptr while the component is off.
    physics::RigidBody* body();
    bool hasBody() const { return body_ != nullptr; }
    const physics::RigidBody* bodyHandle() const { return body_; }

    Vec3 position();
    Quat rotation();
    // Teleports (no velocity from the jump); the object follows after the next step.
    void setPosition(Vec3 worldPosition);
    void setRotation(Quat worldRotation);

    Vec3 velocity();
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity();
    void setAngularVelocity(Vec3 radiansPerSecond);
    Vec3 pointVelocity(Vec3 worldPoint);

    void setMass(float kg);
    void setDrag(float perSecond);
    void setAngularDrag(float perSecond);
    void setMaxAngularVelocity(float radiansPerSecond);
    void setUseGravity(bool use);
    void setKinematic(bool kinematic);

    // In the object's own frame. Follows the colliders until set.
    Vec3 centerOfMass();
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass();

    // Act during the next step only.
    void addForce(Vec3 force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);
    void addTorque(Vec3 torque);
    void addRelativeTorque(Vec3 localTorque);

    bool isSleeping();
    void wakeUp();
    void sleep();

    // --- for the physics components and the service ---
    void attach(ColliderComponent& collider);
    void detach(ColliderComponent& collider);
    void attach(WheelColliderComponent& wheel);
    void detach(WheelColliderComponent& wheel);
    void attach(SpringJointComponent& joint);
    void detach(SpringJointComponent& joint);
    // Rigid bodies above this one in the hierarchy.
    int depth() const { return depth_; }
    // Puts the body where its object is, when game code moved the object since the last step.
    void takeOverObjectPose();
    void rememberObjectPose(Vec3 position, Quat rotation) { lastPosition_ = position; lastRotation_ = rotation; }
    bool objectMovedSinceWriteBack(Vec3 position, Quat rotation) const {
        return position != lastPosition_ || rotation != lastRotation_;
    }
    Vec3 writtenPosition() const { return lastPosition_; }
    Quat writtenRotation() const { return lastRotation_; }
    // Where a window draws the body between physics steps (see DrawnPose).
    DrawnPose& drawnPose() { return drawnPose_; }
    const DrawnPose& drawnPose() const { return drawnPose_; }

private:
    PhysicsService& service();
    void createBody();
    void destroyBody();

    PhysicsService* service_ = nullptr;
    physics::RigidBody* body_ = nullptr;
    bool customCenterOfMass_ = false;
    Vec3 centerOfMass_{0.0f};
    int depth_ = 0;
    Vec3 lastPosition_{0.0f};
    Quat lastRotation_ = identityRotation();
    DrawnPose drawnPose_;
    std::vector<ColliderComponent*> colliders_;
    std::vector<WheelColliderComponent*> wheels_;
    std::vector<SpringJointComponent*> joints_;
};

// The rigid body a collider, wheel or joint on this object belongs to: the nearest one on
// the object or above it that is switched on.
Rigidbody* owningRigidbody(GameObject& object);

}  // namespace platform
