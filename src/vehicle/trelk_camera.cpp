/*
 * Follows a car with a camera whose heading trails the direction of travel. load() finds or makes
 * the camera and its level node, setPlayerCar() looks up the car's parts, and lateUpdate() then
 * works out the view each frame. In the chase modes the result goes into pending_, and placeNow()
 * moves the nodes, either at once or when an accessor asks for them.
 */
#include "vehicle/trelk_camera.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/game_object.h"
#include "platform/physics_scene/rigidbody.h"
#include "platform/render/camera.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_camera_config.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

void Trelk_Camera::fields(platform::FieldVisitor& v) {
    v.ref("playerCar", playerCar);
    v.enumeration("cameraMode", cameraMode,
                  {{"TPS", CameraMode::TPS}, {"FPS", CameraMode::FPS}, {"WHEEL", CameraMode::WHEEL}, {"FIXED", CameraMode::FIXED}});
    v.field("distance", distance);
    v.field("height", height);
    v.field("minimumFOV", minimumFOV);
    v.field("maximumFOV", maximumFOV);
    v.field("_targetFOV", _targetFOV);
    v.field("_smoothingFOV", _smoothingFOV);
}

void Trelk_Camera::load() {
    for (auto* child : transform().children())
        if (child->gameObject().compareTag("MainCamera")) camera_ = child;
    if (!camera_) {
        auto& made = scene().createObject("Main Camera", &transform());
        made.setTag("MainCamera");
        camera_ = &made.transform();
    }
    // The level node is taken as the first child, so there has to be one.
    if (camera_->children().empty()) scene().createObject("Angle Reference", camera_);
    reference_ = camera_->children().front();
    lens_ = camera_->gameObject().getComponent<platform::Camera>();
    fieldOfView = minimumFOV;
    // Comes last, as it looks up the parts of the car set through the fields and may place the
    // nodes found above.
    setPlayerCar(playerCar);
}

void Trelk_Camera::setPlayerCar(platform::GameObject* car) {
    playerCar = car;
    _controller = car ? car->getComponent<Trelk_CarControllerV3>() : nullptr;
    carBody_ = car ? car->getComponent<platform::Rigidbody>() : nullptr;
    if (car)
        if (auto* config = car->getComponent<Trelk_CameraConfig>(); config && !config->automatic) {
            distance = config->distance;
            height = config->height;
        }
    placeNow();
    // Makes the next frame take the new car's heading outright instead of swinging round from the
    // old one.
    placed_ = false;
}

void Trelk_Camera::placeNow() {
    if (!pending_) return;
    const Placement p = *pending_;
    pending_.reset();
    camera_->setPosition(p.position);
    camera_->lookAt(p.target);
    // Set last because the level node is the camera's child: turning the camera afterwards would
    // tilt it.
    reference_->setRotation(p.level);
}

void Trelk_Camera::lateUpdate() {
    if (!playerCar || !camera_) return;
    const float dt = float(engine().time().deltaTime);
    const platform::Transform& car = playerCar->transform();
    platform::Vec3 travel = car.forward();
    if (carBody_ && carBody_->hasBody()) {
        platform::Vec3 v = carBody_->velocity();
        v.y = 0.0f;
        // Below 2 m/s the velocity's direction is unsteady, and in reverse it points backwards; in
        // both cases the car's own forward is used, so the camera stays behind it.
        if (glm::length(v) > 2.0f && glm::dot(v, car.forward()) > 0.0f) travel = v;
    }
    const float target = glm::degrees(std::atan2(travel.x, travel.z));
    if (!placed_) heading_ = target;
    // Takes the short way round: from 10 to a target of 350 the turn is -20, not 340. At a frame
    // time of 0.02 s, 8 percent of it is made, giving 8.4.
    float turn = std::remainder(target - heading_, 360.0f);
    heading_ += turn * clamp01(dt * 4.0f);
    placed_ = true;

    const platform::Quat level = glm::angleAxis(glm::radians(heading_), platform::Vec3(0, 1, 0));
    const platform::Vec3 behind = level * platform::Vec3(0, 0, -1);
    if (cameraMode == CameraMode::TPS || cameraMode == CameraMode::FIXED) {
        pending_ = Placement{car.position() + behind * distance + platform::Vec3(0, height, 0),
                             car.position() + platform::Vec3(0, 1, 0), level};
        // Headless nobody looks through the camera: it is placed when something reads it.
        if (engine().presenting()) placeNow();
    } else {
        // A placement left from a chase mode would otherwise overwrite this view at the next read.
        pending_.reset();
        camera_->setPosition(car.transformPoint(platform::Vec3(0, 1.1f, 0.2f)));
        camera_->setRotation(car.rotation());
        reference_->setRotation(level);
    }

    const float speed = _controller ? _controller->speed : 0.0f;
    // Halfway up the range at 75 km/h: 62.5 degrees with the default limits.
    const float normal = lerp01(minimumFOV, maximumFOV, speed / 150.0f);
    const bool zoom = cameraMode == CameraMode::TPS && _controller && _controller->boostInput >= 2.5f && _controller->gasInput >= 1.0f;
    // Covers a share of the remaining difference each frame, so the view eases in. At 0.02 s and
    // the default factor, the boost zoom moves 4 percent of the way, from 55 towards 80 giving 56.
    fieldOfView = lerp01(fieldOfView, zoom ? _targetFOV : normal, dt * (zoom ? _smoothingFOV : 3.0f));
    if (lens_) lens_->fieldOfView = fieldOfView;
}

}  // namespace vehicle
