#pragma once
// A slider: a value between minValue and maxValue (whole numbers only, if set), moved by
// dragging along the slider. Its fill and handle objects follow the value by their
// anchors, for the renderer.
#include <vector>

#include "platform/ui/binding.h"
#include "platform/ui/selectable.h"

namespace platform::ui {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    void fields(FieldVisitor& v) override;
    void load() override;

    float value() const { return value_; }
    // Clamped (and rounded to whole numbers if set); raises `valueChanged` and runs the
    // "onValueChanged" bindings when the value changes.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void setRange(float minValue, float maxValue);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole);
    SliderDirection direction() const { return direction_; }
    // An arrow key along the slider: a tenth of the range (at least 1 with whole numbers)
    // towards the arrow. False for an arrow across it, which moves the selection instead.
    bool stepByArrow(Vec2 arrow);

    Event<float> valueChanged;

    void pointerDrag(Vec2 screenPoint) override;

private:
    float clampValue(float value) const;
    void apply(float value, bool notify);
    void updateVisuals();

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    GameObject* fillRect_ = nullptr;
    GameObject* handleRect_ = nullptr;
    std::vector<Binding> onValueChanged_;
};

}  // namespace platform::ui
