/*
 * Stands between the car controller and the engine's wheel collider. Around a physics step,
 * refreshFromPhysics copies the collider's readings into plain fields and applyGrip writes the
 * sideways grip back; once a frame, lateUpdate turns slip into skid volume and poses the visible
 * wheel. load has to come first, since it finds the collider and creates the sound. Without a
 * collider these per-step and per-frame methods return at once.
 */
#include "vehicle/trelk_wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "vehicle/trelk_settings.h"

namespace vehicle {

void Trelk_WheelCollider::fields(platform::FieldVisitor& v) {
    v.ref("wheelModel", wheelModel);
    v.field("camber", camber);
    v.field("handbrakeSidewaysGrip", handbrakeSidewaysGrip);
}

void Trelk_WheelCollider::load() {
    engine_ = &engine();
    setWheelCollider(gameObject().getComponent<platform::WheelColliderComponent>());
    if (!wheel_) platform::log::error("Trelk_WheelCollider on '" + name() + "' has no WheelCollider on its object; the wheel does nothing");
    // Matched by type name, so this code needs no header of that component; should several match,
    // the last one is kept.
    if (auto* gm = scene().findWithTag("Gamemanager"))
        for (auto& c : gm->components())
            if (c->typeName() == "Gamemanager") _globalGamemanager = c.get();
    // The skid sound hangs below the car, like the car's other sources.
    platform::Transform* carTransform = &transform();
    while (carTransform->parent()) carTransform = carTransform->parent();
    // The walk above ends at the topmost parent, or at the wheel's own transform if it has none.
    auto& holder = scene().createObject("Skid Sound AudioSource", carTransform);
    skidSound = &holder.addComponent<platform::audio::AudioSource>();
    skidSound->setLoop(true);
    skidSound->setVolume(0.0f);
    if (const auto& clip = Trelk_Settings::Instance(engine()).skidClip; !clip.empty()) skidSound->setClip(clip);
}

// The curve the collider holds at this moment becomes the base for all later scaling, so call this
// before applyGrip has changed that collider's curve. The -1 equals no product of non-negative
// factors, which makes the next applyGrip write its curve.
void Trelk_WheelCollider::setWheelCollider(platform::WheelColliderComponent* wheel) {
    wheel_ = wheel;
    if (wheel_) baseSideways_ = wheel_->sidewaysCurve();
    appliedSidewaysStiffness_ = -1.0f;
}

void Trelk_WheelCollider::refreshFromPhysics() {
    if (!wheel_) return;
    // Negative when the wheel turns backwards, and the rim speed keeps that sign. At 1000 rpm and
    // a radius of 0.35 m the rim moves 36.7 m/s, or about 132 km/h.
    rpm = wheel_->rpm();
    // Rim speed: revolutions per minute times the circumference, in km/h.
    wheelRPMToSpeed = rpm * 2.0f * std::numbers::pi_v<float> * wheel_->radius / 60.0f * 3.6f;
    steerAngle = wheel_->steerAngle();
    isGrounded = wheel_->isGrounded();
}

void Trelk_WheelCollider::applyGrip() {
    if (!wheel_) return;
    // Scaled from the stored base each time, so factors do not pile up over the steps. A base of
    // 1.0 with an assist factor of 0.8 and a held handbrake at 0.5 gives 0.4.
    float stiffness = baseSideways_.stiffness * tractionHelpedSidewaysStiffness * (_isHandBrake ? handbrakeSidewaysGrip : 1.0f);
    // Exact comparison is enough here: unchanged factors give the identical product, and the
    // collider is then left alone.
    if (stiffness == appliedSidewaysStiffness_) return;
    appliedSidewaysStiffness_ = stiffness;
    auto curve = baseSideways_;
    curve.stiffness = stiffness;
    wheel_->setSidewaysCurve(curve);
}

// The skid sound's volume and the visible wheel: only for a window, never headless.
void Trelk_WheelCollider::lateUpdate() {
    if (!wheel_ || !engine_ || !engine_->presenting()) return;
    if (skidSound) {
        platform::WheelContact hit;
        const float slide = getGroundHit(hit) ? std::abs(hit.forwardSlip) + std::abs(hit.sidewaysSlip) : 0.0f;
        // Slip up to 0.25 is silent and full volume comes at 1.25; slips of 0.3 forward and -0.35
        // sideways add up to 0.65 and play at 0.4. The clamp yields an exact 0, which the stop
        // test below relies on.
        skidSound->setVolume(std::clamp(slide - 0.25f, 0.0f, 1.0f));
        // The loop runs only while the tyre slides.
        if (skidSound->volume() > 0 && !skidSound->isPlaying()) skidSound->play();
        else if (skidSound->volume() == 0 && skidSound->isPlaying()) skidSound->stop();
    }
    if (!wheelModel) return;
    platform::Vec3 position;
    platform::Quat rotation;
    wheel_->getWorldPose(position, rotation);
    wheelModel->transform().setPosition(position);
    // Multiplied on the right, so the lean is about the wheel's own z axis and not the world's.
    wheelModel->transform().setRotation(rotation * platform::quatFromEuler(platform::Vec3(0, 0, camber)));
}

}  // namespace vehicle
