#pragma once
// Where a widget sits inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), a pivot (fraction of the widget's own rectangle), the pivot's offset from
// its anchor point and the size beyond the anchors' span. Units are canvas units
// (reference pixels); the canvas scales them to the screen.
#include "platform/math.h"

namespace platform {
class FieldVisitor;
}

namespace platform::ui {

struct RectLayout {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    void fields(FieldVisitor& v);
    bool operator==(const RectLayout&) const = default;

    // Fills the parent: what an object without a widget of its own gets.
    static RectLayout stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
};

struct ScreenRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

// A widget's own coordinates (origin at its pivot, canvas units) mapped to screen pixels:
// screen = origin + scale * local. Rotation is not part of the interface layout.
struct WidgetFrame {
    Vec2 origin{0, 0};
    Vec2 scale{1, 1};
    Vec2 localMin{0, 0};
    Vec2 localMax{0, 0};

    ScreenRect screenRect() const;
};

// The frame of a root canvas: the whole screen, in units scaled by `scaleFactor`.
WidgetFrame canvasFrame(Vec2 screenSize, float scaleFactor);
// The frame of a child laid out by `layout` inside `parent`, scaled by its own local scale.
WidgetFrame childFrame(const WidgetFrame& parent, const RectLayout& layout, Vec2 localScale);

}  // namespace platform::ui
