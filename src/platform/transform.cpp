/*
 * Derives world poses by recursing up the parent chain and turns world values back into local ones
 * for the setters. Points are scaled, then rotated, then moved at each level; the inverse undoes
 * this from the root down. Reparenting updates both sides of the link.
 */
#include "platform/transform.h"

#include <algorithm>

#include "platform/game_object.h"

namespace platform {

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
    // Multiplied per axis without regard to rotation, so it is only approximate below a rotated,
    // unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
    // Solves parent * local = world for local; normalizing removes rounding drift.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    Vec3 p = localRotation_ * (local * localScale_) + localPosition_;
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    // With no parent or rotation, position x 10 and scale 2, world x 14 gives local x 2.
    return (glm::inverse(localRotation_) * (p - localPosition_)) / localScale_;
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    // A cycle would make every walk up the parents endless.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(*this))) return;
    // Read before relinking, because these getters go through the current parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        // World scale 6 under a parent of scale 2 becomes local 3.
        localScale_ = parent_ ? worldScale / parent_->lossyScale() : worldScale;
    }
    owner_.refreshActiveInHierarchy();
}

bool Transform::isChildOf(const Transform& ancestor) const {
    for (auto* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

Transform* Transform::find(std::string_view path) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto* child : children_) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // On a miss the loop goes on, since a later sibling may share the name.
        if (auto* deeper = child->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

}  // namespace platform
