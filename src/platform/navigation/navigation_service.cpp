/*
 * Keeps one navigation mesh and one crowd of agents in step with the surfaces and agents
 * registered here. A changed surface or setting only raises dirty_; the next mesh() call rebuilds,
 * taking the mesh from the first source that has it. The crowd is made from the mesh, so it is
 * dropped before the mesh is, and the agents' crowdId then falls back to -1 until a navigation
 * step adds them again. Surfaces and agents are held as plain pointers, so they must be removed
 * here before they are destroyed.
 */
#include "platform/navigation/navigation_service.h"

#include <algorithm>
#include <chrono>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_files.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/transform.h"

namespace platform {

namespace {

// Continues an FNV-1a hash from h over the text's bytes, so the order in which texts are mixed in
// matters too.
uint64_t mix(uint64_t h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    h ^= 0xff;  // ends each text, so "ab"+"c" differs from "a"+"bc"
    return h * 0x100000001b3ull;
}

}  // namespace

const char* describe(NavMeshOrigin origin) {
    switch (origin) {
    case NavMeshOrigin::Built: return "built";
    case NavMeshOrigin::Kept: return "kept from an earlier load";
    case NavMeshOrigin::Stored: return "loaded from the game's files";
    case NavMeshOrigin::Cached: return "loaded from the cache";
    }
    return "?";
}

NavigationService::NavigationService(Engine& engine) : engine_(engine) {}
NavigationService::~NavigationService() = default;

void NavigationService::setSettings(const NavMeshSettings& settings) {
    settings_ = settings;
    dirty_ = true;
}

void NavigationService::addSurface(NavMeshSurface& surface) {
    surfaces_.push_back(&surface);
    dirty_ = true;
}

void NavigationService::removeSurface(NavMeshSurface& surface) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), &surface), surfaces_.end());
    dirty_ = true;
}

// The agent joins the crowd in the next navigation step. A destination it already has is marked as
// changed so that it is handed over then.
void NavigationService::addAgent(NavMeshAgent& agent) {
    agent.crowdId = -1;
    agent.destinationChanged = agent.hasDestination();
    agents_.push_back(&agent);
}

void NavigationService::removeAgent(NavMeshAgent& agent) {
    // Leaves the crowd first, while the id is still known.
    if (crowd_ && agent.crowdId >= 0) crowd_->remove(agent.crowdId);
    agent.crowdId = -1;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

// The pointer holds until the next rebuild, which destroys the mesh behind it.
const NavMesh* NavigationService::mesh() {
    if (dirty_) rebuild();
    return mesh_.get();
}

void NavigationService::rebuild() {
    // Cleared before the work, so that a build that fails is not tried again until something
    // changes.
    dirty_ = false;
    dropCrowd();
    mesh_.reset();
    lastBuild_ = {};
    if (surfaces_.empty()) return;

    const auto started = std::chrono::steady_clock::now();
    NavMeshGeometry geometry;
    std::string cacheName;
    uint64_t key = settings_.fingerprint();
    for (NavMeshSurface* surface : surfaces_) {
        surface->collect(geometry);
        // The first surface with a cache name names the file for the whole mesh, but the cache
        // keys of all surfaces go into the key.
        if (cacheName.empty()) cacheName = surface->cacheName;
        key = mix(key, surface->cacheKey);
    }
    // The key now covers settings, cache keys and geometry, so a mesh saved under the same file
    // name for other input can be told apart.
    key ^= geometry.hash() * 0x9e3779b97f4a7c15ull;

    std::string file, stored;
    // Without a cache name both paths stay empty and no file is read or written; without a cache
    // directory only the stored file is tried.
    if (!cacheName.empty()) {
        const std::string name = navmesh_files::fileNameFor(cacheName);
        stored = engine_.resources().assetsDir() + "/tracks/navmesh/" + name;
        if (!cacheDirectory_.empty()) file = cacheDirectory_ + "/" + name;
    }
    // Each source that fails leaves mesh_ null, which lets the next one try. The last branch
    // builds, leaves the origin at its reset value, Built, and writes the file, so only a newly
    // built mesh is written.
    if ((mesh_ = navmesh_files::kept(key))) lastBuild_.origin = NavMeshOrigin::Kept;
    else if (!stored.empty() && (mesh_ = navmesh_files::read(stored, key, "Stored navigation mesh")))
        lastBuild_.origin = NavMeshOrigin::Stored;
    else if (!file.empty() && (mesh_ = navmesh_files::read(file, key, "Navigation mesh cache")))
        lastBuild_.origin = NavMeshOrigin::Cached;
    else if ((mesh_ = NavMesh::build(geometry, settings_)) && !file.empty())
        navmesh_files::write(file, key, *mesh_);
    if (mesh_ && lastBuild_.origin != NavMeshOrigin::Kept) navmesh_files::keep(key, *mesh_);
    lastBuild_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    lastBuild_.cacheFile = file;
    if (!mesh_) return;
    lastBuild_.tiles = mesh_->tileCount();
    lastBuild_.polygons = mesh_->polygonCount();
    std::string from = describe(lastBuild_.origin);
    if (lastBuild_.origin == NavMeshOrigin::Stored) from = "loaded from " + stored;
    if (lastBuild_.origin == NavMeshOrigin::Cached) from = "loaded from " + file;
    log::info("Navigation mesh " + from + ": " + std::to_string(lastBuild_.tiles) + " tiles, " +
              std::to_string(lastBuild_.polygons) + " polygons in " + std::to_string(int(lastBuild_.seconds * 1000.0)) + " ms");
}

void NavigationService::makeCrowd() {
    float maxRadius = 1.0f;
    for (NavMeshAgent* agent : agents_) maxRadius = std::max(maxRadius, agent->radius);
    // Doubling leaves room to grow: 20 agents get a capacity of 32, and the crowd is made again
    // only when a 33rd arrives.
    int capacity = 8;
    while (capacity < int(agents_.size())) capacity *= 2;
    crowd_ = std::make_unique<NavCrowd>(*mesh_, capacity, maxRadius);
    if (!crowd_->valid()) {
        log::error("Navigation: Detour refused a crowd of " + std::to_string(capacity) + " agents");
        crowd_.reset();
    }
    // Ids from an earlier crowd mean nothing in this one, so the agents start over and hand in
    // their destinations again.
    for (NavMeshAgent* agent : agents_) {
        agent->crowdId = -1;
        agent->destinationChanged = agent->hasDestination();
    }
}

void NavigationService::dropCrowd() {
    crowd_.reset();
    for (NavMeshAgent* agent : agents_) {
        agent->crowdId = -1;
        agent->destinationChanged = agent->hasDestination();
    }
}

void NavigationService::afterFixedStep(double dt) {
    // mesh() is asked in every physics step that has agents, so a pending rebuild happens here
    // even when the agents' own step is skipped below.
    if (agents_.empty() || !mesh()) return;
    // Every other physics step: what the agents want, the way along paths tens of metres
    // long, turns by well under a degree in one 0.01 s step of a car.
    pendingSeconds_ += dt;
    // With a physics step of 0.01 s, the counter starts at 1: the first call makes it 2 and steps
    // by 0.01 s, the second makes it 1 and returns, the third steps by the 0.02 s gathered.
    if (++stepsSinceUpdate_ < kStepEvery) return;
    stepsSinceUpdate_ = 0;
    dt = pendingSeconds_;
    pendingSeconds_ = 0.0;
    if (!crowd_ || int(agents_.size()) > crowd_->capacity()) makeCrowd();
    if (!crowd_) return;
    for (NavMeshAgent* agent : agents_) {
        const Vec3 position = agent->transform().position();
        if (agent->crowdId < 0) agent->crowdId = crowd_->add(position, {agent->radius, agent->height, agent->speed, agent->acceleration});
        else crowd_->place(agent->crowdId, position);
        // An agent still without an id keeps its flag, so its destination waits until the crowd
        // has taken it in.
        if (agent->destinationChanged && agent->crowdId >= 0) {
            crowd_->setTarget(agent->crowdId, agent->destination());
            agent->destinationChanged = false;
        }
    }
    crowd_->update(float(dt));
}

Vec3 NavigationService::desiredVelocity(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowdId >= 0 ? crowd_->desiredVelocity(agent.crowdId) : Vec3(0.0f);
}

bool NavigationService::onMesh(const NavMeshAgent& agent) const {
    return crowd_ && agent.crowdId >= 0 && crowd_->onMesh(agent.crowdId);
}

}  // namespace platform
