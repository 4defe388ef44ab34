/*
 * Keeps the blur in the RenderList while enabled, and turns camera speed into a blend share.
 */
#include "platform/render/motion_blur.h"

#include <algorithm>
#include <cmath>

#include "platform/fields.h"
#include "platform/render/render_list.h"

namespace platform {

void MotionBlur::fields(FieldVisitor& v) {
    v.field("strength", strength);
    v.field("startSpeed", startSpeed);
    v.field("fullSpeed", fullSpeed);
}

void MotionBlur::onEnable() { engine().service<RenderList>().add(*this); }
void MotionBlur::onDisable() { engine().service<RenderList>().remove(*this); }

float MotionBlur::blendAt(float speed) const {
    // Equal speeds would divide by zero in the ramp.
    if (!std::isfinite(speed) || !std::isfinite(strength) || fullSpeed <= startSpeed) return 0.0f;
    // With the defaults, 31.5 m/s gives 23.5 / 47 = 0.5, so the result is 0.3.
    const float ramp = std::clamp((speed - startSpeed) / (fullSpeed - startSpeed), 0.0f, 1.0f);
    return ramp * std::clamp(strength, 0.0f, 0.9f);
}

}  // namespace platform
