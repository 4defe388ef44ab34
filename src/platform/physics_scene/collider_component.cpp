/*
 * Keeps a collider component's counterpart in the physics world in step with the component being
 * switched on and off. Enabling either hands the component to its owning Rigidbody or creates a
 * static collider, and createOn turns the settings and transform into a ColliderDesc. handle_ and
 * body_ are set together on success and cleared together when the collider goes.
 */
#include "platform/physics_scene/collider_component.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/rigidbody.h"

namespace platform {

void ColliderComponent::fields(FieldVisitor& v) {
    v.field("isTrigger", isTrigger);
    v.field("center", center);
    v.field("friction", friction);
    v.field("restitution", restitution);
}

void ColliderComponent::copySettingsTo(ColliderComponent& copy) const {
    copy.isTrigger = isTrigger;
    copy.center = center;
    copy.friction = friction;
    copy.restitution = restitution;
}

void ColliderComponent::onEnable() {
    if (!service_) service_ = &engine().service<PhysicsService>();
    if (Rigidbody* rb = owningRigidbody(gameObject())) rb->attach(*this);
    else createOn(nullptr);
}

void ColliderComponent::onDisable() {
    // Detaching comes first because destroyHandle clears body_.
    if (body_) body_->detach(*this);
    destroyHandle();
}

void ColliderComponent::onDestroy() { onDisable(); }

void ColliderComponent::rebuild() {
    if (!isActiveAndEnabled() || !service_) return;
    onDisable();
    onEnable();
}

void ColliderComponent::createOn(Rigidbody* rb) {
    if (!service_) service_ = &engine().service<PhysicsService>();
    // Removes any earlier collider first, so a repeated call cannot leave two; the early returns
    // and a failed creation then end with a null handle.
    destroyHandle();
    if (!hasShape()) return;
    if (rb && staticOnly() && !isTrigger) {
        log::error(typeName() + " on '" + name() + "' cannot move with a rigid body; it is left out of the physics world");
        return;
    }
    const Transform& t = transform();
    const Vec3 scale = t.lossyScale();
    // The offset is scaled, then turned, then moved. A center of (1, 0, 0) at scale 2, turned 90
    // degrees about Y, lands 2 units along -Z from the object.
    const Vec3 worldPosition = t.position() + t.rotation() * (center * scale);
    const Quat worldRotation = t.rotation() * shapeRotation();

    physics::ColliderDesc desc;
    desc.shape = shape(scale);
    if (rb) {
        const Transform& bt = rb->transform();
        // Undoes only the body's rotation and position, not its scale, as shape and offset are
        // already in world size.
        const Quat inverse = glm::inverse(bt.rotation());
        desc.position = inverse * (worldPosition - bt.position());
        desc.rotation = inverse * worldRotation;
    } else {
        desc.position = worldPosition;
        desc.rotation = worldRotation;
    }
    desc.layer = gameObject().layer();
    desc.isTrigger = isTrigger;
    // PhysicsService casts this pointer back to ColliderComponent for ray hits and events.
    desc.userData = this;
    desc.friction = friction;
    desc.restitution = restitution;
    try {
        handle_ = &service_->world().addCollider(desc, rb ? rb->body() : nullptr);
        body_ = rb;
    } catch (const std::exception& e) {
        log::error(typeName() + " on '" + name() + "' could not be made: " + e.what());
    }
}

void ColliderComponent::destroyHandle() {
    if (handle_ && service_) {
        service_->forgetCollider(*this);
        service_->world().destroyCollider(*handle_);
    }
    handle_ = nullptr;
    body_ = nullptr;
}

// Drops the pointers without destroying the collider, unlike destroyHandle.
void ColliderComponent::lostHandle() {
    if (service_) service_->forgetCollider(*this);
    handle_ = nullptr;
    body_ = nullptr;
}

}  // namespace platform
