#include "platform/engine.h"

#include <algorithm>
#include <atomic>

#include "platform/log.h"
#include "platform/scene_builder.h"

namespace platform {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      resources_(config_.assetsDir),
      prefs_(std::move(config_.prefs)),
      clock_(config_.clock ? std::move(config_.clock) : std::make_unique<SystemClock>()),
      random_(config_.seed),
      scenes_(*this),
      scene_(std::make_unique<Scene>(*this)),
      frameSeconds_(config_.frameSeconds) {
    scenes_.loaded.add([this](const std::string&) {
        for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->onSceneReplaced();
    });
}

size_t Engine::nextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine::~Engine() {
    // Objects go first: their components may still talk to services as they are destroyed.
    scene_.reset();
    serviceOrder_.clear();
    serviceBySlot_.clear();
    services_.clear();
}

bool Engine::boot() {
    const auto* build = resources_.loadFile("build.json");
    if (!build || !build->contains("scenes") || !(*build)["scenes"].is_array() || (*build)["scenes"].empty()) {
        log::error("assets/build.json lists no scenes; nothing to start");
        return false;
    }
    std::vector<std::string> names;
    for (auto& n : (*build)["scenes"])
        if (n.is_string()) names.push_back(n.get<std::string>());
    if (names.empty()) {
        log::error("assets/build.json: \"scenes\" should list scene names; nothing to start");
        return false;
    }
    scenes_.setBuildScenes(names);
    if (auto it = build->find("fixedStep"); it != build->end() && it->is_number() && it->get<double>() > 0)
        time_.fixedDeltaTime = it->get<double>();
    return boot(names.front());
}

bool Engine::boot(const std::string& firstScene) { return scenes_.loadNow(firstScene); }

// One frame, in this order:
//  1. clocks: real time moves by the frame; game time by the frame (at most
//     maximumDeltaTime) times the time scale
//  2. input queued since the last frame becomes this frame's; the services see it first
//     (the interface takes the keys it uses: typing into a field, moving the selection)
//  3. start steps of components added since the last frame
//  4. delayed and repeating calls that are due
//  5. fixed steps, as many as the game time owes (accumulator): each runs every
//     component's fixed step, then the services (physics and its trigger and
//     contact reports), then routines waiting for the next fixed step
//     then the services hear how far into the next step the frame ends (a window draws
//     moving bodies that far between their last two poses)
//  6. start steps of components added during the fixed steps
//  7. per-frame steps
//  8. routines waiting for the next frame or for a time
//  9. late steps
// 10. services' frame work (sound, rendering)
// 11. objects destroyed during the frame go
// 12. a pending scene load replaces the scene
void Engine::frame(double realSeconds) {
    time_.frameCount += 1;
    time_.inFrame = true;
    time_.unscaledDeltaTime = realSeconds;
    time_.realtimeSinceStartup += realSeconds;
    time_.deltaTime = std::min(realSeconds, time_.maximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    input_.beginFrame();
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->beforeFrame();
    scene_->runPendingStarts();
    scene_->timers().runDue(time_.time);

    fixedAccumulator_ += time_.deltaTime;
    // A small tolerance keeps float drift from skipping a step that is due.
    while (time_.fixedDeltaTime > 0 && fixedAccumulator_ >= time_.fixedDeltaTime - 1e-9) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        scene_->runFixedUpdate();
        for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterFixedStep(time_.fixedDeltaTime);
        time_.inFixedStep = false;
        scene_->routines().resumeAfterFixedStep();
    }
    const double share = fixedStepShare();
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterFixedSteps(share);

    scene_->runPendingStarts();
    scene_->runUpdate();
    scene_->routines().resumeAfterFrame();
    scene_->runLateUpdate();
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterFrame(realSeconds);
    scene_->runDestroyQueue();
    scenes_.runPending();
    time_.inFrame = false;
}

double Engine::fixedStepShare() const {
    if (time_.fixedDeltaTime <= 0) return 0.0;
    return std::clamp(fixedAccumulator_ / time_.fixedDeltaTime, 0.0, 1.0);
}

void Engine::runFor(double gameSeconds) {
    double gameTarget = time_.time + gameSeconds;
    double realTarget = time_.realtimeSinceStartup + gameSeconds;
    while (time_.time < gameTarget - 1e-9 && !quitRequested_) {
        if (time_.timeScale <= 0 && time_.realtimeSinceStartup >= realTarget - 1e-9) break;
        frame(frameSeconds_);
    }
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count && !quitRequested_; ++i) frame(frameSeconds_);
}

GameObject* Engine::instantiate(std::string_view resourcePath, Vec3 position, Quat rotation, Transform* parent) {
    return instantiateAt(resourcePath, std::pair(position, rotation), parent);
}

GameObject* Engine::instantiate(std::string_view resourcePath, Transform* parent) {
    return instantiateAt(resourcePath, std::nullopt, parent);
}

GameObject* Engine::instantiateAt(std::string_view resourcePath, std::optional<std::pair<Vec3, Quat>> pose, Transform* parent) {
    const auto* data = resources_.load(resourcePath);
    if (!data) {
        log::error("cannot create '" + std::string(resourcePath) + "': no such resource");
        return nullptr;
    }
    SceneBuilder builder(*this, "resource '" + std::string(resourcePath) + "'");
    scene_->beginBatch();
    GameObject* root = nullptr;
    try {
        root = builder.build(*data, parent);
        if (root && pose) {
            root->transform().setPosition(pose->first);
            root->transform().setRotation(pose->second);
        }
        builder.resolveReferences();
    } catch (const std::exception& e) {
        log::error("resource '" + std::string(resourcePath) + "': data the loader could not read (" + e.what() + ")");
    }
    scene_->endBatch();
    return root;
}

}  // namespace platform
