#pragma once
// The live objects of the running scene, their timers and routines, and the
// lifecycle steps the engine runs over them.
//
// Objects are kept in creation order; every search (by name, by tag) returns
// matches in that order, so the first object created wins.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/routines.h"
#include "platform/step_list.h"
#include "platform/timers.h"

namespace platform {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }

    // A new object; its components load as they are attached (see GameObject::attach).
    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // The object, its children and components go at the end of the frame (or after a delay in game time).
    void destroy(GameObject& object, double delaySeconds = 0);
    // The object (a root) is kept when the next scene replaces this one.
    void keepOnLoad(GameObject& object);

    // Active objects only, in creation order. A name with '/' is a path from a root object.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findIncludingInactive(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->activeInHierarchy())
                for (auto& c : o->components())
                    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // The components walked in each recurring step, in walk order.
    const StepList& fixedSteps() const { return fixedSteps_; }
    const StepList& updates() const { return updates_; }
    const StepList& lateSteps() const { return lateSteps_; }

    Timers& timers() { return timers_; }
    Routines& routines() { return routines_; }

    // --- driven by the engine ---
    // While batching (a scene or template being built), attached components wait and
    // load together when the batch ends, all loads before any start.
    void beginBatch();
    void endBatch();
    void runPendingStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runDestroyQueue();
    // Removes every object not kept on load, then names the scene.
    void replace(std::string name);

    // Called by objects and components.
    void componentAttached(Component& component);
    void componentActivated(Component& component);
    void componentDeactivated(Component& component);

private:
    template <class Step>
    void runStep(StepList& list, const char* stepName, Step step);
    void destroyNow(GameObject& object);
    void collectSubtree(GameObject& object, std::vector<GameObject*>& out);
    GameObject* findByPath(std::string_view path, bool includeInactive) const;

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> pendingLoad_;
    std::vector<Component*> pendingStart_;
    StepList fixedSteps_, updates_, lateSteps_;
    struct DelayedDestroy { GameObject* object; double due; };
    std::vector<DelayedDestroy> destroyQueue_;
    Timers timers_;
    Routines routines_;
    int batchDepth_ = 0;
    uint64_t nextObjectId_ = 1;
};

}  // namespace platform
