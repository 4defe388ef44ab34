#pragma once
// The race scene's small presentation pieces: the distance sign above the car ahead, the
// scrolling fence texture, the real frame time, and animations that keep running in the
// pause dialog while the clock stands still. Those that only show things skip their frames
// in headless runs.
#include <string>

#include "platform/component.h"

namespace platform {
class MeshRenderer;
}

// On the distance sign: 2.5 units above the car the standings hung it on, facing the camera.
class DistanceCanvas : public platform::Component {
public:
    void start() override;
    void update() override;

private:
    platform::Transform* _camera = nullptr;
};

// Scrolls its object's texture sideways with game time (so it stands still while paused).
class FenceAnimator : public platform::Component {
public:
    float _animationSpeed = 0.5f;
    bool _animate = true;

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;
    float offset() const { return _offset; }

private:
    float _offset = 0;
    platform::MeshRenderer* _localMaterial = nullptr;
};

// The real time between the last two frames, whatever the time scale.
class CustomTimeScale : public platform::Component {
public:
    static inline float CUSTOM_DELTA_TIME = 0;

    void onEnable() override;
    void update() override;

private:
    float _lastTime = 0;
};

// Keeps its object's animation going while the game is paused: a slow pulse of its scale,
// advanced by the real frame time only while the time scale is 0.
class PauseAnimator : public platform::Component {
public:
    std::string _animationName;
    float _pulsePeriod = 1.2f;   // s for one pulse
    float _pulseSize = 0.06f;    // fraction of the scale

    void fields(platform::FieldVisitor& v) override;
    void start() override;
    void update() override;
    float animationTime() const { return _animationTime; }

private:
    float _animationTime = 0;
    platform::Vec3 _baseScale{1, 1, 1};
};
