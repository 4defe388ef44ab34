/*
 * Reads and changes one collider through its Impl. A collider either has a Bullet object of its
 * own or is a solid part of a body's compound, and the setters branch on that. Whatever changes a
 * static, non-trigger collider must also report it to the world, or the ground index would go
 * stale.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/physics/detail/world_internals.h"

namespace platform::physics {

using detail::toBt;
using detail::toGlm;

Collider::Collider(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Collider::~Collider() = default;

int Collider::layer() const { return impl_->layer; }
bool Collider::isTrigger() const { return impl_->trigger; }
void* Collider::userData() const { return impl_->userData; }
void Collider::setUserData(void* userData) { impl_->userData = userData; }
RigidBody* Collider::body() const { return impl_->body; }
std::uint32_t Collider::id() const { return impl_->id; }

void Collider::setLayer(int layer) {
    // Layers out of range go to the nearest valid one, so -1 becomes 0.
    impl_->layer = std::clamp(layer, 0, kLayerCount - 1);
    if (impl_->object) {
        impl_->world->refilter(impl_->object.get());
        // The ground index sorts static colliders by layer.
        if (!impl_->body && !impl_->trigger) impl_->world->staticCollidersChanged();
    } else if (impl_->body) {
        RigidBody::Impl& body = impl_->body->impl();
        // Gathered again from all solids, since another one may still be on the old layer.
        body.layers = 0;
        for (const Collider* solid : body.solids) body.layers |= layerBit(solid->layer());
        impl_->world->refilter(body.body.get());
    }
}

glm::vec3 Collider::worldPosition() const {
    if (!impl_->body) return impl_->position;
    return toGlm(impl_->body->impl().originTransform() * toBt(impl_->position));
}

glm::quat Collider::worldRotation() const {
    if (!impl_->body) return impl_->rotation;
    return toGlm(impl_->body->impl().originTransform().getRotation() * toBt(impl_->rotation));
}

void Collider::setWorldPose(glm::vec3 position, glm::quat rotation) {
    if (impl_->body) return;
    impl_->position = position;
    impl_->rotation = rotation;
    impl_->object->setWorldTransform(impl_->localTransform());
    // Resting objects are left out of the step's bounds update, so the broadphase learns of the
    // move here.
    impl_->world->dynamics.updateSingleAabb(impl_->object.get());
    if (!impl_->trigger) impl_->world->staticCollidersChanged();
}

}  // namespace platform::physics
