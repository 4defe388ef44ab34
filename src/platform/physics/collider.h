#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace platform::physics {

struct BoxShape {
    glm::vec3 halfExtents{0.5f};
};
struct SphereShape {
    float radius = 0.5f;
};
// Along the collider's local Y axis; height runs from tip to tip.
struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;
};
struct ConvexHullShape {
    std::vector<glm::vec3> points;
};
// Static colliders only (ground, kerbs, walls). Three indices per triangle.
struct TriangleMeshShape {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;
};

using Shape = std::variant<BoxShape, SphereShape, CapsuleShape, ConvexHullShape, TriangleMeshShape>;

struct ColliderDesc {
    Shape shape = BoxShape{};
    // Relative to the body's origin when attached to a body, the world pose when static.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int layer = 0;              // 0..31
    bool isTrigger = false;     // reports enter/exit, never pushes anything
    void* userData = nullptr;
    // Surface of a static collider; colliders on a body use the body's surface.
    float friction = 0.5f;
    float restitution = 0.0f;
};

// Owned by the World; valid until destroyed there (directly or with its body).
class Collider {
public:
    struct Impl;
    explicit Collider(std::unique_ptr<Impl> impl);
    ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    int layer() const;
    void setLayer(int layer);
    bool isTrigger() const;
    void* userData() const;
    void setUserData(void* userData);
    RigidBody* body() const;            // nullptr for a static collider
    std::uint32_t id() const;           // unique in its world, increasing in creation order

    glm::vec3 worldPosition() const;
    glm::quat worldRotation() const;
    // Moves a static collider (a teleport); a collider on a body moves with it.
    void setWorldPose(glm::vec3 position, glm::quat rotation);

    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::physics
