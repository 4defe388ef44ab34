#pragma once
// Box, sphere and capsule colliders, sized in the object's frame and scaled with it.
#include "platform/physics_scene/collider_component.h"

namespace platform {

class BoxCollider : public ColliderComponent {
public:
    Vec3 size{1.0f};                // full edge lengths

    void fields(FieldVisitor& v) override;
    std::unique_ptr<ColliderComponent> clone() const override;

protected:
    physics::Shape shape(Vec3 scale) const override;
};

class SphereCollider : public ColliderComponent {
public:
    float radius = 0.5f;

    void fields(FieldVisitor& v) override;
    std::unique_ptr<ColliderComponent> clone() const override;

protected:
    physics::Shape shape(Vec3 scale) const override;
};

class CapsuleCollider : public ColliderComponent {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    float radius = 0.5f;
    float height = 2.0f;            // tip to tip
    Axis direction = Axis::Y;

    void fields(FieldVisitor& v) override;
    std::unique_ptr<ColliderComponent> clone() const override;

protected:
    physics::Shape shape(Vec3 scale) const override;
    Quat shapeRotation() const override;
};

}  // namespace platform
