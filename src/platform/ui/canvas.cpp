/*
 * Reads a canvas's scaling settings, repairs unusable ones on load, and computes the scale factor
 * for a given screen size. It registers with the UI system while enabled and tells it when the
 * sort order changes.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"

namespace platform::ui {

void Canvas::fields(FieldVisitor& v) {
    Widget::fields(v);
    v.enumeration("scaleMode", scaleMode_,
                  {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                   {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    v.field("referenceResolution", referenceResolution_);
    v.field("matchWidthOrHeight", matchWidthOrHeight_);
    v.field("scaleFactor", constantScaleFactor_);
    v.field("sortOrder", sortOrder_);
    v.field("keyboardNavigation", keyboardNavigation_);
}

void Canvas::load() {
    Widget::load();
    // scaleFactor() relies on these repairs: it divides by the reference size and blends with a
    // weight from 0 to 1.
    matchWidthOrHeight_ = glm::clamp(matchWidthOrHeight_, 0.0f, 1.0f);
    if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) {
        log::error("Canvas '" + name() + "': referenceResolution must be positive; using 1280 x 720");
        referenceResolution_ = {1280, 720};
    }
    if (constantScaleFactor_ <= 0) {
        log::error("Canvas '" + name() + "': scaleFactor must be positive; using 1");
        constantScaleFactor_ = 1;
    }
}

void Canvas::onEnable() { engine().service<UiSystem>().addCanvas(*this); }

void Canvas::onDisable() {
    // Looked up without assuming that it exists: with no UI system there is no registration to
    // undo.
    if (auto* system = engine().findService<UiSystem>()) system->removeCanvas(*this);
}

void Canvas::setSortOrder(int order) {
    sortOrder_ = order;
    if (auto* system = engine().findService<UiSystem>()) system->canvasOrderChanged();
}

float Canvas::scaleFactor(Vec2 screenSize) const {
    if (scaleMode_ == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor_;
    // The logarithm below needs a positive size.
    if (screenSize.x <= 0 || screenSize.y <= 0) return 1;
    // Blended in log space, so that matching halfway between width and height treats
    // a screen twice as wide and half as high as the reference like the reference.
    float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    // Weight 0 follows the width, 1 the height. For a 1280 x 720 reference, a 2560 x 720 screen
    // has logs 1 and 0; weight 0.5 gives 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

bool Canvas::isRoot() const {
    // Starts at the parent, so the canvas does not count itself.
    for (auto* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

}  // namespace platform::ui
