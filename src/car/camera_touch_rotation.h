#pragma once
// Turns a camera rig round its subject: every frame the rig's first child (the pivot)
// turns towards a yaw and pitch that move by the drag offset of the touch surfaces (like
// a joystick: the further from where the drag began, the faster), plus a constant idle
// turn of the yaw, within angle limits.
#include "platform/component.h"

namespace platform {
class Transform;
}

namespace car {

class CameraTouchRotation : public platform::Component {
public:
    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;

    float _defaultRotationSpeed = 0;
    float _rotationalSmoothing = 1;
    float _xRotationSpeed = 0;
    float _yRotationSpeed = 0;
    float _minXAngle = -360, _maxXAngle = 360;
    float _minYAngle = -360, _maxYAngle = 360;
    platform::Transform* _cameraPivot = nullptr;
    float _localX = 0;
    float _localY = 0;

    // Above 360 loses 360, then below -360 gains 360 (once each), then the limits.
    static float limitAngle(float degrees, float min, float max);
};

}  // namespace car
