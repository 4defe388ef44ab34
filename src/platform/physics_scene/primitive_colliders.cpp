/*
 * Turns box, sphere and capsule settings into physics shapes. The scale passed to shape() is baked
 * into the dimensions with its sign dropped, and a floor of 1e-3 keeps a zero size or scale from
 * giving a degenerate shape. A setting added here has to go into both fields() and clone(), or
 * copies lose it.
 */
#include "platform/physics_scene/primitive_colliders.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"

namespace platform {
namespace {

float largest(Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

}  // namespace

void BoxCollider::fields(FieldVisitor& v) {
    ColliderComponent::fields(v);
    v.field("size", size);
}

std::unique_ptr<ColliderComponent> BoxCollider::clone() const {
    auto copy = std::make_unique<BoxCollider>();
    copySettingsTo(*copy);
    copy->size = size;
    return copy;
}

physics::Shape BoxCollider::shape(Vec3 scale) const {
    // BoxShape takes half extents: size (2, 1, 4) at scale (1, -2, 1) gives (1, 1, 2).
    return physics::BoxShape{glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-3f))};
}

void SphereCollider::fields(FieldVisitor& v) {
    ColliderComponent::fields(v);
    v.field("radius", radius);
}

std::unique_ptr<ColliderComponent> SphereCollider::clone() const {
    auto copy = std::make_unique<SphereCollider>();
    copySettingsTo(*copy);
    copy->radius = radius;
    return copy;
}

physics::Shape SphereCollider::shape(Vec3 scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    return physics::SphereShape{std::max(std::abs(radius) * largest(scale), 1e-3f)};
}

void CapsuleCollider::fields(FieldVisitor& v) {
    ColliderComponent::fields(v);
    v.field("radius", radius);
    v.field("height", height);
    v.enumeration("direction", direction, {{"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z}});
}

std::unique_ptr<ColliderComponent> CapsuleCollider::clone() const {
    auto copy = std::make_unique<CapsuleCollider>();
    copySettingsTo(*copy);
    copy->radius = radius;
    copy->height = height;
    copy->direction = direction;
    return copy;
}

physics::Shape CapsuleCollider::shape(Vec3 scale) const {
    const int axis = int(direction);
    // The radius follows the larger of the two scales across the capsule's axis.
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != axis) across = std::max(across, std::abs(scale[i]));
    const float r = std::max(std::abs(radius) * across, 1e-3f);
    // Height is at least two radii: radius 0.5, height 2 along Y at scale (3, 1, 1) gives radius
    // 1.5 and height 3, a ball.
    return physics::CapsuleShape{r, std::max(std::abs(height * scale[axis]), 2.0f * r)};
}

Quat CapsuleCollider::shapeRotation() const {
    // The physics capsule lies along Y.
    if (direction == Axis::X) return glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1));
    if (direction == Axis::Z) return glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0));
    return identityRotation();
}

}  // namespace platform
