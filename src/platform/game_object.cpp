/*
 * Attaches components to a scene object and keeps its effective active flag in step with its
 * parents. Both jobs end in calls to the scene, which is told of each component attached,
 * activated or deactivated.
 */
#include "platform/game_object.h"

#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace platform {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return scene_->engine(); }

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    if (!c.type_) c.type_ = engine().types().byCppType(typeid(c));
    const uint8_t steps = c.type_ ? c.type_->steps : kEveryStep;
    return attach(std::move(component), steps);
}

Component& GameObject::attach(std::unique_ptr<Component> component, uint8_t steps) {
    auto& c = *component;
    c.object_ = this;
    if (!c.type_) c.type_ = engine().types().byCppType(typeid(c));
    c.steps_ = steps;
    componentKinds_ |= steps;
    c.order_ = uint32_t(components_.size());
    components_.push_back(std::move(component));
    // Comes last, so the scene gets a component already linked to its object and stored in the
    // list.
    scene_->componentAttached(c);
    return c;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy();
}

void GameObject::refreshActiveInHierarchy() {
    auto* parent = transform_.parent();
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // By index, so the loop stays valid if a call attaches a component and the vector
        // reallocates.
        for (size_t i = 0; i < components_.size(); ++i) {
            auto& c = *components_[i];
            if (now) scene_->componentActivated(c);
            else scene_->componentDeactivated(c);
        }
        // Children depend on this object's effective flag alone, so when it has not changed the
        // whole subtree is skipped.
        for (auto* child : transform_.children()) child->gameObject().refreshActiveInHierarchy();
    }
}

}  // namespace platform
