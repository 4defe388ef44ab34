#pragma once
// The race camera's motion blur: while this component is switched on (the race switches its
// object on when "Blur" is 1) and the graphics quality is high, each frame of the 3D view is
// blended with the frames before it, the more the faster the camera moves. Standing still or
// paused, the picture is sharp.
#include "platform/component.h"

namespace platform {

class MotionBlur : public Component {
public:
    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    float strength = 0.6f;   // share of the frames before at full speed (0 to 0.9)
    float startSpeed = 8;    // m/s of the camera below which nothing blurs
    float fullSpeed = 55;    // m/s at which the blur is at its strength

    // The share of the frames before kept at this camera speed (m/s).
    float blendAt(float speed) const;
};

}  // namespace platform
