#pragma once
// The scene side of navigation: one navigation mesh for the scene's `NavMeshSurface`s and
// the path-finding agents (`NavMeshAgent`) on it. The mesh is built (or taken from where it
// was kept, stored or cached: nav_mesh_files.h) the first time it is needed after the surfaces changed: in practice in the first
// physics step of a level. After every second physics step the agents are put where their
// objects are and take one step of path following and avoidance (as long as the two), so
// their desired velocities are ready for the next steps. Everything runs on the main thread in a fixed order: a run is
// the same for the same seed.
//
//   auto& navigation = engine.service<NavigationService>();
//   const NavMesh* mesh = navigation.mesh();          // null when there is no surface
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation/nav_mesh.h"

namespace platform {

class NavCrowd;
class NavMeshAgent;
class NavMeshSurface;

// Where the mesh came from (the order they are tried in is in nav_mesh_files.h).
enum class NavMeshOrigin { Built, Kept, Stored, Cached };
const char* describe(NavMeshOrigin origin);

struct NavMeshBuildReport {
    NavMeshOrigin origin = NavMeshOrigin::Built;
    double seconds = 0.0;       // wall time of the build or the load
    int tiles = 0;
    int polygons = 0;
    std::string cacheFile;      // in the data directory; empty when not cached
};

class NavigationService : public EngineService {
public:
    explicit NavigationService(Engine& engine);
    ~NavigationService() override;

    // Where cached meshes are kept (the data directory's "navmesh" folder); empty: nowhere.
    void setCacheDirectory(std::string directory) { cacheDirectory_ = std::move(directory); }
    const std::string& cacheDirectory() const { return cacheDirectory_; }
    void setSettings(const NavMeshSettings& settings);
    const NavMeshSettings& settings() const { return settings_; }

    // The mesh of the current surfaces; built or loaded when they changed. Null when there
    // are none or no mesh could be made of them (logged once per change).
    const NavMesh* mesh();
    const NavMeshBuildReport& lastBuild() const { return lastBuild_; }

    // Steps the agents (after the components' fixed steps).
    void afterFixedStep(double dt) override;

    // --- kept up to date by the components ---
    void addSurface(NavMeshSurface& surface);
    void removeSurface(NavMeshSurface& surface);
    void surfacesChanged() { dirty_ = true; }
    void addAgent(NavMeshAgent& agent);
    void removeAgent(NavMeshAgent& agent);
    Vec3 desiredVelocity(const NavMeshAgent& agent) const;
    bool onMesh(const NavMeshAgent& agent) const;

private:
    void rebuild();
    void makeCrowd();
    void dropCrowd();

    Engine& engine_;
    std::string cacheDirectory_;
    NavMeshSettings settings_;
    std::vector<NavMeshSurface*> surfaces_;
    std::vector<NavMeshAgent*> agents_;
    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    NavMeshBuildReport lastBuild_;
    bool dirty_ = false;
    static constexpr int kStepEvery = 2;   // physics steps per navigation step
    int stepsSinceUpdate_ = kStepEvery - 1;   // the first physics step steps navigation
    double pendingSeconds_ = 0.0;
};

}  // namespace platform
