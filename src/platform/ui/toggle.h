#pragma once
// A toggle: a click flips it. In a group, turning one on turns the others off, and
// unless the group allows it the one that is on cannot be switched off by a click.
// Its checkmark graphic is shown while it is on.
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable {
public:
    void fields(FieldVisitor& v) override;
    void load() override;
    void onDestroy() override;

    bool isOn() const { return isOn_; }
    // Raises `valueChanged` and runs the "onValueChanged" bindings when the value changes.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_; }
    void setGroup(ToggleGroup* group);
    Graphic* checkmark() const { return checkmark_; }

    Event<bool> valueChanged;

protected:
    void onClick() override;

private:
    friend class ToggleGroup;
    void apply(bool on, bool notify);
    // The group hands "on" to another toggle; no switch-off guard applies.
    void turnOffForGroup(bool notify);
    void notifyChange();

    bool isOn_ = false;
    GameObject* groupObject_ = nullptr;
    GameObject* checkmarkObject_ = nullptr;
    ToggleGroup* group_ = nullptr;
    Graphic* checkmark_ = nullptr;
    std::vector<Binding> onValueChanged_;
};

}  // namespace platform::ui
