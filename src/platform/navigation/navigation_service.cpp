#include "platform/navigation/navigation_service.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_crowd.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/transform.h"

namespace platform {

namespace {

constexpr char kCacheMagic[8] = {'G', 'L', 'N', 'A', 'V', 'M', 'S', 'H'};

uint64_t mix(uint64_t h, const std::string& text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    h ^= 0xff;  // ends each text, so "ab"+"c" differs from "a"+"bc"
    return h * 0x100000001b3ull;
}

// Keeps a cache name to a plain file name.
std::string fileNameFor(const std::string& cacheName) {
    std::string out;
    for (char c : cacheName) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return out + ".navmesh";
}

}  // namespace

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

void NavigationService::addAgent(NavMeshAgent& agent) {
    agent.crowdId = -1;
    agent.destinationChanged = agent.hasDestination();
    agents_.push_back(&agent);
}

void NavigationService::removeAgent(NavMeshAgent& agent) {
    if (crowd_ && agent.crowdId >= 0) crowd_->remove(agent.crowdId);
    agent.crowdId = -1;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

const NavMesh* NavigationService::mesh() {
    if (dirty_) rebuild();
    return mesh_.get();
}

void NavigationService::rebuild() {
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
        if (cacheName.empty()) cacheName = surface->cacheName;
        key = mix(key, surface->cacheKey);
    }
    key ^= geometry.hash() * 0x9e3779b97f4a7c15ull;

    std::string file;
    if (!cacheName.empty() && !cacheDirectory_.empty()) file = cacheDirectory_ + "/" + fileNameFor(cacheName);
    if (!file.empty()) mesh_ = loadCached(file, key);
    lastBuild_.fromCache = mesh_ != nullptr;
    if (!mesh_) {
        mesh_ = NavMesh::build(geometry, settings_);
        if (mesh_ && !file.empty()) writeCache(file, key, *mesh_);
    }
    lastBuild_.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    lastBuild_.cacheFile = file;
    if (!mesh_) return;
    lastBuild_.tiles = mesh_->tileCount();
    lastBuild_.polygons = mesh_->polygonCount();
    log::info("Navigation mesh " + std::string(lastBuild_.fromCache ? "loaded from " + file : "built") + ": " +
              std::to_string(lastBuild_.tiles) + " tiles, " + std::to_string(lastBuild_.polygons) + " polygons in " +
              std::to_string(int(lastBuild_.seconds * 1000.0)) + " ms");
}

static uint64_t checksum(const uint8_t* data, size_t size) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Cache file: the magic word, the key, a checksum of the rest, then the mesh's bytes. The
// checksum keeps a damaged file from ever reaching Detour.
std::unique_ptr<NavMesh> NavigationService::loadCached(const std::string& file, uint64_t key) const {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t header = sizeof kCacheMagic + 2 * sizeof key;
    uint64_t stored = 0, sum = 0;
    if (bytes.size() >= header) {
        std::memcpy(&stored, bytes.data() + sizeof kCacheMagic, sizeof stored);
        std::memcpy(&sum, bytes.data() + sizeof kCacheMagic + sizeof stored, sizeof sum);
    }
    if (bytes.size() < header || std::memcmp(bytes.data(), kCacheMagic, sizeof kCacheMagic) != 0) {
        log::warning("Navigation mesh cache " + file + " is not a cached mesh; building it again");
        return nullptr;
    }
    if (stored != key) {
        log::info("Navigation mesh cache " + file + " was made from other track data; building it again");
        return nullptr;
    }
    std::unique_ptr<NavMesh> mesh;
    if (checksum(bytes.data() + header, bytes.size() - header) == sum)
        mesh = NavMesh::fromBytes(std::vector<uint8_t>(bytes.begin() + long(header), bytes.end()));
    if (!mesh) log::warning("Navigation mesh cache " + file + " cannot be read; building it again");
    return mesh;
}

void NavigationService::writeCache(const std::string& file, uint64_t key, const NavMesh& mesh) const {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), error);
    const std::string temporary = file + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        const std::vector<uint8_t> bytes = mesh.toBytes();
        out.write(kCacheMagic, sizeof kCacheMagic);
        out.write(reinterpret_cast<const char*>(&key), sizeof key);
        const uint64_t sum = checksum(bytes.data(), bytes.size());
        out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            log::warning("Navigation mesh cache " + file + " cannot be written; the mesh will be built at each load");
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) log::warning("Navigation mesh cache " + file + " cannot be written: " + error.message());
}

void NavigationService::makeCrowd() {
    float maxRadius = 1.0f;
    for (NavMeshAgent* agent : agents_) maxRadius = std::max(maxRadius, agent->radius);
    int capacity = 8;
    while (capacity < int(agents_.size())) capacity *= 2;
    crowd_ = std::make_unique<NavCrowd>(*mesh_, capacity, maxRadius);
    if (!crowd_->valid()) {
        log::error("Navigation: Detour refused a crowd of " + std::to_string(capacity) + " agents");
        crowd_.reset();
    }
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
    if (agents_.empty() || !mesh()) return;
    // Every other physics step: what the agents want, the way along paths tens of metres
    // long, turns by well under a degree in one 0.01 s step of a car.
    pendingSeconds_ += dt;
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
