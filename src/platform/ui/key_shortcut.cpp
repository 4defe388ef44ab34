/*
 * Registers a key for the selectable on the same object while the component is enabled. The widget
 * is looked up in load, so that must run before onEnable, which skips a shortcut lacking a widget
 * or key.
 */
#include "platform/ui/key_shortcut.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

void KeyShortcut::fields(FieldVisitor& v) { v.field("key", key_); }

void KeyShortcut::load() {
    widget_ = gameObject().getComponent<Selectable>();
    if (!widget_) log::error("KeyShortcut on '" + gameObject().name() + "': the object has no button to press");
    if (key_.empty()) log::error("KeyShortcut on '" + gameObject().name() + "': no key named");
}

void KeyShortcut::onEnable() {
    if (widget_ && !key_.empty()) engine().service<UiSystem>().addShortcut(*this);
}

void KeyShortcut::onDisable() {
    // Removing a shortcut that was never added changes nothing.
    if (auto* system = engine().findService<UiSystem>()) system->removeShortcut(*this);
}

}  // namespace platform::ui
