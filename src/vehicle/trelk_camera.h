#pragma once
// The chase camera, on the object tagged "Trelk Camera". Its child "Main Camera" (tagged
// "MainCamera") is the camera itself; that one's first child is a level node whose forward
// follows the followed car's direction of travel (the drift assist measures against it).
// In TPS the camera sits `distance` behind and `height` above the car along its direction of
// travel, widens its view with speed, and zooms to `_targetFOV` while the car boosts.
#include <optional>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class Camera;
class Rigidbody;
}

namespace vehicle {

class Trelk_CarControllerV3;

class Trelk_Camera : public platform::Component {
public:
    enum class CameraMode { TPS = 0, FPS = 1, WHEEL = 2, FIXED = 3 };

    platform::GameObject* playerCar = nullptr;
    CameraMode cameraMode = CameraMode::TPS;
    float distance = 6.0f;
    float height = 2.0f;
    float maxShakeAmount = 0.0f;
    float minimumFOV = 55.0f, maximumFOV = 70.0f;   // degrees, at a standstill and from 150 km/h
    float _targetFOV = 80.0f;                       // the view while boosting
    float _smoothingFOV = 2.0f;                     // the boost zoom's speed factor
    Trelk_CarControllerV3* _controller = nullptr;

    float fieldOfView = 55.0f;                      // degrees, now

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void lateUpdate() override;

    // Follows another car (and takes its camera configuration when it has one).
    void setPlayerCar(platform::GameObject* car);
    // The camera and its level node, placed where the last frame put them.
    platform::Transform* cameraNode() {
        placeNow();
        return camera_;
    }
    platform::Transform* angleReference() {
        placeNow();
        return reference_;
    }
    // Puts the camera and its level node where the last frame's step worked them out. In a
    // window that is at once; headless it waits until something reads them (the drift assist
    // reads the level node while the car slides), as no picture is drawn from them.
    void placeNow();

private:
    platform::Rigidbody* carBody_ = nullptr;
    platform::Transform* camera_ = nullptr;
    platform::Camera* lens_ = nullptr;  // what a window draws from, when the rig has one
    platform::Transform* reference_ = nullptr;
    struct Placement {
        platform::Vec3 position, target;            // the camera and the point it looks at
        platform::Quat level;                       // the level node's rotation
    };
    std::optional<Placement> pending_;              // worked out, not yet put there
    float heading_ = 0.0f;                          // degrees, the smoothed direction of travel
    bool placed_ = false;
};

}  // namespace vehicle
