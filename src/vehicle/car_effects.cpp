/*
 * Turns wheel slip, exhaust state and body contacts into smoke, skid marks, flames and sparks.
 * lateUpdate() builds the emitters through make() on the first frame in which effects run, then
 * passes on each tyre's slide and each exhaust's intensity and colour. onContactStay() depends on
 * that frame: until make() has set sparks_ and controller_, contacts throw nothing.
 */
#include "vehicle/car_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/physics_events.h"
#include "platform/render/effects/effects_list.h"
#include "platform/render/effects/particle_emitter.h"
#include "platform/transform.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_exhaust.h"
#include "vehicle/trelk_wheel_collider.h"

namespace vehicle {

using platform::fx::EffectsList;
using platform::fx::ParticleEmitter;

void CarEffects::fields(platform::FieldVisitor& v) {
    v.field("tyreSmokeEffect", tyreSmokeEffect);
    v.field("flameEffect", flameEffect);
    v.field("sparksEffect", sparksEffect);
    v.field("skidSlip", skidSlip);
    v.field("smokeSlip", smokeSlip);
    v.field("fullSmokeSlip", fullSmokeSlip);
    v.field("skidWidth", skidWidth);
    v.field("sparkSpeed", sparkSpeed);
    v.field("sparksPerContact", sparksPerContact);
    v.field("sparksPerImpact", sparksPerImpact);
}

float CarEffects::slideOf(float forwardSlip, float sidewaysSlip) { return std::abs(forwardSlip) + std::abs(sidewaysSlip); }

float CarEffects::smokeShare(float slide) const {
    // Thresholds that are equal or reversed turn the ramp into a step, which also avoids dividing
    // by zero. With the defaults a slide of 0.825 gives 0.375 / 0.75 = 0.5.
    if (fullSmokeSlip <= smokeSlip) return slide >= smokeSlip ? 1.0f : 0.0f;
    return std::clamp((slide - smokeSlip) / (fullSmokeSlip - smokeSlip), 0.0f, 1.0f);
}

ParticleEmitter* CarEffects::emitterFrom(const std::string& path, platform::Transform* parent) {
    // An empty path gives no emitter and logs nothing, so an effect can be left out in the scene
    // data. Callers have to cope with null.
    if (path.empty()) return nullptr;
    auto* object = engine().instantiate(path, parent);
    if (!object) return nullptr;  // the engine logged the missing template
    auto* emitter = object->getComponent<ParticleEmitter>();
    if (!emitter) platform::log::error("effect '" + path + "' has no ParticleEmitter; the car shows none");
    return emitter;
}

// The emitters are made the first time a window shows the car.
void CarEffects::make() {
    // Set before anything can fail, so a car without a controller logs its error once and not on
    // every frame.
    made_ = true;
    controller_ = gameObject().getComponent<Trelk_CarControllerV3>();
    if (!controller_) {
        platform::log::error("CarEffects on '" + name() + "' has no car controller; the car shows no tyre effects");
    } else {
        auto& skids = engine().service<EffectsList>().skidMarks();
        for (auto* wheel : {controller_->FrontLeftWheelCollider, controller_->FrontRightWheelCollider,
                            controller_->RearLeftWheelCollider, controller_->RearRightWheelCollider}) {
            if (!wheel) continue;
            // The tyre is kept even when its smoke emitter is null, because it can still leave
            // skid marks on its own trail.
            tyres_.push_back({wheel, emitterFrom(tyreSmokeEffect, &transform()), skids.newTrail()});
        }
    }
    for (auto* exhaust : gameObject().getComponentsInChildren<Trelk_Exhaust>(true))
        if (auto* flame = emitterFrom(flameEffect, &exhaust->transform())) flames_.emplace_back(exhaust, flame);
    sparks_ = emitterFrom(sparksEffect, &transform());
}

void CarEffects::lateUpdate() {
    // Headless the effects never run: no look-up of their service every frame.
    if (!engine().presenting() || !engine().service<platform::fx::EffectsList>().running()) return;
    if (!made_) make();
    auto& list = engine().service<EffectsList>();
    for (Tyre& tyre : tyres_) {
        platform::WheelContact hit;
        const bool grounded = tyre.wheel->getGroundHit(hit);
        // A tyre in the air counts as not sliding: its smoke rate falls to 0 with the default
        // thresholds, and its trail is lifted below.
        const float slide = grounded ? slideOf(hit.forwardSlip, hit.sidewaysSlip) : 0.0f;
        if (tyre.smoke) {
            tyre.smoke->transform().setPosition(grounded ? hit.point : tyre.wheel->transform().position());
            tyre.smoke->rateScale = smokeShare(slide);
        }
        if (grounded && slide > skidSlip) {
            // Marks start at a strength of 0.35 so that they show at once, and reach 1 at 0.39
            // above the threshold: with skidSlip 0.3, at a slide of 0.69.
            const float strength = std::clamp((slide - skidSlip) / 0.6f + 0.35f, 0.0f, 1.0f);
            // The small offset along the normal keeps the mark from lying exactly in the road
            // surface.
            list.skidMarks().mark(tyre.trail, hit.point + hit.normal * 0.025f, hit.normal, hit.sidewaysDir, skidWidth,
                                  strength, list.now());
        } else {
            list.skidMarks().lift(tyre.trail);
        }
    }
    for (auto& [exhaust, flame] : flames_) {
        flame->rateScale = exhaust->flameIntensity;
        flame->emitting = exhaust->flameIntensity > 0.01f;
        const platform::Color c = exhaust->currentColor;
        flame->tint = {c.r, c.g, c.b, 1};
    }
}

// A body scraping along a wall at speed throws sparks where it touches, a shower where it
// hits (a car bouncing along a wall touches it only now and then: each touch is a hit).
void CarEffects::onContactStay(const platform::ContactEvent& e) {
    if (!sparks_ || !controller_ || !engine().presenting() || !engine().service<EffectsList>().running()) return;
    // A normal with y above 0.7 points within about 45 degrees of straight up, so that contact is
    // treated as ground and not as a wall. The absolute speed lets a reversing car throw sparks
    // too.
    if (e.normal.y > 0.7f || std::abs(controller_->speed) < sparkSpeed) return;
    sparks_->emitAt(e.point, int(std::round(e.began ? sparksPerImpact : sparksPerContact)));
}

}  // namespace vehicle
