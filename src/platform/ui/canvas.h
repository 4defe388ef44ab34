#pragma once
// The root of a widget tree. A root canvas covers the whole screen; its widgets are laid
// out in reference units, scaled to the screen so that the reference resolution fills it
// (matching width, height or a blend of both). Canvases draw in sort order, the highest
// on top. A disabled canvas hides everything under it. A canvas under another canvas
// is laid out like any other widget and only adds the power to hide its part.
#include "platform/ui/widget.h"

namespace platform::ui {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Widget {
public:
    void fields(FieldVisitor& v) override;
    void load() override;
    void onEnable() override;
    void onDisable() override;

    // Screen pixels per canvas unit on a screen of this size.
    float scaleFactor(Vec2 screenSize) const;

    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);
    Vec2 referenceResolution() const { return referenceResolution_; }
    void setReferenceResolution(Vec2 resolution) { referenceResolution_ = resolution; }
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void setMatchWidthOrHeight(float match) { matchWidthOrHeight_ = glm::clamp(match, 0.0f, 1.0f); }
    CanvasScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(CanvasScaleMode mode) { scaleMode_ = mode; }

    // A root canvas has no canvas above it.
    bool isRoot() const;
    // Whether Tab, the arrow keys and a gamepad's d-pad move the selection between this
    // canvas's widgets (menus yes; a race HUD, where the arrows steer, no).
    bool keyboardNavigation() const { return keyboardNavigation_; }
    void setKeyboardNavigation(bool on) { keyboardNavigation_ = on; }

private:
    CanvasScaleMode scaleMode_ = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution_{1280, 720};
    float matchWidthOrHeight_ = 0;
    float constantScaleFactor_ = 1;
    int sortOrder_ = 0;
    bool keyboardNavigation_ = false;
};

}  // namespace platform::ui
