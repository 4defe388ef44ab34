/*
 * Builds six-axis spring constraints between two bodies, or one body and the world, and takes them
 * down again. World::addSpringJoint turns a description into a configured constraint, registers it
 * with the dynamics world and stores the owning SpringJoint in the world's joint list. The
 * accessors then read or switch that live constraint. Creation, switching and removal wake the
 * connected bodies, so that sleeping ones respond to the change.
 */
#include "platform/physics/spring_joint.h"

#include <algorithm>
#include <stdexcept>

#include <glm/trigonometric.hpp>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics {

using detail::toBt;
using detail::toGlm;

SpringJoint::SpringJoint(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SpringJoint::~SpringJoint() = default;

RigidBody& SpringJoint::bodyA() const { return *impl_->bodyA; }
RigidBody* SpringJoint::bodyB() const { return impl_->bodyB; }
bool SpringJoint::enabled() const { return impl_->constraint->isEnabled(); }
void SpringJoint::setEnabled(bool enabled) {
    impl_->constraint->setEnabled(enabled);
    impl_->bodyA->wakeUp();
    if (impl_->bodyB) impl_->bodyB->wakeUp();
}

glm::vec3 SpringJoint::linearOffset() const {
    const btGeneric6DofSpring2Constraint& c = *impl_->constraint;
    return {c.getRelativePivotPosition(0), c.getRelativePivotPosition(1), c.getRelativePivotPosition(2)};
}

glm::vec3 SpringJoint::angularOffsetDegrees() const {
    const btGeneric6DofSpring2Constraint& c = *impl_->constraint;
    return glm::degrees(glm::vec3(c.getAngle(0), c.getAngle(1), c.getAngle(2)));
}

SpringJoint& World::addSpringJoint(const SpringJointDesc& desc) {
    if (!desc.bodyA) throw std::invalid_argument("a spring joint needs bodyA");
    auto impl = std::make_unique<SpringJoint::Impl>();
    impl->bodyA = desc.bodyA;
    impl->bodyB = desc.bodyB;

    // Bullet's frames are relative to each body's centre of mass.
    const btTransform joint = toBt(desc.anchor, glm::normalize(desc.frame));
    btRigidBody& a = *desc.bodyA->impl().body;
    const btTransform inA = a.getWorldTransform().inverse() * joint;
    if (desc.bodyB) {
        btRigidBody& b = *desc.bodyB->impl().body;
        impl->constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, inA, b.getWorldTransform().inverse() * joint);
    } else {
        // Bullet's single-body form fixes the other side to the world at the joint frame.
        impl->constraint = std::make_unique<btGeneric6DofSpring2Constraint>(a, inA);
    }

    btGeneric6DofSpring2Constraint& c = *impl->constraint;
    c.setLinearLowerLimit(toBt(desc.linearLower));
    c.setLinearUpperLimit(toBt(desc.linearUpper));
    c.setAngularLowerLimit(toBt(glm::radians(desc.angularLowerDegrees)));
    c.setAngularUpperLimit(toBt(glm::radians(desc.angularUpperDegrees)));
    for (int axis = 0; axis < 3; ++axis) {
        const auto spring = [&](int index, float stiffness, float damping) {
            // Damping alone is enough to switch the axis on: stiffness 0 with damping 5 gives a
            // pure damper. A negative partner value counts as zero.
            const bool on = stiffness > 0.0f || damping > 0.0f;
            c.enableSpring(index, on);
            if (!on) return;
            c.setStiffness(index, std::max(stiffness, 0.0f));
            c.setDamping(index, std::max(damping, 0.0f));
        };
        spring(axis, desc.linearStiffness[axis], desc.linearDamping[axis]);
        // Bullet numbers the linear axes 0 to 2 and the angular ones 3 to 5.
        spring(axis + 3, desc.angularStiffness[axis], desc.angularDamping[axis]);
    }
    // Takes the current offset on all six axes as the springs' rest position, so it must follow
    // the frames set above.
    c.setEquilibriumPoint();

    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    impl_->dynamics.addConstraint(&c, !desc.collideConnected);
    auto result = std::make_unique<SpringJoint>(std::move(impl));
    // The reference stays valid as the list grows, because only the owning pointers move.
    SpringJoint& joint_ = *result;
    impl_->joints.push_back(std::move(result));
    desc.bodyA->wakeUp();
    if (desc.bodyB) desc.bodyB->wakeUp();
    return joint_;
}

void World::destroyJoint(SpringJoint& joint) {
    // The dynamics world holds a bare pointer, so the constraint leaves it before the erase below
    // destroys the joint. The bodies are also read before then.
    impl_->dynamics.removeConstraint(joint.impl().constraint.get());
    joint.bodyA().wakeUp();
    if (joint.bodyB()) joint.bodyB()->wakeUp();
    std::erase_if(impl_->joints, [&](const std::unique_ptr<SpringJoint>& j) { return j.get() == &joint; });
}

}  // namespace platform::physics
