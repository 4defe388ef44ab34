/*
 * Enforces the one-toggle-on rule over a list of toggles that register themselves. A toggle asks
 * `maySwitchOff` before going off and reports through `toggleTurnedOn` after going on; the group
 * answers by switching the others off directly.
 */
#include "platform/ui/toggle_group.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/ui/toggle.h"

namespace platform::ui {

void ToggleGroup::fields(FieldVisitor& v) { v.field("allowSwitchOff", allowSwitchOff_); }

namespace {
bool takesPart(const Toggle* t) { return t->isActiveAndEnabled(); }
}  // namespace

void ToggleGroup::start() {
    if (!allowSwitchOff_ && !anyTogglesOn())
        for (auto* t : toggles_)
            if (takesPart(t)) {
                // This raises the toggle's change events as a click would. Stopping after one
                // matters: each further call would turn the previous toggle off again.
                t->setIsOn(true);
                break;
            }
    if (Toggle* first = activeToggle()) toggleTurnedOn(*first, true);
}

void ToggleGroup::onDestroy() {
    // Toggles may outlive the group, so their pointers to it are cleared and their own `onDestroy`
    // then skips it.
    for (auto* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

bool ToggleGroup::anyTogglesOn() const { return activeToggle() != nullptr; }

Toggle* ToggleGroup::activeToggle() const {
    for (auto* t : toggles_)
        if (takesPart(t) && t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::add(Toggle& toggle) {
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) toggles_.push_back(&toggle);
}

void ToggleGroup::remove(Toggle& toggle) { std::erase(toggles_, &toggle); }

void ToggleGroup::toggleTurnedOn(Toggle& toggle, bool notify) {
    // A copy: a change handler may add or remove toggles.
    auto members = toggles_;
    for (auto* t : members)
        if (t != &toggle && takesPart(t)) t->turnOffForGroup(notify);
}

bool ToggleGroup::maySwitchOff(const Toggle& toggle) const {
    if (allowSwitchOff_ || !isActiveAndEnabled()) return true;
    // Going off is fine while another active member is on, since one still remains.
    for (auto* t : toggles_)
        if (t != &toggle && takesPart(t) && t->isOn()) return true;
    return false;
}

}  // namespace platform::ui
