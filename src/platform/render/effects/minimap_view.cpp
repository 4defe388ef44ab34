/*
 * Turns a road's centre line into a square map and projects world points onto it. setRoad measures
 * the square once in the parent's frame; toScreen then combines that square, moved into the world
 * by worldOf, with the screen rectangle from screenRect. Until setRoad is called, the default
 * square applies.
 */
#include "platform/render/effects/minimap_view.h"

#include <algorithm>
#include <limits>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/render/effects/effects_list.h"
#include "platform/transform.h"

namespace platform::fx {

void MinimapView::fields(FieldVisitor& v) {
    v.field("anchor", anchor);
    v.field("margin", margin);
    v.field("size", size);
    v.field("roadColor", roadColor);
    v.field("backgroundColor", backgroundColor);
    v.field("roadWidthScale", roadWidthScale);
}
void MinimapView::onEnable() { engine().service<EffectsList>().add(*this); }
void MinimapView::onDisable() { engine().service<EffectsList>().remove(*this); }

void MinimapView::setRoad(std::vector<Vec3> centre, std::vector<float> widths, bool closed) {
    // One width per point is needed below: missing ones repeat the last given width, or 12 m if
    // none came, and surplus ones are cut.
    widths.resize(centre.size(), widths.empty() ? 12.0f : widths.back());
    centre_ = std::move(centre);
    widths_ = std::move(widths);
    closed_ = closed;
    // The square around the road, found once (the track's root does not move or turn).
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vec3& c : centre_) {
        low = glm::min(low, Vec2(c.x, c.z));
        high = glm::max(high, Vec2(c.x, c.z));
    }
    if (centre_.empty()) low = high = Vec2(0);
    localMid_ = (low + high) * 0.5f;
    // Starting at 1 keeps the half side above zero for an empty or tiny road, since toScreen
    // divides by it.
    half_ = 1;
    for (size_t i = 0; i < centre_.size(); ++i) {
        // The drawn width counts, so the scale is baked in here: points from x -100 to 100 with
        // width 10 and scale 1.6 reach 108, then 114.48 with the rim added below.
        const float reach = widths_[i] * roadWidthScale * 0.5f;
        half_ = std::max({half_, std::abs(centre_[i].x - localMid_.x) + reach, std::abs(centre_[i].z - localMid_.y) + reach});
    }
    half_ *= 1.06f;
}

Vec3 MinimapView::worldOf(Vec3 local) const {
    const Transform* parent = transform().parent();
    return parent ? Vec3(parent->localToWorld() * glm::vec4(local, 1)) : local;
}

Vec2 MinimapView::worldCentre() const {
    const Vec3 w = worldOf(Vec3(localMid_.x, 0, localMid_.y));
    return Vec2(w.x, w.z);
}

float MinimapView::worldHalfSide() const { return half_; }

// Sizes are given for 720 lines: at 1080 the unit is 1.5, so size 190 becomes 285 pixels. The
// anchor is not interpolated; each axis snaps to one side at 0.5.
void MinimapView::screenRect(Vec2 screenSize, Vec2& topLeft, float& side) const {
    const float unit = screenSize.y / 720.0f;
    side = size * unit;
    const Vec2 m = margin * unit;
    topLeft.x = anchor.x >= 0.5f ? screenSize.x - m.x - side : m.x;
    topLeft.y = anchor.y >= 0.5f ? screenSize.y - m.y - side : m.y;
}

// Seen from above with the world's +Z up the screen and +X to the right.
Vec2 MinimapView::toScreen(Vec3 world, Vec2 screenSize) const {
    Vec2 topLeft;
    float side = 0;
    screenRect(screenSize, topLeft, side);
    const Vec2 mid = worldCentre();
    const float half = worldHalfSide();
    const float u = (world.x - mid.x) / (2 * half) + 0.5f;
    // Screen y grows downward, hence the flipped sign: the square's +Z edge gives v = 0, the top.
    // Points outside the square are not clamped.
    const float v = 0.5f - (world.z - mid.y) / (2 * half);
    return topLeft + Vec2(u, v) * side;
}

}  // namespace platform::fx
