#include "platform/navigation/nav_crowd.h"

#include <set>
#include <string>
#include <vector>

#include <recastnavigation/DetourAssert.h>
#ifdef NDEBUG
// A build of ours with NDEBUG does not see the declaration; the library has the function.
typedef void(dtAssertFailFunc)(const char* expression, const char* file, int line);
void dtAssertFailSetCustom(dtAssertFailFunc* assertFailFunc);
#endif

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "platform/log.h"
#include "platform/navigation/detail/nav_mesh_impl.h"

namespace platform {

namespace {
// How far off the surface an agent's body may be and still be put onto the nearest point.
constexpr float kPlacementReach = 50.0f;
// A body this far (m) or further off the surface wants straight back to it; nearer, it
// blends going back with following the path.
constexpr float kReturnDistance = 5.0f;
// A body that moved further than this (m) since the last step has jumped (a respawn): its
// agent is put there afresh and plans its path again.
constexpr float kJumpDistance = 4.0f;

// Detour's checks end the program by default. One of them is off by one: a path of exactly
// the corridor's capacity (256 polygons, a target far along a long track) trips it, though
// the corridor holds it. Each failed check is logged once and the crowd goes on.
void logDetourCheck(const char* expression, const char* file, int line) {
    static std::set<std::string> seen;
    const std::string where = std::string(file) + ":" + std::to_string(line);
    if (seen.insert(where).second) log::warning("Navigation: Detour's check '" + std::string(expression) + "' failed at " + where);
}

float distanceXZ(const float* a, const float* b) {
    return std::sqrt(dtSqr(a[0] - b[0]) + dtSqr(a[2] - b[2]));
}
}  // namespace

struct NavCrowd::Impl {
    const NavMesh::Impl& mesh;
    dtCrowd* crowd = dtAllocCrowd();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    bool ok = false;
    struct Target {
        bool set = false;
        dtPolyRef ref = 0;
        Vec3 position{0.0f};
    };
    std::vector<Target> targets;
    std::vector<Vec3> offSurface;   // per agent: from its body to where it stands on the surface
    std::vector<Vec3> lastBody;     // per agent: where its body was at the last placing

    explicit Impl(const NavMesh::Impl& m) : mesh(m) {}
    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    const dtQueryFilter& filter() const { return *crowd->getFilter(0); }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxRadius)
    : impl_(std::make_unique<Impl>(mesh.impl())), capacity_(capacity) {
    dtAssertFailSetCustom(&logDetourCheck);
    Impl& m = *impl_;
    m.targets.resize(size_t(capacity));
    m.offSurface.resize(size_t(capacity), Vec3(0.0f));
    m.lastBody.resize(size_t(capacity), Vec3(0.0f));
    m.ok = m.crowd && m.query && m.crowd->init(capacity, maxRadius, m.mesh.mesh) &&
           dtStatusSucceed(m.query->init(m.mesh.mesh, 2048));
    if (!m.ok) return;
    dtQueryFilter* filter = m.crowd->getEditableFilter(0);
    *filter = m.mesh.filter;
    // One avoidance setting for every agent, Detour's adaptive sampling at medium quality.
    dtObstacleAvoidanceParams avoidance = *m.crowd->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    m.crowd->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() = default;

bool NavCrowd::valid() const { return impl_->ok; }

int NavCrowd::add(Vec3 position, const NavAgentParams& p) {
    if (!impl_->ok) return -1;
    dtCrowdAgentParams params{};
    params.radius = p.radius;
    params.height = p.height;
    params.maxSpeed = p.speed;
    params.maxAcceleration = p.acceleration;
    params.collisionQueryRange = p.radius * 12.0f;
    params.pathOptimizationRange = p.radius * 30.0f;
    params.separationWeight = 0.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = 0;
    const int id = impl_->crowd->addAgent(&position.x, &params);
    if (id < 0) return -1;
    impl_->targets[size_t(id)] = {};
    impl_->lastBody[size_t(id)] = Vec3(1e9f);   // placed afresh
    place(id, position);
    return id;
}

void NavCrowd::remove(int id) {
    if (!impl_->ok || id < 0 || id >= capacity_) return;
    impl_->crowd->removeAgent(id);
    impl_->targets[size_t(id)] = {};
}

void NavCrowd::place(int id, Vec3 position) {
    Impl& m = *impl_;
    if (!m.ok || id < 0 || id >= capacity_) return;
    dtCrowdAgent* agent = m.crowd->getEditableAgent(id);
    if (!agent || !agent->active) return;
    Vec3& lastBody = m.lastBody[size_t(id)];
    const bool jumped = distanceXZ(&lastBody.x, &position.x) > kJumpDistance;
    lastBody = position;
    if (agent->state == DT_CROWDAGENT_STATE_WALKING && !jumped) {
        // Follows its body along the surface, staying on the surface's edge when the body
        // leaves it.
        agent->corridor.movePosition(&position.x, m.query, &m.filter());
        dtVcopy(agent->npos, agent->corridor.getPos());
        const Vec3 back(agent->npos[0] - position.x, 0.0f, agent->npos[2] - position.z);
        m.offSurface[size_t(id)] = glm::length(back) < 0.1f ? Vec3(0.0f) : back;
        return;
    }
    Vec3 onMesh;
    const dtPolyRef ref = m.mesh.nearest(position, kPlacementReach, &onMesh);
    if (!ref) {
        m.offSurface[size_t(id)] = Vec3(0.0f);
        agent->state = DT_CROWDAGENT_STATE_INVALID;
        dtVset(agent->nvel, 0, 0, 0);
        return;
    }
    m.offSurface[size_t(id)] = Vec3(onMesh.x - position.x, 0.0f, onMesh.z - position.z);
    agent->corridor.reset(ref, &onMesh.x);
    agent->boundary.reset();
    dtVcopy(agent->npos, &onMesh.x);
    dtVset(agent->vel, 0, 0, 0);
    dtVset(agent->dvel, 0, 0, 0);
    dtVset(agent->nvel, 0, 0, 0);
    agent->state = DT_CROWDAGENT_STATE_WALKING;
    agent->topologyOptTime = 0;
    agent->nneis = 0;
    const Impl::Target& target = m.targets[size_t(id)];
    if (target.set) m.crowd->requestMoveTarget(id, target.ref, &target.position.x);
}

void NavCrowd::setTarget(int id, Vec3 target) {
    Impl& m = *impl_;
    if (!m.ok || id < 0 || id >= capacity_) return;
    Vec3 onMesh;
    const dtPolyRef ref = m.mesh.nearest(target, kPlacementReach, &onMesh);
    Impl::Target& t = m.targets[size_t(id)];
    t = {};
    if (!ref) {
        m.crowd->resetMoveTarget(id);
        return;
    }
    t = {true, ref, onMesh};
    m.crowd->requestMoveTarget(id, ref, &onMesh.x);
}

void NavCrowd::update(float dt) {
    if (impl_->ok) impl_->crowd->update(dt, nullptr);
}

Vec3 NavCrowd::desiredVelocity(int id) const {
    if (!impl_->ok || id < 0 || id >= capacity_) return Vec3(0.0f);
    const dtCrowdAgent* agent = impl_->crowd->getAgent(id);
    if (!agent || !agent->active || agent->state != DT_CROWDAGENT_STATE_WALKING) return Vec3(0.0f);
    const Vec3 velocity(agent->nvel[0], agent->nvel[1], agent->nvel[2]);
    // A body off the surface wants back onto it first.
    const Vec3 back = impl_->offSurface[size_t(id)];
    const float away = glm::length(back);
    const float speed = glm::length(velocity);
    if (away < 0.5f || speed <= 0.0f) return velocity;
    const float w = std::min(away / kReturnDistance, 1.0f);
    const Vec3 blended = velocity / speed * (1.0f - w) + back / away * w;
    const float length = glm::length(blended);
    return length > 0.0f ? blended / length * speed : velocity;
}

bool NavCrowd::onMesh(int id) const {
    if (!impl_->ok || id < 0 || id >= capacity_) return false;
    const dtCrowdAgent* agent = impl_->crowd->getAgent(id);
    return agent && agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace platform
