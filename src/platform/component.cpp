/*
 * Connects a component to the object, scene and engine around it. Timers and routines are kept by
 * the scene, and the calls here pass the component itself along to say whose they are. The
 * accessors follow object_ without a check, so they need a component that is attached to an
 * object. Operations called by name are looked up in the component's type.
 */
#include "platform/component.h"

#include "platform/component_types.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
Scene& Component::scene() const { return object_->scene(); }
const std::string& Component::name() const { return object_->name(); }
std::string Component::typeName() const { return type_ ? type_->name : "component"; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; the scene is told just when the component
    // really starts or stops being active.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled) scene().componentActivated(*this);
    else scene().componentDeactivated(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::invoke(std::string_view operation, double delaySeconds) {
    // The due time is absolute game time: a delay of 1.5 asked for at 12.0 is due at 13.5. The -1
    // stands where invokeRepeating passes its interval.
    scene().timers().schedule(*this, operation, engine().time().time + delaySeconds, -1);
}

void Component::invokeRepeating(std::string_view operation, double delaySeconds, double repeatSeconds) {
    scene().timers().schedule(*this, operation, engine().time().time + delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(std::string_view operation) { scene().timers().cancel(*this, operation); }
void Component::cancelInvoke() { scene().timers().cancelAll(*this); }
bool Component::isInvoking(std::string_view operation) const { return scene().timers().isScheduled(*this, operation); }

// Only the object's activity counts here, not enabled_, so a disabled component on an active
// object can still start a routine.
RoutineHandle Component::startRoutine(Routine routine) {
    if (!object_ || !object_->activeInHierarchy()) {
        log::warning("routine not started: '" + name() + "' is inactive");
        return 0;
    }
    return scene().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) { scene().routines().stop(handle); }
void Component::stopAllRoutines() { scene().routines().stopAll(*this); }

// True means the operation was found, not that it succeeded: its own result is ignored, and a
// standard exception is logged and goes no further.
bool Component::call(std::string_view operation, const OpArg& argument) {
    if (!type_) return false;
    auto* op = type_->operation(operation);
    if (!op) return false;
    try {
        (*op)(*this, argument);
    } catch (const std::exception& e) {
        log::error(typeName() + "." + std::string(operation) + " on '" + name() + "' failed: " + e.what());
    }
    return true;
}

bool Component::call(std::string_view operation) { return call(operation, OpArg{}); }

}  // namespace platform
