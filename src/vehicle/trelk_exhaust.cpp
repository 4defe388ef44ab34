/*
 * Works out each frame how strong the exhaust flame is and what colour it has, from the state of
 * the car controller found at or above its object. load() looks up that controller and creates the
 * sound source, and update() then fades the intensity.
 */
#include "vehicle/trelk_exhaust.h"

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/game_object.h"
#include "vehicle/car_math.h"
#include "vehicle/trelk_car_controller.h"
#include "vehicle/trelk_settings.h"

namespace vehicle {

void Trelk_Exhaust::fields(platform::FieldVisitor& v) {
    v.field("flameColor", flameColor);
    v.field("boostFlameColor", boostFlameColor);
}

void Trelk_Exhaust::load() {
    controller_ = gameObject().getComponentInParent<Trelk_CarControllerV3>();
    if (auto* central = scene().findWithTag("Gamemanager"))
        for (auto& c : central->components())
            if (c->typeName() == "Gamemanager") _globalGamemanager = c.get();
    // Without a controller the source hangs below the exhaust itself, and update() does nothing.
    platform::Transform* car = controller_ ? &controller_->transform() : &transform();
    auto& holder = scene().createObject("Exhaust Flame AudioSource", car);
    flameSource = &holder.addComponent<platform::audio::AudioSource>();
    const auto& clips = Trelk_Settings::Instance(engine()).exhaustFlameClips;
    if (!clips.empty()) flameSource->setClip(clips.front());
    currentColor = flameColor;
}

void Trelk_Exhaust::update() {
    if (!controller_) return;
    // effectiveBoost() returns 1 when no boost applies.
    const bool boosting = controller_->effectiveBoost() > 1.5f;
    // With the default 7000 rpm maximum, a backfire needs more than 3500.
    const bool backfire = controller_->engineRunning && (controller_->cutGas || controller_->changingGear) &&
                          controller_->engineRPM > controller_->maxEngineRPM * 0.5f;
    const float target = boosting || backfire ? 1.0f : 0.0f;
    // Ten units per second: a full fade takes 0.1 s.
    flameIntensity = moveTowards(flameIntensity, target, float(engine().time().deltaTime) * 10.0f);
    currentColor = boosting ? boostFlameColor : flameColor;
}

}  // namespace vehicle
