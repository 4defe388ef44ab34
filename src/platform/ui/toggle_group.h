#pragma once
// Keeps at most one of its toggles on (exactly one, unless allowSwitchOff). At its start
// it repairs the scene's setting: the first toggle goes on if none is, and only the
// first of several that are on stays on. Toggles that are disabled or on an inactive
// object take no part until they are back.
#include <vector>

#include "platform/component.h"

namespace platform::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    void fields(FieldVisitor& v) override;
    void start() override;
    void onDestroy() override;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void setAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }
    bool anyTogglesOn() const;
    // The toggle that is on (the first, should several be); nothing when none is.
    Toggle* activeToggle() const;
    // Every toggle of the group, taking part or not.
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    // --- called by the toggles ---
    void add(Toggle& toggle);
    void remove(Toggle& toggle);
    // `toggle` went on: the others go off (with their change events when `notify`).
    void toggleTurnedOn(Toggle& toggle, bool notify);
    // Whether `toggle` may go off now.
    bool maySwitchOff(const Toggle& toggle) const;

private:
    bool allowSwitchOff_ = false;
    std::vector<Toggle*> toggles_;
};

}  // namespace platform::ui
