#include "platform/scenes.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_builder.h"

namespace platform {

// Frame numbers: a request made during frame N (or between frames N and N+1, which
// counts as the coming frame N+1) is ready after that frame, or after the next one.
void SceneManager::loadSceneAsync(const std::string& name) {
    if (pending_) log::warning("scene load of '" + pending_->name + "' replaced by '" + name + "'");
    pending_ = Pending{name, requestFrame() + 1};
}

void SceneManager::loadScene(const std::string& name) {
    if (pending_) log::warning("scene load of '" + pending_->name + "' replaced by '" + name + "'");
    pending_ = Pending{name, requestFrame()};
}

int64_t SceneManager::requestFrame() const {
    return engine_.time().inFrame ? engine_.time().frameCount : engine_.time().frameCount + 1;
}

void SceneManager::runPending() {
    if (!pending_ || engine_.time().frameCount < pending_->readyAfterFrame) return;
    std::string name = pending_->name;
    pending_.reset();
    loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
    const nlohmann::json* data = engine_.resources().loadScene(name);
    if (!data || !data->is_object()) {
        log::error("scene '" + name + "' cannot be loaded; staying in '" + current_ + "'");
        return false;
    }
    auto& scene = engine_.scene();
    scene.replace(name);
    current_ = name;
    engine_.time().sceneStartTime = engine_.time().time;

    SceneBuilder builder(engine_, "scene '" + name + "'");
    scene.beginBatch();
    try {
        if (auto it = data->find("objects"); it != data->end()) builder.buildAll(*it, nullptr);
        builder.resolveReferences();
    } catch (const std::exception& e) {
        // Whatever was built stays; the rest of the scene is left out.
        log::error("scene '" + name + "': data the loader could not read (" + e.what() + ")");
    }
    scene.endBatch();
    scene.runPendingStarts();
    loaded.raise(name);
    return true;
}

}  // namespace platform
