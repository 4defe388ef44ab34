#include "platform/physics_scene/physics_service.h"

#include <algorithm>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/collider_component.h"
#include "platform/physics_scene/rigidbody.h"

namespace platform {

PhysicsService::PhysicsService(Engine& engine) : engine_(engine) {}

PhysicsService::~PhysicsService() = default;

void PhysicsService::addBody(Rigidbody& body) {
    if (std::find(bodies_.begin(), bodies_.end(), &body) != bodies_.end()) return;
    // Poses are written back parents first, so a body below another lands where it belongs.
    auto at = std::find_if(bodies_.begin(), bodies_.end(), [&](Rigidbody* b) { return b->depth() > body.depth(); });
    bodies_.insert(at, &body);
}

void PhysicsService::removeBody(Rigidbody& body) { std::erase(bodies_, &body); }

void PhysicsService::forgetCollider(const ColliderComponent& collider) {
    std::erase_if(overlaps_, [&](const Overlap& o) { return o.trigger == &collider || o.other == &collider; });
}

std::optional<RaycastHit> PhysicsService::raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                  const Rigidbody* ignore) const {
    return toSceneHit(world_.raycast(origin, direction, maxDistance, layerMask, ignore ? ignore->bodyHandle() : nullptr));
}

std::optional<RaycastHit> PhysicsService::shortRaycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                       uint32_t layerMask, const Rigidbody* ignore) {
    return toSceneHit(world_.groundRaycast(origin, direction, maxDistance, layerMask, ignore ? ignore->bodyHandle() : nullptr));
}

std::optional<RaycastHit> PhysicsService::toSceneHit(const std::optional<physics::RayHit>& hit) {
    if (!hit) return std::nullopt;
    RaycastHit out;
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    out.collider = hit->collider ? static_cast<ColliderComponent*>(hit->collider->userData()) : nullptr;
    out.object = out.collider ? &out.collider->gameObject() : nullptr;
    return out;
}

// One physics step, after the components' fixed steps:
//  1. bodies whose objects game code moved since the last step are put there
//  2. the world steps (wheels, then bodies)
//  3. body poses go back to their objects
//  4. trigger enter/exit, then contacts, to the components of the objects involved
void PhysicsService::afterFixedStep(double dt) {
    takeOverMovedObjects();
    const bool drawBetween = engine_.interpolatesPoses();
    if (drawBetween)
        for (Rigidbody* rb : bodies_) rb->drawnPose().noteStepStart(*rb->bodyHandle());
    world_.step(float(dt));
    ++steps_;
    writeBackPoses();
    if (drawBetween)
        for (Rigidbody* rb : bodies_) rb->drawnPose().noteStepEnd(*rb->bodyHandle());
    collectEvents();
    dispatchTriggers();
    dispatchContacts();
}

// A window's frame: between the last two steps by the share of a step game time has run
// past the last one. Every body is looked at before any moves, because moving a parent
// moves the bodies below it.
void PhysicsService::afterFixedSteps(double stepShare) {
    if (!engine_.interpolatesPoses()) return;
    for (Rigidbody* rb : bodies_) rb->drawnPose().hold(*rb);
    for (Rigidbody* rb : bodies_) rb->drawnPose().drawBetweenSteps(*rb, float(stepShare));
    for (Rigidbody* rb : bodies_) rb->drawnPose().rememberDrawn(*rb);
    drawnBetweenSteps_ = true;
}

// Everything from here to the frame's fixed steps sees the physics poses again.
void PhysicsService::beforeFrame() {
    if (!drawnBetweenSteps_) return;
    drawnBetweenSteps_ = false;
    for (Rigidbody* rb : bodies_) rb->drawnPose().noteMoves(*rb);
    for (Rigidbody* rb : bodies_) rb->drawnPose().putBack(*rb);
}

void PhysicsService::takeOverMovedObjects() {
    for (Rigidbody* rb : bodies_) rb->takeOverObjectPose();
}

void PhysicsService::writeBackPoses() {
    for (Rigidbody* rb : bodies_) {
        physics::RigidBody* body = rb->body();
        if (!body || body->isSleeping()) continue;
        rb->transform().setPosition(body->position());
        rb->transform().setRotation(body->rotation());
    }
    // A body below another moved with it; remember where every object is now.
    for (Rigidbody* rb : bodies_) rb->rememberObjectPose(rb->transform().position(), rb->transform().rotation());
}

void PhysicsService::collectEvents() {
    pendingTriggers_.clear();
    pendingContacts_.clear();
    auto component = [](physics::Collider* c) { return c ? static_cast<ColliderComponent*>(c->userData()) : nullptr; };
    for (const auto& e : world_.triggerEvents()) {
        ColliderComponent* trigger = component(e.trigger);
        ColliderComponent* other = component(e.other);
        if (trigger && other) pendingTriggers_.push_back({e.kind == physics::TriggerEvent::Kind::Enter, trigger, other});
    }
    for (const auto& e : world_.contactEvents()) {
        ColliderComponent* a = component(e.a);
        ColliderComponent* b = component(e.b);
        if (a && b) pendingContacts_.push_back({a, b, e});
    }
}

bool PhysicsService::overlapping(const ColliderComponent* trigger, const void* otherKey) const {
    return std::any_of(overlaps_.begin(), overlaps_.end(),
                       [&](const Overlap& o) { return o.trigger == trigger && o.otherKey == otherKey; });
}

void PhysicsService::dispatchTriggers() {
    auto keyOf = [](const ColliderComponent* c) -> const void* {
        return c->attachedRigidbody() ? static_cast<const void*>(c->attachedRigidbody()) : c;
    };
    // Entries first: a body whose overlap moves from one of its colliders to another
    // within a step stays inside without a report.
    for (const auto& p : pendingTriggers_) {
        if (!p.enter || !p.trigger->handle() || !p.other->handle()) continue;
        const void* key = keyOf(p.other);
        const bool inside = overlapping(p.trigger, key);
        overlaps_.push_back({p.trigger, p.other, key});
        if (!inside) sendTrigger(true, *p.trigger, *p.other);
    }
    for (const auto& p : pendingTriggers_) {
        if (p.enter) continue;
        auto it = std::find_if(overlaps_.begin(), overlaps_.end(),
                               [&](const Overlap& o) { return o.trigger == p.trigger && o.other == p.other; });
        if (it == overlaps_.end()) continue;  // one side left the world meanwhile
        const void* key = it->otherKey;
        overlaps_.erase(it);
        if (!overlapping(p.trigger, key)) sendTrigger(false, *p.trigger, *p.other);
    }
}

namespace {

GameObject* bodyObject(const ColliderComponent& c) {
    return c.attachedRigidbody() ? &c.attachedRigidbody()->gameObject() : nullptr;
}

// The collider's object and, when different, its rigid body's: the components whose type
// hears this kind of report (most of a car's do not).
template <class Event, class Deliver>
void deliverToSide(const ColliderComponent& own, const Event& event, uint8_t report, Deliver deliver) {
    GameObject* objects[2] = {&own.gameObject(), bodyObject(own)};
    if (objects[1] == objects[0]) objects[1] = nullptr;
    for (GameObject* object : objects) {
        if (!object || !object->anyComponentTakes(report) || !object->activeInHierarchy()) continue;
        for (size_t i = 0; i < object->components().size(); ++i) {
            Component& c = *object->components()[i];
            if (!c.takes(report) || !c.isActiveAndEnabled()) continue;
            try {
                deliver(c, event);
            } catch (const std::exception& e) {
                log::error(c.typeName() + " on '" + c.name() + "': collision report failed: " + e.what());
            }
        }
    }
}

template <class Event>
Event aboutOther(ColliderComponent& own, ColliderComponent& other) {
    Event e;
    e.other = &other.gameObject();
    e.otherTag = other.gameObject().tag();
    e.otherBody = bodyObject(other);
    e.otherCollider = &other;
    e.ownCollider = &own;
    return e;
}

}  // namespace

void PhysicsService::sendTrigger(bool enter, ColliderComponent& trigger, ColliderComponent& other) {
    auto deliver = [enter](Component& c, const TriggerEvent& e) {
        if (enter) c.onTriggerEnter(e);
        else c.onTriggerExit(e);
    };
    deliverToSide(trigger, aboutOther<TriggerEvent>(trigger, other), kTriggerReports, deliver);
    deliverToSide(other, aboutOther<TriggerEvent>(other, trigger), kTriggerReports, deliver);
}

void PhysicsService::dispatchContacts() {
    auto deliver = [](Component& c, const ContactEvent& e) { c.onContactStay(e); };
    for (auto& p : pendingContacts_) {
        if (!p.a->handle() || !p.b->handle()) continue;
        ContactEvent forA = aboutOther<ContactEvent>(*p.a, *p.b);
        forA.point = p.event.point;
        forA.normal = p.event.normal;
        forA.impulse = p.event.impulse;
        forA.began = p.event.began;
        deliverToSide(*p.a, forA, kContactReports, deliver);
        if (!p.a->handle() || !p.b->handle()) continue;
        ContactEvent forB = aboutOther<ContactEvent>(*p.b, *p.a);
        forB.point = p.event.point;
        forB.normal = -p.event.normal;
        forB.impulse = p.event.impulse;
        forB.began = p.event.began;
        deliverToSide(*p.b, forB, kContactReports, deliver);
    }
}

}  // namespace platform
