/*
 * Keeps one physics joint in line with two rigid bodies that can come and go. Enabling registers
 * the component with both; from then on a body that is created calls bodiesChanged, which rebuilds
 * the joint, and one that is destroyed calls lostHandle. Changed limits or springs take effect at
 * the next rebuild, because they are read only there.
 */
#include "platform/physics_scene/spring_joint_component.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/rigidbody.h"

namespace platform {

void SpringJointComponent::fields(FieldVisitor& v) {
    v.ref("connectedBody", connectedBody);
    v.field("linearLower", linearLower);
    v.field("linearUpper", linearUpper);
    v.field("angularLower", angularLower);
    v.field("angularUpper", angularUpper);
    v.field("linearSpring", linearSpring);
    v.field("linearDamper", linearDamper);
    v.field("angularSpring", angularSpring);
    v.field("angularDamper", angularDamper);
    v.field("enableCollision", enableCollision);
}

void SpringJointComponent::onEnable() {
    if (!service_) service_ = &engine().service<PhysicsService>();
    // The body may be switched off at this point; registering is enough, and its createBody will
    // call back.
    own_ = gameObject().getComponent<Rigidbody>();
    if (!own_) {
        log::error("SpringJoint on '" + name() + "' needs a Rigidbody on the same object; no joint");
        return;
    }
    own_->attach(*this);
    if (connectedBody) connectedBody->attach(*this);
    // Remembers where the joint is registered, since the public connectedBody may be reassigned
    // before it is time to detach.
    registeredConnected_ = connectedBody;
    bodiesChanged();
}

void SpringJointComponent::onDisable() {
    destroyHandle();
    unregister();
}

void SpringJointComponent::onDestroy() { onDisable(); }

void SpringJointComponent::unregister() {
    if (own_) own_->detach(*this);
    if (registeredConnected_) registeredConnected_->detach(*this);
    own_ = nullptr;
    registeredConnected_ = nullptr;
}

void SpringJointComponent::setConnectedBody(Rigidbody* body) {
    connectedBody = body;
    // While off, storing the body is enough: onEnable registers with it.
    if (!isActiveAndEnabled()) return;
    destroyHandle();
    if (registeredConnected_) registeredConnected_->detach(*this);
    if (body) body->attach(*this);
    registeredConnected_ = body;
    bodiesChanged();
}

void SpringJointComponent::bodiesChanged() {
    if (!isActiveAndEnabled() || !own_ || !service_) return;
    // Asking for the bodies may create them, which remakes this joint; remake it once more here.
    physics::RigidBody* a = own_->body();
    physics::RigidBody* b = connectedBody ? connectedBody->body() : nullptr;
    // Comes after both body() calls, so a joint made during them is destroyed rather than left
    // behind in the world when handle_ is overwritten.
    destroyHandle();
    // A null b is accepted only when no connected body is set; the joint then holds to the world.
    if (!a || (connectedBody && !b)) return;  // made when both are back
    // The joint holds the bodies as they stand now: objects moved since the last step count.
    own_->takeOverObjectPose();
    if (connectedBody) connectedBody->takeOverObjectPose();
    physics::SpringJointDesc desc;
    desc.bodyA = a;
    desc.bodyB = b;
    // Anchor and axes come from the object's world pose at this moment, which becomes the joint's
    // rest pose.
    desc.anchor = transform().position();
    desc.frame = transform().rotation();
    desc.linearLower = linearLower;
    desc.linearUpper = linearUpper;
    desc.angularLowerDegrees = angularLower;
    desc.angularUpperDegrees = angularUpper;
    desc.linearStiffness = linearSpring;
    desc.linearDamping = linearDamper;
    desc.angularStiffness = angularSpring;
    desc.angularDamping = angularDamper;
    desc.collideConnected = enableCollision;
    handle_ = &service_->world().addSpringJoint(desc);
}

void SpringJointComponent::destroyHandle() {
    if (handle_ && service_) service_->world().destroyJoint(*handle_);
    handle_ = nullptr;
}

// Forgets the handle without destroying it, because the world removes the joint together with the
// body.
void SpringJointComponent::lostHandle() { handle_ = nullptr; }

}  // namespace platform
