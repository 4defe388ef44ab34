/*
 * Connects an agent component to the navigation service: enabling registers it, disabling removes
 * it, and its velocity and on-mesh queries are passed to the service while it is registered. A new
 * destination is only stored and flagged here.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/navigation/navigation_service.h"

namespace platform {

void NavMeshAgent::fields(FieldVisitor& v) {
    v.field("radius", radius);
    v.field("height", height);
    v.field("speed", speed);
    v.field("acceleration", acceleration);
    v.field("avoidancePriority", avoidancePriority);
}

void NavMeshAgent::onEnable() {
    if (registered_) return;
    engine().service<NavigationService>().addAgent(*this);
    registered_ = true;
}

void NavMeshAgent::onDisable() {
    if (!registered_) return;
    if (auto* navigation = engine().findService<NavigationService>()) navigation->removeAgent(*this);
    registered_ = false;
}

void NavMeshAgent::setDestination(Vec3 destination) {
    // Compared with the last accepted destination, not the last one requested, so slow drift still
    // counts: two 6 mm moves in one direction are 12 mm, and the second is accepted.
    if (hasDestination_ && glm::distance(destination, destination_) < 0.01f) return;
    destination_ = destination;
    hasDestination_ = true;
    destinationChanged = true;
}

Vec3 NavMeshAgent::desiredVelocity() const {
    auto* navigation = engine().findService<NavigationService>();
    return registered_ && navigation ? navigation->desiredVelocity(*this) : Vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    auto* navigation = engine().findService<NavigationService>();
    return registered_ && navigation && navigation->onMesh(*this);
}

}  // namespace platform
