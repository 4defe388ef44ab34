/*
 * Carries wheel settings and driver inputs from a scene object to a physics wheel on the owning
 * rigid body. The body drives creation: onEnable asks it to attach the wheel, it calls createOn,
 * and it calls lostHandle when it goes away. Settings and inputs are kept in the component and
 * passed on while a physics wheel exists, so they can be set early and survive a remake. Results
 * read back are adjusted for a mirrored sideways axis and, between steps, for the pose at which
 * the body is drawn.
 */
#include "platform/physics_scene/wheel_collider_component.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/physics_scene/collider_component.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/rigidbody.h"

namespace platform {

// Lists the physics struct's members for the visitor, so that the wheel can hold each curve as a
// nested record.
void FrictionCurveData::fields(FieldVisitor& v) {
    v.field("extremumSlip", curve.extremumSlip);
    v.field("extremumValue", curve.extremumValue);
    v.field("asymptoteSlip", curve.asymptoteSlip);
    v.field("asymptoteValue", curve.asymptoteValue);
    v.field("stiffness", curve.stiffness);
}

void SuspensionSpringData::fields(FieldVisitor& v) {
    v.field("spring", spring.spring);
    v.field("damper", spring.damper);
    v.field("targetPosition", spring.targetPosition);
}

void WheelColliderComponent::fields(FieldVisitor& v) {
    v.field("center", center);
    v.field("radius", radius);
    v.field("mass", mass);
    v.field("suspensionDistance", suspensionDistance);
    v.field("forceAppPointDistance", forceAppPointDistance);
    v.field("wheelDampingRate", wheelDampingRate);
    v.field("sprungMass", sprungMass);
    v.field("sphereProbe", sphereProbe);
    v.field("groundMask", groundMask);
    v.record("suspensionSpring", suspensionSpring);
    v.record("forwardFriction", forwardFriction);
    v.record("sidewaysFriction", sidewaysFriction);
}

void WheelColliderComponent::onEnable() {
    if (!service_) service_ = &engine().service<PhysicsService>();
    // With no enabled body above, the wheel stays unmade; the body's createBody finds it when it
    // is switched on.
    if (Rigidbody* rb = owningRigidbody(gameObject())) rb->attach(*this);
}

void WheelColliderComponent::onDisable() {
    // Detaching has to come first, because destroyHandle clears body_.
    if (body_) body_->detach(*this);
    destroyHandle();
}

void WheelColliderComponent::onDestroy() { onDisable(); }

void WheelColliderComponent::createOn(Rigidbody& rb) {
    if (!service_) service_ = &engine().service<PhysicsService>();
    // attach can call this twice for one wheel when it also creates the body, so an earlier
    // physics wheel is removed before a new one is added.
    destroyHandle();
    physics::RigidBody* body = rb.body();
    if (!body) return;
    const Transform& bt = rb.transform();
    const Transform& t = transform();
    const Quat inverse = glm::inverse(bt.rotation());
    physics::WheelDesc desc;
    // The scaled and rotated centre is added in world space, then the sum is brought into the
    // body's frame. With an unrotated body at (10, 0, 0), a wheel object at (11, 0, 2) and centre
    // (0, -0.5, 0) at scale 1, this gives (1, -0.5, 2). The body's own scale is not divided out,
    // so the offset stays in world units.
    desc.localPosition = inverse * (t.position() + t.rotation() * (center * t.lossyScale()) - bt.position());
    // Directions are fixed in the body's frame here; turning the wheel's object afterwards has no
    // effect on the physics wheel until it is remade.
    desc.localForward = inverse * t.forward();
    desc.localUp = inverse * t.up();
    desc.radius = radius;
    desc.mass = mass;
    desc.suspensionDistance = suspensionDistance;
    desc.suspension = suspensionSpring.spring;
    desc.forceAppPointDistance = forceAppPointDistance;
    desc.sprungMass = sprungMass;
    desc.dampingRate = wheelDampingRate;
    desc.forwardFriction = forwardFriction.curve;
    desc.sidewaysFriction = sidewaysFriction.curve;
    desc.groundMask = physics::LayerMask(groundMask);
    desc.probe = sphereProbe ? physics::GroundProbe::Sphere : physics::GroundProbe::Ray;
    desc.userData = this;
    handle_ = &service_->world().addWheel(*body, desc);
    body_ = &rb;
    // A new physics wheel knows nothing of earlier inputs, so the stored ones are applied again;
    // otherwise throttle, brake and steering would be lost when the body is switched off and on.
    handle_->setMotorTorque(motorTorque_);
    handle_->setBrakeTorque(brakeTorque_);
    handle_->setSteerAngle(-steerAngle_);
    handle_->setAssist(assist_);
}

void WheelColliderComponent::destroyHandle() {
    if (handle_ && service_) service_->world().destroyWheel(*handle_);
    handle_ = nullptr;
    body_ = nullptr;
}

// Called while the body is being destroyed. The world removes the wheel with it, so the pointers
// are cleared without a destroyWheel.
void WheelColliderComponent::lostHandle() {
    handle_ = nullptr;
    body_ = nullptr;
}

float WheelColliderComponent::motorTorque() const { return motorTorque_; }
void WheelColliderComponent::setMotorTorque(float t) {
    motorTorque_ = t;
    if (handle_) handle_->setMotorTorque(t);
}
float WheelColliderComponent::brakeTorque() const { return brakeTorque_; }
void WheelColliderComponent::setBrakeTorque(float t) {
    // Negative brake torque becomes zero, both in the stored value and on the physics wheel.
    brakeTorque_ = t < 0.0f ? 0.0f : t;
    if (handle_) handle_->setBrakeTorque(brakeTorque_);
}
float WheelColliderComponent::steerAngle() const { return steerAngle_; }
void WheelColliderComponent::setSteerAngle(float degrees) {
    // Stored with the scene's sign: setting 30 reads back as 30, while the physics wheel receives
    // -30.
    steerAngle_ = degrees;
    // The physics wheel counts a turn towards -X as positive.
    if (handle_) handle_->setSteerAngle(-degrees);
}

void WheelColliderComponent::setAssist(const physics::TyreAssist& assist) {
    assist_ = assist;
    if (handle_) handle_->setAssist(assist);
}
bool WheelColliderComponent::tractionActed() const { return handle_ && handle_->tractionActed(); }
bool WheelColliderComponent::antiLockActed() const { return handle_ && handle_->antiLockActed(); }

bool WheelColliderComponent::isGrounded() const { return handle_ && handle_->isGrounded(); }

// Returns false and leaves contact untouched when there is no physics wheel or it has no ground
// hit.
bool WheelColliderComponent::getGroundHit(WheelContact& contact) const {
    physics::WheelHit hit;
    if (!handle_ || !handle_->getGroundHit(hit)) return false;
    contact.point = hit.point;
    contact.normal = hit.normal;
    contact.force = hit.force;
    contact.forwardDir = hit.forwardDir;
    // The physics wheel's sideways axis is the scene's left.
    contact.sidewaysDir = -hit.sidewaysDir;
    contact.forwardSlip = hit.forwardSlip;
    // Direction and slip are negated together, so their product keeps its meaning: direction (-1,
    // 0, 0) with slip 0.2 becomes (1, 0, 0) with -0.2.
    contact.sidewaysSlip = -hit.sidewaysSlip;
    // The cast relies on the collider's user data having been stored as a ColliderComponent
    // pointer; a pointer to another type would be misread here.
    contact.collider = hit.collider ? static_cast<ColliderComponent*>(hit.collider->userData()) : nullptr;
    // Between steps a window draws the car a little behind its physics pose; the contact
    // is shown under the drawn wheel (skid marks, smoke).
    if (body_ && body_->drawnPose().drawn()) {
        const DrawnPose& drawn = body_->drawnPose();
        // The point is carried over as a position and the three axes as directions. The slips are
        // left alone, since they are measured along the axes and do not depend on where the body
        // is drawn.
        contact.point = drawn.point(contact.point);
        contact.normal = drawn.direction(contact.normal);
        contact.forwardDir = drawn.direction(contact.forwardDir);
        contact.sidewaysDir = drawn.direction(contact.sidewaysDir);
    }
    return true;
}

// Gives 0 in the air as well as without a physics wheel, so zero alone does not prove grip.
float WheelColliderComponent::sidewaysSlip() const {
    physics::WheelHit hit;
    // The physics wheel's sideways axis is the scene's left (as in getGroundHit).
    return handle_ && handle_->getGroundHit(hit) ? -hit.sidewaysSlip : 0.0f;
}

float WheelColliderComponent::rpm() const { return handle_ ? handle_->rpm() : 0.0f; }
float WheelColliderComponent::suspensionCompression() const { return handle_ ? handle_->suspensionCompression() : 0.0f; }
float WheelColliderComponent::currentSprungMass() const { return handle_ ? handle_->sprungMass() : 0.0f; }

void WheelColliderComponent::getWorldPose(Vec3& position, Quat& rotation) const {
    if (handle_) {
        handle_->getWorldPose(position, rotation);
        // On the body as drawn, so a visible wheel does not run ahead of its car.
        if (body_ && body_->drawnPose().drawn()) {
            // Uses the same mapping as getGroundHit, so the visible wheel and its contact point
            // stay together.
            position = body_->drawnPose().point(position);
            rotation = body_->drawnPose().rotation(rotation);
        }
        return;
    }
    // Without a physics wheel the object's own pose is returned; centre, suspension travel and
    // steering are not added.
    position = transform().position();
    rotation = transform().rotation();
}

// The curve is written to the scene field too, because createOn reads it from there when the wheel
// is remade. The two setters below do the same.
void WheelColliderComponent::setForwardCurve(const physics::WheelFrictionCurve& curve) {
    forwardFriction.curve = curve;
    if (handle_) handle_->setForwardFriction(curve);
}

void WheelColliderComponent::setSidewaysCurve(const physics::WheelFrictionCurve& curve) {
    sidewaysFriction.curve = curve;
    if (handle_) handle_->setSidewaysFriction(curve);
}

void WheelColliderComponent::setSuspension(const physics::SuspensionSpring& spring) {
    suspensionSpring.spring = spring;
    if (handle_) handle_->setSuspensionSpring(spring);
}

}  // namespace platform
