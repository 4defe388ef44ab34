#pragma once
// Press-and-hold for an on-screen control: beside the control's button, runs "onPointerDown"
// when a finger, the mouse or a key goes down on it and "onPointerUp" when it is let go (a
// steering control steers for as long as it is held). The bindings are written like a
// button's "onClick".
#include <vector>

#include "platform/component.h"
#include "platform/ui/binding.h"

namespace platform::ui {
class Selectable;
}

namespace car {

class PressAndHold : public platform::Component {
public:
    std::vector<platform::ui::Binding> onPointerDown;
    std::vector<platform::ui::Binding> onPointerUp;

    void fields(platform::FieldVisitor& v) override;
    void load() override;

private:
    platform::ui::Selectable* widget_ = nullptr;
};

}  // namespace car
