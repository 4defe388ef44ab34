/*
 * Turns pointer movement during a press into offsets that all surfaces share through one static
 * map. A press zeroes them, drag steps add to them and the release zeroes them again.
 */
#include "car/touch_interface.h"


namespace car {

std::map<std::string, float> TouchInterface::_touchPosition;

void TouchInterface::load() {
    Selectable::load();
    _touchPosition.clear();
    _touchPosition["X"] = 0;
    _touchPosition["Y"] = 0;
    pressed.add([this] {
        dragging_ = true;
        // Forgets where the last drag ended, so the new one starts with a zero delta instead of a
        // jump.
        hasLast_ = false;
        OnBeginDrag({last_, platform::Vec2(0)});
    });
    released.add([this] {
        dragging_ = false;
        OnEndDrag({last_, platform::Vec2(0)});
    });
}

void TouchInterface::pointerDrag(platform::Vec2 screenPoint) {
    if (!dragging_) return;
    // The first position of a drag only marks where it began.
    platform::Vec2 delta = hasLast_ ? screenPoint - last_ : platform::Vec2(0);
    last_ = screenPoint;
    hasLast_ = true;
    if (delta != platform::Vec2(0)) OnDrag({screenPoint, delta});
}

void TouchInterface::OnBeginDrag(const PointerEventData&) {
    _touchPosition["X"] = 0;
    _touchPosition["Y"] = 0;
}

void TouchInterface::OnDrag(const PointerEventData& _localEventData) {
    // A move of 50 pixels to the right adds 0.5 to "X".
    platform::Vec2 d = _localEventData.delta * 0.01f;
    _touchPosition["X"] += d.x;
    _touchPosition["Y"] += d.y;
}

void TouchInterface::OnEndDrag(const PointerEventData&) {
    _touchPosition["X"] = 0;
    _touchPosition["Y"] = 0;
}

}  // namespace car
