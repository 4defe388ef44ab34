/*
 * Steers a camera pivot by touch drags. start() takes the first child as the pivot; update() reads
 * the shared touch positions, moves the stored yaw and pitch, limits them and blends the pivot
 * towards the result. Without a pivot the angles still advance but nothing turns.
 */
#include "car/camera_touch_rotation.h"

#include <algorithm>

#include "car/touch_interface.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

namespace car {

namespace {
// An axis with no entry counts as no drag; find() avoids adding one to the shared map.
float offset(const char* axis) {
    auto it = TouchInterface::_touchPosition.find(axis);
    return it == TouchInterface::_touchPosition.end() ? 0.0f : it->second;
}
}  // namespace

void CameraTouchRotation::fields(platform::FieldVisitor& v) {
    v.field("_defaultRotationSpeed", _defaultRotationSpeed);
    v.field("_rotationalSmoothing", _rotationalSmoothing);
    v.field("_xRotationSpeed", _xRotationSpeed);
    v.field("_yRotationSpeed", _yRotationSpeed);
    v.field("_minXAngle", _minXAngle);
    v.field("_maxXAngle", _maxXAngle);
    v.field("_minYAngle", _minYAngle);
    v.field("_maxYAngle", _maxYAngle);
    v.field("_localX", _localX);
    v.field("_localY", _localY);
}

void CameraTouchRotation::start() {
    const auto& children = gameObject().transform().children();
    _cameraPivot = children.empty() ? nullptr : children.front();
    if (!_cameraPivot) platform::log::error("CameraTouchRotation on '" + gameObject().name() + "': the rig has no pivot child; the camera stays");
}

float CameraTouchRotation::limitAngle(float degrees, float min, float max) {
    // With the default limits a yaw of 360.5 becomes 0.5, the same direction, so an idle turn runs
    // on past a full circle.
    if (degrees > 360) degrees -= 360;
    if (degrees < -360) degrees += 360;
    return std::min(std::max(degrees, min), max);
}

void CameraTouchRotation::update() {
    _localX = _localX - offset("X") * _xRotationSpeed + _defaultRotationSpeed;
    _localY = _localY + offset("Y") * _yRotationSpeed;
    _localX = limitAngle(_localX, _minXAngle, _maxXAngle);
    _localY = limitAngle(_localY, _minYAngle, _maxYAngle);
    if (!_cameraPivot) return;
    platform::Quat target = platform::quatFromEuler(platform::Vec3(_localY, _localX, 0));
    // The share of the remaining turn made this frame: 0.02 s at a smoothing of 5 gives 0.1. The
    // cap at 1 keeps a long frame from turning past the target.
    float t = std::min(1.0f, float(engine().time().deltaTime) * _rotationalSmoothing);
    _cameraPivot->setRotation(glm::slerp(_cameraPivot->rotation(), target, t));
}

}  // namespace car
