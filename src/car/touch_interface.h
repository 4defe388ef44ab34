#pragma once
// A drag surface: an interface widget that follows a finger or the held mouse and
// publishes, class-wide, how far the current drag has moved since it began, in hundredths
// of screen pixels ("X" to the right, "Y" upwards). Every surface feeds the same offsets.
#include <map>
#include <string>

#include "platform/math.h"
#include "platform/ui/selectable.h"

namespace car {

// What a drag step hands over: where the pointer is and how far it moved since the last step.
struct PointerEventData {
    platform::Vec2 position{0};
    platform::Vec2 delta{0};
};

class TouchInterface : public platform::ui::Selectable {
public:
    static std::map<std::string, float> _touchPosition;

    // The keyboard never selects a drag surface.
    TouchInterface() { setNavigation(platform::ui::Navigation::None); }
    void load() override;

    void OnBeginDrag(const PointerEventData& _localEventData);
    void OnDrag(const PointerEventData& _localEventData);
    void OnEndDrag(const PointerEventData& _localEventData);

    void pointerDrag(platform::Vec2 screenPoint) override;

private:
    bool dragging_ = false;
    bool hasLast_ = false;
    platform::Vec2 last_{0};
};

}  // namespace car
