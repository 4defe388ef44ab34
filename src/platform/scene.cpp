/*
 * Owns the objects and takes their components through load, enable, start, the recurring steps,
 * disable and destroy, with each of these calls guarded against exceptions. Attached components
 * load at once or with the outermost batch, then wait in pendingStart_ until runPendingStarts;
 * only started ones take part in the steps. Destroying is split: destroy() marks and queues, and
 * runDestroyQueue removes later. The step lists and queues hold plain pointers into objects_, so
 * whatever removes an object must clear it from all of them first.
 */
#include "platform/scene.h"

#include <algorithm>
#include <functional>

#include "platform/engine.h"
#include "platform/log.h"

namespace platform {
namespace {

// A step that throws ends there, with a log line; the loop goes on.
template <class F>
void guarded(Component& c, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::error(c.typeName() + " on '" + c.name() + "': " + step + " failed: " + e.what());
    } catch (...) {
        log::error(c.typeName() + " on '" + c.name() + "': " + step + " failed");
    }
}

}  // namespace

Scene::Scene(Engine& engine) : engine_(engine), routines_(engine.time()) {}

Scene::~Scene() {
    // Tear down without running steps: the engine is going away.
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    auto& object = *objects_.back();
    object.id_ = nextObjectId_++;
    if (parent) object.transform().setParent(parent, false);
    return object;
}

// With a delay the object is not marked, so it stays fully alive until then: at game time 10 a
// delay of 2.5 queues it for 12.5. Without one, the whole subtree is marked now and the entry gets
// -1, which means due at the next run of the queue.
void Scene::destroy(GameObject& object, double delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0) {
        destroyQueue_.push_back({&object, engine_.time().time + delaySeconds});
        return;
    }
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    // Marking the children too turns away a later destroy() of one of them. Otherwise it would be
    // queued behind this object and reach destroyNow already freed.
    for (auto* o : subtree) o->destroyed_ = true;
    destroyQueue_.push_back({&object, -1});
}

// Climbs to the root because replace() looks at survives_ on root objects only.
void Scene::keepOnLoad(GameObject& object) {
    auto* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    if (root != &object) log::warning("'" + object.name() + "' is not a root object; keeping its root '" + root->name() + "'");
    root->survives_ = true;
}

void Scene::collectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (auto* child : object.transform().children()) collectSubtree(child->gameObject(), out);
}

// For "Canvas/Menu/Play" the head "Canvas" is matched against root objects only and "Menu/Play" is
// searched below it. If one root of that name lacks the rest, or its hit is inactive when that
// matters, the next root of the same name is tried.
GameObject* Scene::findByPath(std::string_view path, bool includeInactive) const {
    auto slash = path.find('/');
    auto head = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->transform().parent() || o->name() != head) continue;
        GameObject* hit = o.get();
        if (slash != std::string_view::npos) {
            auto* t = o->transform().find(path.substr(slash + 1));
            hit = t ? &t->gameObject() : nullptr;
        }
        if (hit && (includeInactive || hit->activeInHierarchy())) return hit;
    }
    return nullptr;
}

// A plain name matches at any depth, while a path has to begin at a root.
GameObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return findByPath(nameOrPath, false);
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->name() == nameOrPath) return o.get();
    return nullptr;
}

GameObject* Scene::findIncludingInactive(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) return findByPath(nameOrPath, true);
    for (auto& o : objects_)
        if (o->name() == nameOrPath) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

void Scene::beginBatch() { ++batchDepth_; }

// Only the outermost end does the work. Components on inactive objects are left unloaded here and
// load when componentActivated next reaches them.
void Scene::endBatch() {
    if (--batchDepth_ > 0) return;
    // Taking the list out first lets a load() attach components or open a batch of its own without
    // disturbing this loop.
    auto batch = std::move(pendingLoad_);
    pendingLoad_.clear();
    for (auto* c : batch) {
        if (!c->object_->activeInHierarchy() || c->loaded_) continue;
        c->loaded_ = true;
        guarded(*c, "load", [&] { c->load(); });
    }
    for (auto* c : batch) componentActivated(*c);
}

// Joins the step lists even when inactive or disabled; runStep does the filtering on each walk.
void Scene::componentAttached(Component& c) {
    if (c.steps_ & kFixedStep) fixedSteps_.add(c);
    if (c.steps_ & kUpdateStep) updates_.add(c);
    if (c.steps_ & kLateStep) lateSteps_.add(c);
    if (batchDepth_ > 0) {
        pendingLoad_.push_back(&c);
        return;
    }
    if (c.object_->activeInHierarchy()) componentActivated(c);
}

// May be called repeatedly: loaded_, enabledCalled_ and started_ let each stage through once, and
// enabledCalled_ is cleared again on deactivation. The flags are set before the calls, so a load()
// or onEnable() that leads back here does not run twice. A disabled component still loads, but
// gets no onEnable() or start() until it is enabled.
void Scene::componentActivated(Component& c) {
    if (c.object_->destroyed_ || !c.object_->activeInHierarchy()) return;
    if (batchDepth_ > 0 && !c.loaded_) return;  // loads with its batch
    if (!c.loaded_) {
        c.loaded_ = true;
        guarded(c, "load", [&] { c.load(); });
    }
    if (c.enabled_ && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        guarded(c, "enable", [&] { c.onEnable(); });
    }
    if (c.enabled_ && !c.started_ && std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end())
        pendingStart_.push_back(&c);
}

// Disabling just the component leaves its routines running; they stop only when its object is
// inactive.
void Scene::componentDeactivated(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        guarded(c, "disable", [&] { c.onDisable(); });
    }
    if (!c.object_->activeInHierarchy()) routines_.stopAll(c);
}

void Scene::runPendingStarts() {
    // Starts may create objects whose components join the list; run until it is empty.
    while (!pendingStart_.empty()) {
        // Starts add to pendingStart_, so the loop walks a list of its own. destroyNow does not
        // clean that local list, so objects must not be removed during this; destroy() only queues
        // them.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto* c : batch) {
            // An earlier start may have disabled this one. It is dropped here, and
            // componentActivated queues it again.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            guarded(*c, "start", [&] { c->start(); });
        }
    }
}

template <class Step>
void Scene::runStep(StepList& list, const char* stepName, Step step) {
    // An object's active state is taken once as the walk reaches it, so a component that
    // deactivates its own object still lets the object's later components step this time.
    // Components added during the walk wait for the next one.
    const GameObject* object = nullptr;
    bool active = false;
    list.walk([&](Component& c) {
        if (c.object_ != object) {
            object = c.object_;
            active = object->activeInHierarchy();
        }
        if (active && c.enabled_ && c.started_) guarded(c, stepName, [&] { step(c); });
    });
}

// Each step calls its virtual directly (a pointer to a member function costs a test and a
// jump more per component).
void Scene::runFixedUpdate() { runStep(fixedSteps_, "fixed step", [](Component& c) { c.fixedUpdate(); }); }
void Scene::runUpdate() { runStep(updates_, "update", [](Component& c) { c.update(); }); }
void Scene::runLateUpdate() { runStep(lateSteps_, "late step", [](Component& c) { c.lateUpdate(); }); }

// Collects what is due and clears those entries before removing anything, because onDisable() and
// onDestroy() may call destroy() and add to the queue. Such additions wait for the next run.
void Scene::runDestroyQueue() {
    if (destroyQueue_.empty()) return;
    double now = engine_.time().time;
    std::vector<GameObject*> due;
    for (auto& d : destroyQueue_) {
        if (d.due < 0) { due.push_back(d.object); continue; }
        if (d.due <= now && !d.object->destroyed_) {
            std::vector<GameObject*> subtree;
            collectSubtree(*d.object, subtree);
            for (auto* o : subtree) o->destroyed_ = true;
            due.push_back(d.object);
            // Any negative value makes the erase below drop the entry.
            d.due = -2;
        }
    }
    std::erase_if(destroyQueue_, [](const DelayedDestroy& d) { return d.due < 0; });
    for (auto* o : due) destroyNow(*o);
}

// The subtree is collected afresh, so children attached since destroy() go too. Every onDisable()
// and onDestroy() runs, parents first, while all the objects still exist; only then are they taken
// off the lists and freed.
void Scene::destroyNow(GameObject& object) {
    std::vector<GameObject*> subtree;
    collectSubtree(object, subtree);
    for (auto* o : subtree) {
        for (auto& cp : o->components_) {
            auto& c = *cp;
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                guarded(c, "disable", [&] { c.onDisable(); });
            }
            if (c.loaded_) guarded(c, "destroy", [&] { c.onDestroy(); });
            timers_.cancelAll(c);
            routines_.stopAll(c);
            std::erase(pendingStart_, &c);
            std::erase(pendingLoad_, &c);
        }
    }
    // Detaches from a parent that may live on, which would otherwise keep a freed child.
    object.transform().setParent(nullptr, true);
    std::vector<const GameObject*> gone(subtree.begin(), subtree.end());
    std::sort(gone.begin(), gone.end(), std::less<const GameObject*>());
    fixedSteps_.removeObjects(gone);
    updates_.removeObjects(gone);
    lateSteps_.removeObjects(gone);
    // Drops delayed destroys still waiting for any of these objects, as their pointers are about
    // to dangle.
    std::erase_if(destroyQueue_, [&](const DelayedDestroy& d) {
        return std::find(subtree.begin(), subtree.end(), d.object) != subtree.end();
    });
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) {
        return std::find(subtree.begin(), subtree.end(), o.get()) != subtree.end();
    });
}

// Children share the fate of their root. All leaving objects are marked before the first is
// removed, so a callback during the teardown cannot activate components on one that is about to
// go.
void Scene::replace(std::string name) {
    std::vector<GameObject*> leaving;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->survives_) leaving.push_back(o.get());
    for (auto* o : leaving) {
        std::vector<GameObject*> subtree;
        collectSubtree(*o, subtree);
        for (auto* s : subtree) s->destroyed_ = true;
    }
    for (auto* o : leaving) destroyNow(*o);
    name_ = std::move(name);
}

}  // namespace platform
