// The own controller's body on a spring joint, the engine's start routine and the routine
// that re-seats the body when the car is switched on again.
#include "car/controller.h"

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/collider_component.h"
#include "platform/physics_scene/spring_joint_component.h"
#include "platform/scene.h"

namespace car {
namespace {

constexpr const char* kChassisJoint = "TrelkAssets/Custom Chasis Joint";

// Gathers the active nodes that carry colliders, parents before children. A node with several
// colliders is listed once, and an inactive node ends the search for its whole subtree.
void collectColliderNodes(platform::GameObject& node, std::vector<platform::GameObject*>& out) {
    if (!node.activeInHierarchy()) return;  // inactive colliders stay on the swaying body
    if (node.getComponent<platform::ColliderComponent>()) out.push_back(&node);
    for (auto* child : node.transform().children()) collectColliderNodes(child->gameObject(), out);
}

// Looks at the node itself first, then at each parent up to the root; a null node gives null.
platform::SpringJointComponent* jointAbove(platform::GameObject* node) {
    for (platform::Transform* t = node ? &node->transform() : nullptr; t; t = t->parent())
        if (auto* joint = t->gameObject().getComponent<platform::SpringJointComponent>()) return joint;
    return nullptr;
}

}  // namespace

// Ignores presses for the whole two seconds of a start: the first branch covers the second half,
// when the engine already runs, and the last condition covers the first half. Stopping also takes
// the fuel away, which brings _GasInput to 0.
void Controller::KillorStartEngine() {
    if (_engineRunning) {
        if (_engineStarting) return;
        _engineRunning = false;
        _fuelInput = 0.0f;
    } else if (!_engineStarting) {
        startRoutine(StartEngine());
    }
}

// The engine runs and has fuel after one second, but _engineStarting stays set for another, so the
// engine can't be switched off the moment it catches.
platform::Routine Controller::StartEngine() {
    _engineRunning = false;
    _engineStarting = true;
    if (engineStartSound && engineStartSound->isPlaying()) engineStartSound->play();
    co_await platform::WaitSeconds{1.0};
    _engineRunning = true;
    _fuelInput = 1.0f;
    co_await platform::WaitSeconds{1.0};
    _engineStarting = false;
}

// The visible body hangs on a spring joint; copies of its colliders stay on the car.
void Controller::chasisJoint() {
    if (!_chassis || !_rigidBody) return;
    auto& colliders = scene().createObject("Colliders", &transform());

    std::vector<platform::GameObject*> sources;
    // The list is taken once, before the body is reparented, and serves both the copying and the
    // switching off at the end.
    collectColliderNodes(*_chassis, sources);
    for (auto* source : sources) {
        auto& copy = scene().createObject(source->name(), &colliders.transform());
        copy.setTag(source->tag());
        copy.setLayer(source->layer());
        // Position and rotation are copied in world space while the body still has its original
        // place, so the copies keep that pose when the body moves to the joint.
        copy.transform().setPosition(source->transform().position());
        copy.transform().setRotation(source->transform().rotation());
        // World scale goes in as local scale, so the sizes match as long as the car itself is
        // unscaled.
        copy.transform().setLocalScale(source->transform().lossyScale());
        for (auto& c : source->components())
            if (auto* collider = dynamic_cast<platform::ColliderComponent*>(c.get())) copy.attach(collider->clone());
    }

    platform::GameObject* joint = engine().instantiate(kChassisJoint, platform::Vec3(0.0f), platform::identityRotation());
    // Without the joint the body keeps its old parent, but its colliders are still replaced by the
    // copies.
    if (!joint) {
        platform::log::error("Controller on '" + name() + "': the chassis joint '" + std::string(kChassisJoint) +
                             "' is missing; the body stays fixed to the car");
    } else {
        joint->transform().setParent(&transform(), false);
        if (auto* spring = joint->getComponent<platform::SpringJointComponent>()) spring->setConnectedBody(_rigidBody);
        _chassis->transform().setParent(&joint->transform(), false);
    }
    // The originals go off only after they have been cloned, so the clones come from colliders in
    // their working state. Left on, they would collide alongside their copies.
    for (auto* source : sources)
        for (auto& c : source->components())
            if (auto* collider = dynamic_cast<platform::ColliderComponent*>(c.get())) collider->setEnabled(false);
}

void Controller::onEnable() { startRoutine(reEnable()); }

// Switches the joint's object off for one physics step and on again; the body hangs below it and
// goes with it. The wait at the top covers an enable that comes before chasisJoint has made the
// joint, and the second lookup then finds it.
platform::Routine Controller::reEnable() {
    if (!jointAbove(_chassis)) co_await platform::NextFrame{};
    platform::SpringJointComponent* joint = jointAbove(_chassis);
    if (!joint) co_return;
    platform::GameObject& jointObject = joint->gameObject();
    jointObject.setActive(false);
    co_await platform::NextFixedStep{};
    jointObject.setActive(true);
    if (_rigidBody && _com) _rigidBody->setCenterOfMass(comInCarSpace());
    // A shift flag left set would hold _GasInput at 0.
    _changingGear = false;
}

}  // namespace car
