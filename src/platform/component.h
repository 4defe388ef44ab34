#pragma once
// Game logic lives in components attached to objects. Each step is optional.
//
// Lifecycle: load() when the object is created (or first becomes active), onEnable()
// each time the component becomes enabled and active, start() once before its first
// frame, then per frame update(), fixedUpdate() for every fixed step, lateUpdate()
// after all updates; onDisable() when disabled or deactivated, onDestroy() last.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math.h"
#include "platform/routine.h"

namespace platform {

class GameObject;
class Transform;
class Engine;
class Scene;
class FieldVisitor;
struct ComponentType;
struct OpArg;
struct TriggerEvent;
struct ContactEvent;

// The recurring steps a component may have, and the physics reports it may hear. The
// scene walks, for each step, only the components whose type has it, and physics tells
// only those about contacts and triggers (see stepsOf).
enum StepKinds : uint8_t {
    kUpdateStep = 1,
    kFixedStep = 2,
    kLateStep = 4,
    kContactReports = 8,   // onContactStay
    kTriggerReports = 16,  // onTriggerEnter, onTriggerExit
    kEveryStep = 31,
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Scene-data fields of this type, declared once.
    virtual void fields(FieldVisitor&) {}

    virtual void load() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(const TriggerEvent&) {}
    virtual void onTriggerExit(const TriggerEvent&) {}
    virtual void onContactStay(const ContactEvent&) {}

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;
    Scene& scene() const;
    const std::string& name() const;
    const ComponentType* type() const { return type_; }
    std::string typeName() const;

    // Its type has these steps or reports (StepKinds).
    bool takes(uint8_t kinds) const { return (steps_ & kinds) != 0; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Delayed and repeating calls of this component's registered operations, in game time.
    void invoke(std::string_view operation, double delaySeconds);
    void invokeRepeating(std::string_view operation, double delaySeconds, double repeatSeconds);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;

    // Runs a routine owned by this component; it stops when the component is destroyed
    // or its object deactivated.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    // Calls one of this type's registered operations by name; false when unknown.
    bool call(std::string_view operation, const OpArg& argument);
    bool call(std::string_view operation);

private:
    friend class GameObject;
    friend class Scene;
    friend class StepList;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    uint8_t steps_ = kEveryStep;  // which recurring steps and reports its type has
    uint32_t order_ = 0;          // its place among its object's components
};

// The recurring steps and reports type T has: those it (or a class between it and
// Component) overrides. One whose override this cannot see (not public) counts as there.
template <class T>
constexpr uint8_t stepsOf() {
    using Inherited = void (Component::*)();
    using InheritedContact = void (Component::*)(const ContactEvent&);
    using InheritedTrigger = void (Component::*)(const TriggerEvent&);
    uint8_t steps = 0;
    if constexpr (!requires { &T::update; }) steps |= kUpdateStep;
    else if constexpr (!std::is_same_v<decltype(&T::update), Inherited>) steps |= kUpdateStep;
    if constexpr (!requires { &T::fixedUpdate; }) steps |= kFixedStep;
    else if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Inherited>) steps |= kFixedStep;
    if constexpr (!requires { &T::lateUpdate; }) steps |= kLateStep;
    else if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Inherited>) steps |= kLateStep;
    if constexpr (!requires { &T::onContactStay; }) steps |= kContactReports;
    else if constexpr (!std::is_same_v<decltype(&T::onContactStay), InheritedContact>) steps |= kContactReports;
    if constexpr (!requires { &T::onTriggerEnter; }) steps |= kTriggerReports;
    else if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), InheritedTrigger>) steps |= kTriggerReports;
    if constexpr (!requires { &T::onTriggerExit; }) steps |= kTriggerReports;
    else if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), InheritedTrigger>) steps |= kTriggerReports;
    return steps;
}

}  // namespace platform
