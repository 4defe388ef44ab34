#pragma once
// A path-finding agent on the level's navigation mesh. It stands where its object is (the
// object is moved by others, a car for instance) and reports the velocity it wants towards
// its destination: along the shortest path over the surface, avoiding the other agents.
// Stepped by the navigation service after each physics step.
//
// `avoidancePriority` (0 most important .. 99 least) is kept for the data; Detour's
// avoidance has no priorities: every agent gives way to every other alike, which is what
// agents of one and the same priority do.
#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class NavMeshAgent : public Component {
public:
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    int avoidancePriority = 50;

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // Plans a path only when the destination really moved.
    void setDestination(Vec3 destination);
    bool hasDestination() const { return hasDestination_; }
    Vec3 destination() const { return destination_; }
    // World-space velocity the agent wants (zero without a mesh, a destination or a path).
    Vec3 desiredVelocity() const;
    bool isOnNavMesh() const;

    // --- kept by the navigation service ---
    int crowdId = -1;
    bool destinationChanged = false;

private:
    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool registered_ = false;
};

}  // namespace platform
