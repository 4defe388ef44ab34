#pragma once
// A button: on click it raises `clicked` and runs its "onClick" bindings in order.
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

class Button : public Selectable {
public:
    void fields(FieldVisitor& v) override;

    Event<> clicked;
    std::vector<Binding>& clickBindings() { return onClick_; }

protected:
    void onClick() override;

private:
    std::vector<Binding> onClick_;
};

}  // namespace platform::ui
