#pragma once
// Scenes by name. A load replaces the current scene: objects kept on load move over,
// everything else is destroyed with its timers and routines. Loading builds every
// object, runs every load step, then every start step, before the scene's first frame.
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"

namespace platform {

class Engine;

class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // Replaces the current scene on a later frame (at the end of the frame after this one).
    void loadSceneAsync(const std::string& name);
    // Replaces the current scene at the end of this frame.
    void loadScene(const std::string& name);
    void reloadScene() { loadScene(current_); }

    const std::string& current() const { return current_; }
    bool loading() const { return pending_.has_value(); }
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    void setBuildScenes(std::vector<std::string> scenes) { buildScenes_ = std::move(scenes); }

    // Raised after a scene has loaded and started, with its name.
    Event<const std::string&> loaded;

    // --- driven by the engine ---
    // Loads now, outside the frame (boot, tests). False when the scene has no data.
    bool loadNow(const std::string& name);
    void runPending();

private:
    struct Pending {
        std::string name;
        int64_t readyAfterFrame;  // replaced at the end of this frame
    };
    int64_t requestFrame() const;
    Engine& engine_;
    std::string current_;
    std::optional<Pending> pending_;
    std::vector<std::string> buildScenes_;
};

}  // namespace platform
