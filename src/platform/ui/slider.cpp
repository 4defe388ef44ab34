/*
 * Holds a value inside a range and shows it through the anchors of the fill and handle objects.
 * Drags, arrow steps and range changes go through setValue to apply, which clamps, stores, redraws
 * and then notifies, and does nothing when the clamped value is unchanged. Loading stores the
 * value directly, so it notifies nobody.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/ui/named_component.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

void Slider::fields(FieldVisitor& v) {
    Selectable::fields(v);
    v.field("minValue", minValue_);
    v.field("maxValue", maxValue_);
    v.field("wholeNumbers", wholeNumbers_);
    v.field("value", value_);
    v.enumeration("direction", direction_,
                  {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                   {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});
    v.ref("fillRect", fillRect_);
    v.ref("handleRect", handleRect_);
    v.records("onValueChanged", onValueChanged_);
}

void Slider::load() {
    Selectable::load();
    // The limits must be in order before clampValue runs below, since a clamp needs its minimum
    // not to exceed its maximum.
    if (maxValue_ < minValue_) {
        log::error("Slider '" + name() + "': maxValue " + std::to_string(maxValue_) + " is below minValue " +
                   std::to_string(minValue_) + "; swapped");
        std::swap(minValue_, maxValue_);
    }
    for (auto [field, object] : {std::pair{"fillRect", fillRect_}, std::pair{"handleRect", handleRect_}})
        if (object && !layoutOf(*object)) reportMissingComponent(*this, field, *object, "widget");
    value_ = clampValue(value_);
    updateVisuals();
}

float Slider::clampValue(float value) const {
    float v = glm::clamp(value, minValue_, maxValue_);
    // Halves go to the even neighbour, as the interface has always rounded.
    if (wholeNumbers_) v = std::nearbyint(v);
    return v;
}

void Slider::setValue(float value) { apply(value, true); }
void Slider::setValueWithoutNotify(float value) { apply(value, false); }

void Slider::apply(float value, bool notify) {
    float v = clampValue(value);
    if (v == value_) return;
    value_ = v;
    // The visuals are updated before listeners and bindings run, so these find the fill and handle
    // already at the new value.
    updateVisuals();
    if (!notify) return;
    valueChanged.raise(value_);
    runBindings(onValueChanged_, *this, "onValueChanged", OpArg(value_));
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it counts as the start of the slider.
    if (maxValue_ == minValue_) return 0;
    return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setNormalizedValue(float fraction) { setValue(minValue_ + glm::clamp(fraction, 0.0f, 1.0f) * (maxValue_ - minValue_)); }

void Slider::setRange(float minValue, float maxValue) {
    minValue_ = std::min(minValue, maxValue);
    maxValue_ = std::max(minValue, maxValue);
    setValue(value_);
    // setValue returns early when the value still fits, yet its fraction has changed: 5 is 0.5 of
    // 0..10 but 0.25 of 0..20. So the visuals are updated here as well.
    updateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    // Turning whole numbers on can round the present value, and that change notifies like any
    // other.
    setValue(value_);
}

void Slider::pointerDrag(Vec2 screenPoint) {
    if (!isInteractable()) return;
    auto rect = engine().service<UiSystem>().screenRectOf(gameObject());
    if (!rect) return;
    Vec2 size = rect->size();
    float along = 0;
    // On a rectangle from x 100 to 300, a pointer at 150 gives 0.25 left to right and 0.75 right
    // to left. Points beyond the ends are clamped by setNormalizedValue, and a side without length
    // gives 0 instead of a division by zero.
    switch (direction_) {
        case SliderDirection::LeftToRight: along = size.x > 0 ? (screenPoint.x - rect->min.x) / size.x : 0; break;
        case SliderDirection::RightToLeft: along = size.x > 0 ? (rect->max.x - screenPoint.x) / size.x : 0; break;
        case SliderDirection::BottomToTop: along = size.y > 0 ? (screenPoint.y - rect->min.y) / size.y : 0; break;
        case SliderDirection::TopToBottom: along = size.y > 0 ? (rect->max.y - screenPoint.y) / size.y : 0; break;
    }
    setNormalizedValue(along);
}

void Slider::updateVisuals() {
    float f = normalizedValue();
    bool horizontal = direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft;
    bool reversed = direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
    // Only the anchors on this axis are written; those across the slider keep their layout.
    int axis = horizontal ? 0 : 1;
    if (fillRect_)
        if (auto* layout = layoutOf(*fillRect_)) {
            // The fill grows from the end where the value is lowest: at f = 0.25 it spans 0 to
            // 0.25, or 0.75 to 1 when reversed.
            layout->anchorMin[axis] = reversed ? 1 - f : 0;
            layout->anchorMax[axis] = reversed ? 1 : f;
        }
    if (handleRect_)
        if (auto* layout = layoutOf(*handleRect_)) {
            float at = reversed ? 1 - f : f;
            // Equal anchors pin the handle to one point, so its length along the slider comes from
            // its sizeDelta alone.
            layout->anchorMin[axis] = at;
            layout->anchorMax[axis] = at;
        }
}

}  // namespace platform::ui

namespace platform::ui {

bool Slider::stepByArrow(Vec2 arrow) {
    Vec2 increasing = direction_ == SliderDirection::LeftToRight   ? Vec2(1, 0)
                      : direction_ == SliderDirection::RightToLeft ? Vec2(-1, 0)
                      : direction_ == SliderDirection::BottomToTop ? Vec2(0, 1)
                                                                   : Vec2(0, -1);
    float along = glm::dot(arrow, increasing);
    // The result tells whether the arrow lies along the slider, not whether the value moved: at
    // the end of the range it is still true.
    if (along == 0) return false;
    float step = (maxValue_ - minValue_) / 10;
    // A whole-number range of 0..3 gives 0.3, which rounds to 0 and would never move the value,
    // hence the minimum of 1. A range of 0..100 steps by 10.
    if (wholeNumbers_) step = std::max(1.0f, std::round(step));
    setValue(value_ + (along > 0 ? step : -step));
    return true;
}

}  // namespace platform::ui
