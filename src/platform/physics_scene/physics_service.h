#pragma once
// The scene side of physics: one physics world per engine, stepped after the components'
// fixed steps (so it stands still at time scale 0). Before each step it takes over poses
// that game code gave to rigid bodies' objects; after it, it writes the bodies' poses back
// to their objects and tells the components of the objects involved about trigger volumes
// entered and left and about contacts.
//
// In a window (Engine::interpolatesPoses) moving bodies are drawn between their last two
// steps after the frame's fixed steps, and put back where physics has them before the next
// frame's (see DrawnPose); headless, objects always stand at their physics pose.
//
//   auto& physics = engine.service<PhysicsService>();
//   if (auto hit = physics.raycast(origin, Vec3(0, -1, 0), 10.0f)) ...
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/physics/physics_world.h"
#include "platform/physics_scene/physics_events.h"

namespace platform {

class ColliderComponent;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    ColliderComponent* collider = nullptr;
    GameObject* object = nullptr;           // the collider's object
};

class PhysicsService : public EngineService {
public:
    explicit PhysicsService(Engine& engine);
    ~PhysicsService() override;

    physics::World& world() { return world_; }
    Engine& engine() { return engine_; }

    // Which layers collide with (and trigger) each other; all do at first.
    void setLayersCollide(int layerA, int layerB, bool collide) { world_.setLayersCollide(layerA, layerB, collide); }

    // Closest solid collider on the masked layers; trigger volumes and the ignored body's
    // colliders are passed through.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      uint32_t layerMask = physics::kAllLayers,
                                      const Rigidbody* ignore = nullptr) const;
    // The same hit as raycast, found through the world's grid of static colliders rather
    // than its broadphase: much cheaper for rays of a few tens of metres, such as a driver's.
    std::optional<RaycastHit> shortRaycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           uint32_t layerMask = physics::kAllLayers,
                                           const Rigidbody* ignore = nullptr);

    // Physics steps taken so far.
    int64_t steps() const { return steps_; }

    void beforeFrame() override;
    void afterFixedStep(double dt) override;
    void afterFixedSteps(double stepShare) override;

    // --- kept up to date by the physics components ---
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    // A collider left the world: its open trigger overlaps end without a report.
    void forgetCollider(const ColliderComponent& collider);

private:
    static std::optional<RaycastHit> toSceneHit(const std::optional<physics::RayHit>& hit);

    struct Overlap {
        ColliderComponent* trigger;
        ColliderComponent* other;
        const void* otherKey;   // the other side's body, or its collider when static
    };
    struct PendingTrigger {
        bool enter;
        ColliderComponent* trigger;
        ColliderComponent* other;
    };
    struct PendingContact {
        ColliderComponent* a;
        ColliderComponent* b;
        physics::ContactEvent event;
    };

    void takeOverMovedObjects();
    void writeBackPoses();
    void collectEvents();
    void dispatchTriggers();
    void dispatchContacts();
    bool overlapping(const ColliderComponent* trigger, const void* otherKey) const;
    void sendTrigger(bool enter, ColliderComponent& trigger, ColliderComponent& other);

    Engine& engine_;
    physics::World world_;
    std::vector<Rigidbody*> bodies_;        // parents before the bodies below them
    std::vector<Overlap> overlaps_;
    std::vector<PendingTrigger> pendingTriggers_;
    std::vector<PendingContact> pendingContacts_;
    int64_t steps_ = 0;
    bool drawnBetweenSteps_ = false;   // objects stand at drawn poses until the next frame
};

}  // namespace platform
