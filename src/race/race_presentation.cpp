/*
 * Small per-frame effects that do not depend on each other, except that PauseAnimator advances by
 * the static CUSTOM_DELTA_TIME, which CustomTimeScale writes. Without an active CustomTimeScale
 * that value does not change.
 */
#include "race/race_presentation.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "race/gamemanager.h"

void DistanceCanvas::start() {
    if (Gamemanager::_mainCamera) _camera = &Gamemanager::_mainCamera->transform();
}

void DistanceCanvas::update() {
    if (!engine().presenting()) return;
    // Set again every frame, and before the lookAt, which needs the sign's final position. The
    // distance check skips the turn when camera and sign coincide and there is no direction to
    // face.
    transform().setLocalPosition(platform::Vec3(0, 2.5f, 0));
    if (_camera && glm::length(_camera->position() - transform().position()) > 1e-3f) transform().lookAt(_camera->position());
}

void FenceAnimator::fields(platform::FieldVisitor& v) {
    v.field("_animationSpeed", _animationSpeed);
    v.field("_animate", _animate);
}

void FenceAnimator::start() { _localMaterial = gameObject().getComponent<platform::MeshRenderer>(); }

void FenceAnimator::update() {
    if (!_animate || !engine().presenting()) return;
    // Computed from total game time, not summed up, so it cannot drift: 10 s at speed 0.5 gives
    // 5.0.
    _offset = float(engine().time().time) * _animationSpeed;
    if (_localMaterial) _localMaterial->material().textureOffset = platform::Vec2(_offset, 0);
}

void CustomTimeScale::onEnable() { CUSTOM_DELTA_TIME = 0; }

void CustomTimeScale::update() {
    const float now = float(engine().time().realtimeSinceStartup);
    CUSTOM_DELTA_TIME = now - _lastTime;
    _lastTime = now;
}

void PauseAnimator::fields(platform::FieldVisitor& v) {
    v.field("_animationName", _animationName);
    v.field("_pulsePeriod", _pulsePeriod);
    v.field("_pulseSize", _pulseSize);
}

void PauseAnimator::start() { _baseScale = transform().localScale(); }

void PauseAnimator::update() {
    if (engine().time().timeScale != 0.0 || !engine().presenting()) return;
    _animationTime += CustomTimeScale::CUSTOM_DELTA_TIME;
    // A period of 0 or less holds the phase at 0, which leaves the base scale and avoids a
    // division by zero.
    const float phase = _pulsePeriod > 0 ? _animationTime / _pulsePeriod : 0.0f;
    // One sine wave per period. With the defaults the scale peaks at 1.06 after 0.3 s and dips to
    // 0.94 after 0.9 s.
    const float pulse = 1.0f + _pulseSize * std::sin(phase * 6.2831853f);
    // Scaling from the stored base keeps the pulses from multiplying up frame after frame.
    transform().setLocalScale(_baseScale * pulse);
}
