/*
 * Connects a button's press and release signals to two lists of bindings, read from the scene data
 * and run in full at each signal.
 */
#include "car/press_and_hold.h"

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"

namespace car {

void PressAndHold::fields(platform::FieldVisitor& v) {
    v.records("onPointerDown", onPointerDown);
    v.records("onPointerUp", onPointerUp);
}

void PressAndHold::load() {
    widget_ = gameObject().getComponent<platform::ui::Selectable>();
    // Without a Selectable on the same object nothing is subscribed, so the bindings stay unused.
    if (!widget_) {
        platform::log::error("PressAndHold on '" + gameObject().name() + "': the object has no button to hold, so it does nothing");
        return;
    }
    // The button lives and dies with this object, so the subscriptions need no removal.
    widget_->pressed.add([this] { platform::ui::runBindings(onPointerDown, *this, "onPointerDown"); });
    widget_->released.add([this] { platform::ui::runBindings(onPointerUp, *this, "onPointerUp"); });
}

}  // namespace car
