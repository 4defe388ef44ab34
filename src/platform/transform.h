/*
 * Holds an object's local pose and its place in the hierarchy. World values are computed from the
 * parent chain on each call and not cached, so moving a parent shows in its descendants at once,
 * at a cost that grows with depth. World setters convert to local values before storing. Parent
 * and child links are raw pointers that this class never deletes.
 */
#pragma once
// Position, rotation and scale of an object, relative to its parent.
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    // Parent and children point at this object's address, so a copy would have links that nobody
    // returns.
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); }
    void setLocalScale(const Vec3& s) { localScale_ = s; }
    // Puts back a pose read from localPosition() and localRotation(), bit for bit.
    void restoreLocalPose(const Vec3& p, const Quat& r) {
        localPosition_ = p;
        // Not normalized, unlike in setLocalRotation(): that could change the last bits.
        localRotation_ = r;
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = quatFromEuler(degrees); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

    // The axes are +Z forward, +X right and +Y up, matching the left-handed lookAt().
    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Applies rotation only: position and scale are left out, so the length is kept.
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Multiplying on the right turns the object about its own axes, not the parent's.
    void rotate(const Vec3& localEulerDegrees) { localRotation_ = glm::normalize(localRotation_ * quatFromEuler(localEulerDegrees)); }
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // keepWorldPose: the object stays where it is in the world (its local pose is recomputed);
    // otherwise its local pose is kept and it moves with the new parent.
    void setParent(Transform* parent, bool keepWorldPose = true);
    // In the order they were attached; find() takes the first match in this order.
    const std::vector<Transform*>& children() const { return children_; }
    Transform* find(std::string_view childPath) const;
    // False for the transform itself, which is why setParent() tests that case separately.
    bool isChildOf(const Transform& ancestor) const;

private:
    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = identityRotation();
    Vec3 localScale_{1, 1, 1};
    // Null for a root, whose local pose is its world pose.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace platform
