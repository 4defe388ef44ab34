/*
 * Supplies the renderer with view and projection matrices and a light direction, worked out from
 * the component's transform and settings on each call. Cameras and lights are in the engine's
 * RenderList only while enabled.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/render/render_list.h"

namespace platform {

void Camera::fields(FieldVisitor& v) {
    // The visitor's names differ from the members in places: nearClip goes by "nearClipPlane".
    v.field("fieldOfView", fieldOfView);
    v.field("nearClipPlane", nearClip);
    v.field("farClipPlane", farClip);
    v.enumeration("clearFlags", clearFlags,
                  {{"Skybox", CameraClear::Skybox}, {"SolidColor", CameraClear::SolidColor},
                   {"Depth", CameraClear::Depth}, {"Nothing", CameraClear::Nothing}});
    v.field("backgroundColor", backgroundColor);
    v.field("skyColor", skyColor);
    v.field("fogStart", fogStart);
    v.field("fogEnd", fogEnd);
    v.field("cullingMask", cullingMask);
    v.field("depth", depth);
}

void Camera::onEnable() { engine().service<RenderList>().add(*this); }
void Camera::onDisable() { engine().service<RenderList>().remove(*this); }

// The NO variant maps depth to -1 at nearClip and 1 at farClip, OpenGL's default clip range.
Mat4 Camera::projection(float aspect) const {
    // Left-handed, as the game's world is: +X right, +Y up, +Z forward.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Mat4 Camera::view() const {
    const auto& t = transform();
    Vec3 eye = t.position();
    // The target is one step along forward, so only position and rotation shape the view.
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

void DirectionalLight::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("intensity", intensity);
}

void DirectionalLight::onEnable() { engine().service<RenderList>().add(*this); }
void DirectionalLight::onDisable() { engine().service<RenderList>().remove(*this); }

Vec3 DirectionalLight::direction() const { return transform().forward(); }

}  // namespace platform
