#include "platform/physics_scene/drawn_pose.h"

#include "platform/physics/rigid_body.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/transform.h"

namespace platform {

Quat rotationBetween(Quat from, Quat to, float share) {
    // q and -q are the same rotation; blend towards the nearer one. Over one physics step a
    // body turns by a few degrees at most, where a normalised blend is as good as a slerp.
    if (glm::dot(from, to) < 0.0f) to = -to;
    return glm::normalize(from * (1.0f - share) + to * share);
}

void DrawnPose::noteStepStart(const physics::RigidBody& body) {
    stepping_ = !body.isKinematic() && !body.isSleeping();
    if (!stepping_) return;
    beforePosition_ = body.position();
    beforeRotation_ = body.rotation();
}

void DrawnPose::noteStepEnd(const physics::RigidBody& body) {
    stepped_ = stepping_;
    stepping_ = false;
    if (!stepped_) return;
    physicsPosition_ = body.position();
    physicsRotation_ = body.rotation();
}

void DrawnPose::hold(Rigidbody& rb) {
    held_ = false;
    drawn_ = false;
    if (!rb.hasBody()) return;
    const Transform& t = rb.transform();
    if (rb.objectMovedSinceWriteBack(t.position(), t.rotation())) return;
    held_ = true;
    heldLocalPosition_ = t.localPosition();
    heldLocalRotation_ = t.localRotation();
    heldWrittenPosition_ = rb.writtenPosition();
    heldWrittenRotation_ = rb.writtenRotation();
}

void DrawnPose::drawBetweenSteps(Rigidbody& rb, float share) {
    if (!held_ || !stepped_) return;
    drawnPosition_ = beforePosition_ + (physicsPosition_ - beforePosition_) * share;
    const Quat drawnRotation = rotationBetween(beforeRotation_, physicsRotation_, share);
    toDrawn_ = drawnRotation * glm::inverse(physicsRotation_);
    rb.transform().setPosition(drawnPosition_);
    rb.transform().setRotation(drawnRotation);
    drawn_ = true;
}

void DrawnPose::rememberDrawn(Rigidbody& rb) {
    if (held_) rb.rememberObjectPose(rb.transform().position(), rb.transform().rotation());
}

void DrawnPose::noteMoves(const Rigidbody& rb) {
    if (!held_) return;
    const Transform& t = rb.transform();
    moved_ = t.position() != rb.writtenPosition();
    turned_ = t.rotation() != rb.writtenRotation();
}

void DrawnPose::putBack(Rigidbody& rb) {
    if (!held_) return;
    held_ = false;
    drawn_ = false;
    Transform& t = rb.transform();
    const bool moved = moved_, turned = turned_;
    // Game code that set only the position (or only the rotation) gets the physics value of
    // the other; the body takes the object's pose over as a teleport at the next step.
    t.restoreLocalPose(moved ? t.localPosition() : heldLocalPosition_, turned ? t.localRotation() : heldLocalRotation_);
    if (!moved && !turned) rb.rememberObjectPose(heldWrittenPosition_, heldWrittenRotation_);
}

}  // namespace platform
