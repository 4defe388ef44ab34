/*
 * Keeps a widget's on/off state in step with its checkmark, its group and its change listeners.
 * Changes asked for from outside go through `apply`, which consults the group before switching off
 * and informs it after switching on; the group's own switch-offs come in through
 * `turnOffForGroup`.
 */
#include "platform/ui/toggle.h"

#include "platform/fields.h"
#include "platform/ui/named_component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/toggle_group.h"

namespace platform::ui {

void Toggle::fields(FieldVisitor& v) {
    Selectable::fields(v);
    v.field("isOn", isOn_);
    v.ref("group", groupObject_);
    v.ref("graphic", checkmarkObject_);
    v.records("onValueChanged", onValueChanged_);
}

void Toggle::load() {
    Selectable::load();
    group_ = componentNamedBy<ToggleGroup>(groupObject_, *this, "group", "ToggleGroup");
    checkmark_ = componentNamedBy<Graphic>(checkmarkObject_, *this, "graphic", "graphic");
    if (checkmark_) checkmark_->setFadeAlpha(isOn_ ? 1 : 0);
    // Joining here turns no other toggle off, even if this one is on; the group sorts that out in
    // its `start`.
    if (group_) group_->add(*this);
}

void Toggle::onDestroy() {
    if (group_) group_->remove(*this);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->remove(*this);
    group_ = group;
    if (!group_) return;
    group_->add(*this);
    // A toggle that joins while on wins over the members: they go off with events, while its own
    // value is unchanged and raises none.
    if (isOn_ && isActiveAndEnabled()) group_->toggleTurnedOn(*this, true);
}

void Toggle::setIsOn(bool on) { apply(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { apply(on, false); }

void Toggle::apply(bool on, bool notify) {
    if (on == isOn_) return;
    if (!on && group_ && !group_->maySwitchOff(*this)) return;
    isOn_ = on;
    if (checkmark_) checkmark_->setFadeAlpha(on ? 1 : 0);
    // `isOn_` is already set, so handlers of the toggles going off see this one on. Their events
    // come before this one's.
    if (on && group_) group_->toggleTurnedOn(*this, notify);
    if (notify) notifyChange();
}

void Toggle::turnOffForGroup(bool notify) {
    if (!isOn_) return;
    isOn_ = false;
    if (checkmark_) checkmark_->setFadeAlpha(0);
    if (notify) notifyChange();
}

void Toggle::notifyChange() {
    valueChanged.raise(isOn_);
    runBindings(onValueChanged_, *this, "onValueChanged", OpArg(isOn_));
}

void Toggle::onClick() { setIsOn(!isOn_); }

}  // namespace platform::ui
