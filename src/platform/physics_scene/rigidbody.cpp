/*
 * Ties a physics body to the life of its component. Enabling creates the body, gathers the
 * colliders and wheels below it and has registered joints remade; disabling tells those parts
 * their handles are gone and then destroys the body. Most accessors go through body(), which
 * creates a missing body while the component is on, so they work before onEnable has run. With no
 * body, settings are stored for the next one, while forces and velocities are dropped.
 */
#include "platform/physics_scene/rigidbody.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/physics_scene/collider_component.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/spring_joint_component.h"
#include "platform/physics_scene/wheel_collider_component.h"

namespace platform {

// Bodies that are switched off are passed over, so a collider under a disabled body belongs to the
// next enabled one further up. The result is null when there is none.
Rigidbody* owningRigidbody(GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Rigidbody::fields(FieldVisitor& v) {
    v.field("mass", mass);
    v.field("drag", drag);
    v.field("angularDrag", angularDrag);
    v.field("useGravity", useGravity);
    v.field("isKinematic", isKinematic);
    v.field("maxAngularVelocity", maxAngularVelocity);
    v.field("continuousCollision", continuousCollision);
    v.field("sleepingAllowed", sleepingAllowed);
    v.field("friction", friction);
    v.field("restitution", restitution);
    // Given in data, the centre of mass stays where it is put; otherwise it follows the colliders.
    Vec3 given(std::numeric_limits<float>::quiet_NaN());
    // NaN stands for "not given": if x is still NaN after the visit, the stored centre and its
    // flag stay as they were.
    v.field("centerOfMass", given);
    if (!std::isnan(given.x)) {
        centerOfMass_ = given;
        customCenterOfMass_ = true;
    }
}

PhysicsService& Rigidbody::service() {
    if (!service_) service_ = &engine().service<PhysicsService>();
    return *service_;
}

// createBody sets body_ before it attaches anything, so the calls to body() made from attach
// return at once instead of creating a second body.
physics::RigidBody* Rigidbody::body() {
    if (!body_ && isActiveAndEnabled()) createBody();
    return body_;
}

void Rigidbody::onEnable() { body(); }
void Rigidbody::onDisable() { destroyBody(); }
void Rigidbody::onDestroy() { destroyBody(); }

void Rigidbody::createBody() {
    // Counts bodies above whether they are on or off. It is done before addBody so the service
    // receives a current depth, and it is not recounted until the body is next created.
    depth_ = 0;
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Rigidbody>()) ++depth_;

    physics::BodyDesc desc;
    // Zero or negative mass from scene data is raised to the same floor that setMass uses.
    desc.mass = std::max(mass, 1e-4f);
    desc.position = transform().position();
    desc.rotation = transform().rotation();
    desc.linearDamping = drag;
    desc.angularDamping = angularDrag;
    desc.maxAngularVelocity = maxAngularVelocity;
    desc.kinematic = isKinematic;
    desc.useGravity = useGravity;
    desc.sleepingAllowed = sleepingAllowed;
    desc.friction = friction;
    desc.restitution = restitution;
    desc.userData = this;
    body_ = &service().world().createBody(desc);
    if (continuousCollision) body_->setContinuousCollision(true);
    // The starting pose counts as already written, so the next takeOverObjectPose does not mistake
    // it for a move by game code.
    rememberObjectPose(desc.position, desc.rotation);
    drawnPose_.forgetSteps();
    service().addBody(*this);

    // Everything below that belongs to this body joins it, whichever switched on first.
    for (auto* c : gameObject().getComponentsInChildren<ColliderComponent>())
        if (c->isActiveAndEnabled() && owningRigidbody(c->gameObject()) == this) attach(*c);
    // attach has already applied a custom centre after each collider; this covers a body that has
    // no colliders.
    if (customCenterOfMass_) body_->setCenterOfMass(centerOfMass_);
    for (auto* w : gameObject().getComponentsInChildren<WheelColliderComponent>())
        if (w->isActiveAndEnabled() && owningRigidbody(w->gameObject()) == this) attach(*w);
    // Joints come last, when the body has its colliders and mass centre. Looping over a copy keeps
    // the iteration valid if a call changes joints_.
    for (auto* j : std::vector<SpringJointComponent*>(joints_)) j->bodiesChanged();
}

// Returns early without a body, so onDestroy after onDisable does nothing more.
void Rigidbody::destroyBody() {
    if (!body_) return;
    // An object drawn between steps is left where physics had it.
    drawnPose_.noteMoves(*this);
    drawnPose_.putBack(*this);
    drawnPose_.forgetSteps();
    physics::RigidBody* gone = body_;
    body_ = nullptr;
    // The world takes the colliders, wheels and joints with the body.
    for (auto* c : colliders_) c->lostHandle();
    for (auto* w : wheels_) w->lostHandle();
    for (auto* j : joints_) j->lostHandle();
    // The handles were dropped first so that no component later destroys something the world has
    // already removed. Colliders and wheels are found again by the search in createBody, but
    // joints_ is kept: joints register themselves, and the next createBody needs the list to
    // remake them.
    colliders_.clear();
    wheels_.clear();
    service().removeBody(*this);
    service().world().destroyBody(*gone);
}

// Compares the object's pose exactly with the last remembered one. If that was (0, 1, 0) and game
// code put the object at (0, 5, 0), a dynamic body is teleported there and woken, since what it
// rested on may be gone; a kinematic one is given the pose as a move.
void Rigidbody::takeOverObjectPose() {
    if (!body_) return;
    const Vec3 p = transform().position();
    const Quat r = transform().rotation();
    if (!objectMovedSinceWriteBack(p, r)) return;
    if (body_->isKinematic()) {
        body_->movePosition(p);
        body_->moveRotation(r);
    } else {
        body_->setPosition(p);
        body_->setRotation(r);
        body_->wakeUp();
    }
    // Makes a second call before the next step do nothing unless the object moved again; joints
    // call this as well, outside the service's own pass.
    rememberObjectPose(p, r);
}

// body() may create the body here, and that search can attach this same collider first. The lookup
// keeps it from being listed twice.
void Rigidbody::attach(ColliderComponent& collider) {
    if (!body()) return;
    if (std::find(colliders_.begin(), colliders_.end(), &collider) == colliders_.end()) colliders_.push_back(&collider);
    collider.createOn(this);
    // A new collider may shift the computed centre, so a custom one is put back.
    if (customCenterOfMass_) body_->setCenterOfMass(centerOfMass_);
}

void Rigidbody::detach(ColliderComponent& collider) { std::erase(colliders_, &collider); }

void Rigidbody::attach(WheelColliderComponent& wheel) {
    if (!body()) return;
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) == wheels_.end()) wheels_.push_back(&wheel);
    wheel.createOn(*this);
}

void Rigidbody::detach(WheelColliderComponent& wheel) { std::erase(wheels_, &wheel); }

// Needs no body, unlike the other two: a joint may register while this component is off and is
// made once the body exists.
void Rigidbody::attach(SpringJointComponent& joint) {
    if (std::find(joints_.begin(), joints_.end(), &joint) == joints_.end()) joints_.push_back(&joint);
}

void Rigidbody::detach(SpringJointComponent& joint) { std::erase(joints_, &joint); }

Vec3 Rigidbody::position() { return body() ? body_->position() : transform().position(); }
Quat Rigidbody::rotation() { return body() ? body_->rotation() : transform().rotation(); }

void Rigidbody::setPosition(Vec3 p) {
    if (body()) body_->setPosition(p);
}
void Rigidbody::setRotation(Quat r) {
    // Normalized because a quaternion built up from many products drifts from unit length.
    if (body()) body_->setRotation(glm::normalize(r));
}

Vec3 Rigidbody::velocity() { return body() ? body_->linearVelocity() : Vec3(0.0f); }
void Rigidbody::setVelocity(Vec3 v) {
    if (body()) body_->setLinearVelocity(v);
}
Vec3 Rigidbody::angularVelocity() { return body() ? body_->angularVelocity() : Vec3(0.0f); }
void Rigidbody::setAngularVelocity(Vec3 w) {
    if (body()) body_->setAngularVelocity(w);
}
Vec3 Rigidbody::pointVelocity(Vec3 p) { return body() ? body_->velocityAtPoint(p) : Vec3(0.0f); }

// The field is stored before body() is asked, so a body created by this very call, or later,
// starts with the new value. The setters below follow the same order.
void Rigidbody::setMass(float kg) {
    mass = std::max(kg, 1e-4f);
    if (body()) body_->setMass(mass);
}
void Rigidbody::setDrag(float d) {
    drag = d;
    if (body()) body_->setLinearDamping(d);
}
void Rigidbody::setAngularDrag(float d) {
    angularDrag = d;
    if (body()) body_->setAngularDamping(d);
}
void Rigidbody::setMaxAngularVelocity(float w) {
    maxAngularVelocity = w;
    if (body()) body_->setMaxAngularVelocity(w);
}
void Rigidbody::setUseGravity(bool use) {
    useGravity = use;
    if (body()) body_->setUseGravity(use);
}
void Rigidbody::setKinematic(bool k) {
    isKinematic = k;
    if (body()) body_->setKinematic(k);
}

// Without a body this gives the last centre that was set, or zero, not one worked out from
// colliders.
Vec3 Rigidbody::centerOfMass() { return body() ? body_->centerOfMass() : centerOfMass_; }
void Rigidbody::setCenterOfMass(Vec3 local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    if (body()) body_->setCenterOfMass(local);
}
// Clearing the flag also stops attach from putting the old centre back when colliders join later.
void Rigidbody::resetCenterOfMass() {
    customCenterOfMass_ = false;
    if (body()) body_->resetCenterOfMass();
}
Vec3 Rigidbody::worldCenterOfMass() { return body() ? body_->worldCenterOfMass() : transform().position(); }

void Rigidbody::addForce(Vec3 f) {
    if (body()) body_->addForce(f);
}
void Rigidbody::addForceAtPosition(Vec3 f, Vec3 p) {
    if (body()) body_->addForceAtPoint(f, p);
}
void Rigidbody::addTorque(Vec3 t) {
    if (body()) body_->addTorque(t);
}
void Rigidbody::addRelativeTorque(Vec3 t) {
    // Turns the torque from the body's axes into the world's: with the body turned 90 degrees
    // about Y, local (1, 0, 0) becomes (0, 0, -1).
    if (body()) body_->addTorque(body_->rotation() * t);
}

bool Rigidbody::isSleeping() { return body() && body_->isSleeping(); }
void Rigidbody::wakeUp() {
    if (body()) body_->wakeUp();
}
void Rigidbody::sleep() {
    if (body()) body_->sleep();
}

}  // namespace platform
