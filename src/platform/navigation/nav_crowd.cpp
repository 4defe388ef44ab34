#include "platform/navigation/nav_crowd.h"

#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>

#include "platform/navigation/detail/nav_mesh_impl.h"

namespace platform {

namespace {
// How far off the surface an agent's body may be and still be put onto the nearest point.
constexpr float kPlacementReach = 10.0f;
// A body further than this from where its agent could follow it along the surface is taken
// to have jumped (a respawn): the agent is put there afresh.
constexpr float kJumpDistance = 1.0f;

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

    explicit Impl(const NavMesh::Impl& m) : mesh(m) {}
    ~Impl() {
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
    }
    const dtQueryFilter& filter() const { return *crowd->getFilter(0); }
};

NavCrowd::NavCrowd(const NavMesh& mesh, int capacity, float maxRadius)
    : impl_(std::make_unique<Impl>(mesh.impl())), capacity_(capacity) {
    Impl& m = *impl_;
    m.targets.resize(size_t(capacity));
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
    if (id >= 0) impl_->targets[size_t(id)] = {};
    if (id >= 0) place(id, position);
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
    if (agent->state == DT_CROWDAGENT_STATE_WALKING && distanceXZ(agent->npos, &position.x) < 4.0f) {
        agent->corridor.movePosition(&position.x, m.query, &m.filter());
        dtVcopy(agent->npos, agent->corridor.getPos());
        if (distanceXZ(agent->npos, &position.x) < kJumpDistance) return;
    }
    Vec3 onMesh;
    const dtPolyRef ref = m.mesh.nearest(position, kPlacementReach, &onMesh);
    if (!ref) {
        agent->state = DT_CROWDAGENT_STATE_INVALID;
        dtVset(agent->nvel, 0, 0, 0);
        return;
    }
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
    return Vec3(agent->nvel[0], agent->nvel[1], agent->nvel[2]);
}

bool NavCrowd::onMesh(int id) const {
    if (!impl_->ok || id < 0 || id >= capacity_) return false;
    const dtCrowdAgent* agent = impl_->crowd->getAgent(id);
    return agent && agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

}  // namespace platform
