#pragma once
// The engine: owns the clocks, the running scene, the services components use, and the
// main loop. Headless, the loop advances simulated time as fast as the CPU allows, in
// frames of a fixed length, so the same inputs always give the same run.
#include <cstdint>
#include <memory>
#include <map>
#include <optional>
#include <typeindex>
#include <vector>
#include <string>

#include "platform/clock.h"
#include "platform/component_types.h"
#include "platform/input.h"
#include "platform/prefs/prefs.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/scenes.h"
#include "platform/time.h"

namespace platform {

struct EngineConfig {
    std::string assetsDir = GRIDLINE_ASSETS_DIR;
    std::unique_ptr<Prefs> prefs;   // required
    std::unique_ptr<Clock> clock;   // the device clock; SystemClock when empty
    uint64_t seed = 1;
    double frameSeconds = 1.0 / 60.0;  // real length of one headless frame
};

// Engine-wide hooks for services that step with the loop (physics, audio, rendering).
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void beforeFrame() {}              // after the frame's input arrived, before any step
    virtual void afterFixedStep(double dt) {}  // after the fixed steps of components
    // After all of the frame's fixed steps, before the per-frame steps: `stepShare` is the
    // part of a fixed step that game time has run past the last one (0 up to 1).
    virtual void afterFixedSteps(double stepShare) {}
    virtual void afterFrame(double realDt) {}  // after late steps
    virtual void onSceneReplaced() {}
};

class Engine {
public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scene& scene() { return *scene_; }
    SceneManager& scenes() { return scenes_; }
    Resources& resources() { return resources_; }
    ComponentTypes& types() { return types_; }
    Prefs& prefs() { return *prefs_; }
    Clock& clock() { return *clock_; }
    Random& random() { return random_; }
    Input& input() { return input_; }

    // Reads assets/build.json (scene list, fixed step) and loads the first scene.
    bool boot();
    bool boot(const std::string& firstScene);

    // One frame of the main loop, `realSeconds` long.
    void frame(double realSeconds);
    // Headless: frames of the configured length until `gameSeconds` of game time have
    // passed (of real time while the time scale is 0, so a paused game still moves on).
    void runFor(double gameSeconds);
    void runFrames(int count);
    double frameSeconds() const { return frameSeconds_; }

    // Creates a template's objects at a pose; they load at once and start before their first frame.
    GameObject* instantiate(std::string_view resourcePath, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* instantiate(std::string_view resourcePath, Transform* parent = nullptr);

    // Engine services (physics, sound, widgets, rendering) by type, created on first use with
    // T(Engine&) and stepped with the loop. They live as long as the engine.
    template <class T>
    T& service() {
        const size_t slot = serviceSlot<T>();
        if (slot < serviceBySlot_.size() && serviceBySlot_[slot]) return static_cast<T&>(*serviceBySlot_[slot]);
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        serviceOrder_.push_back(created.get());
        services_.emplace(typeid(T), std::move(created));
        if (slot >= serviceBySlot_.size()) serviceBySlot_.resize(slot + 1, nullptr);
        serviceBySlot_[slot] = &ref;
        return ref;
    }
    template <class T>
    T* findService() {
        const size_t slot = serviceSlot<T>();
        return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
    }

    // Application-level requests components can make.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // A window shows the game and plays its sound. Work that only a picture or a speaker
    // needs (placing wheel models, skid volumes) is done only while this is on.
    bool presenting() const { return presenting_; }
    void setPresenting(bool on) { presenting_ = on; }
    // A window draws moving bodies between their last two physics steps, so motion is smooth
    // when frames and fixed steps do not line up. Headless games never do.
    bool interpolatesPoses() const { return interpolatesPoses_; }
    void setInterpolatesPoses(bool on) { interpolatesPoses_ = on; }
    // How far game time has run into the next fixed step, as a share of the step (0..1).
    double fixedStepShare() const;
    // Screen dimming: -1 = never sleep.
    void setSleepTimeout(int seconds) { sleepTimeout_ = seconds; }
    int sleepTimeout() const { return sleepTimeout_; }

private:
    // Every service type gets a small number on its first use (shared by all engines), so a
    // look-up, which components make every frame, is an index instead of a search by type.
    static size_t nextServiceSlot();
    template <class T>
    static size_t serviceSlot() {
        static const size_t slot = nextServiceSlot();
        return slot;
    }

    GameObject* instantiateAt(std::string_view resourcePath, std::optional<std::pair<Vec3, Quat>> pose, Transform* parent);

    EngineConfig config_;
    Time time_;
    ComponentTypes types_;
    Resources resources_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Clock> clock_;
    Random random_;
    Input input_;
    SceneManager scenes_;
    std::unique_ptr<Scene> scene_;
    std::map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceOrder_;
    std::vector<EngineService*> serviceBySlot_;
    double fixedAccumulator_ = 0;
    double frameSeconds_;
    bool quitRequested_ = false;
    bool presenting_ = false;
    bool interpolatesPoses_ = false;
    int sleepTimeout_ = 0;
};

}  // namespace platform
