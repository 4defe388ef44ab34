#pragma once
// A key that presses the button (or other widget) on its object, as a click would: the
// back key on a panel's back button, the arrows on the garage's car-change buttons.
// It acts only while its widget can be clicked where it stands: shown, interactable and
// not covered by a dialog. When several shown widgets answer the same key, the one drawn
// on top takes it.
#include <string>

#include "platform/component.h"

namespace platform::ui {

class Selectable;

class KeyShortcut : public Component {
public:
    void fields(FieldVisitor& v) override;
    void load() override;
    void onEnable() override;
    void onDisable() override;

    const std::string& key() const { return key_; }
    Selectable* widget() const { return widget_; }

private:
    std::string key_;
    Selectable* widget_ = nullptr;
};

}  // namespace platform::ui
