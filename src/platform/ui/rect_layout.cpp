/*
 * Turns anchor layouts into screen rectangles. Frames pass down the widget tree: canvasFrame makes
 * the root one, childFrame derives each child's from its parent's, and screenRect converts a frame
 * to pixels.
 */
#include "platform/ui/rect_layout.h"

#include "platform/fields.h"

namespace platform::ui {

void RectLayout::fields(FieldVisitor& v) {
    v.field("anchorMin", anchorMin);
    v.field("anchorMax", anchorMax);
    v.field("pivot", pivot);
    v.field("anchoredPosition", anchoredPosition);
    v.field("sizeDelta", sizeDelta);
}

ScreenRect WidgetFrame::screenRect() const {
    Vec2 a = origin + scale * localMin;
    Vec2 b = origin + scale * localMax;
    // A negative scale mirrors the widget; the rectangle stays the same area.
    return {glm::min(a, b), glm::max(a, b)};
}

WidgetFrame canvasFrame(Vec2 screenSize, float scaleFactor) {
    // A factor of zero or less counts as 1, which keeps the division below finite. At factor 2, a
    // screen 1920 wide is 960 units.
    float factor = scaleFactor > 0 ? scaleFactor : 1.0f;
    return {{0, 0}, {factor, factor}, {0, 0}, screenSize / factor};
}

WidgetFrame childFrame(const WidgetFrame& parent, const RectLayout& layout, Vec2 localScale) {
    Vec2 parentSize = parent.localMax - parent.localMin;
    Vec2 anchorLow = parent.localMin + layout.anchorMin * parentSize;
    Vec2 anchorHigh = parent.localMin + layout.anchorMax * parentSize;
    Vec2 size = (anchorHigh - anchorLow) + layout.sizeDelta;
    // With a parent spanning 0 to 200, anchors and pivot at 0.5 and sizeDelta 100, the pivot lands
    // at 100 and the local span is -50 to 50.
    Vec2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * layout.pivot + layout.anchoredPosition;

    WidgetFrame frame;
    frame.origin = parent.origin + parent.scale * pivotInParent;
    frame.scale = parent.scale * localScale;
    frame.localMin = -layout.pivot * size;
    frame.localMax = (Vec2(1, 1) - layout.pivot) * size;
    return frame;
}

}  // namespace platform::ui
