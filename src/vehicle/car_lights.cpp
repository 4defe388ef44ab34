/*
 * Builds four lamps as children of the car on the first frame in which effects run, then drives
 * the rear pair from the controller's brake inputs. lateUpdate() calls make() once, gets one level
 * from rearLevel() and applies it to both the lens and the halo. The front pair keeps what make()
 * gave it.
 */
#include "vehicle/car_lights.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/render/effects/effects_list.h"
#include "platform/render/effects/glow.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "vehicle/trelk_car_controller.h"

namespace vehicle {

void CarLights::fields(platform::FieldVisitor& v) {
    v.field("headlightPosition", headlightPosition);
    v.field("brakeLightPosition", brakeLightPosition);
    v.field("lensSize", lensSize);
    v.field("headlightColor", headlightColor);
    v.field("brakeLightColor", brakeLightColor);
    v.field("tailLightLevel", tailLightLevel);
    v.field("headlightReach", headlightReach);
    v.field("brakingInput", brakingInput);
}

float CarLights::rearLevel(float brakeInput, float handbrakeInput) const {
    // Either input is enough, and it must exceed the threshold: exactly 0.1 with the default still
    // counts as not braking.
    return brakeInput > brakingInput || handbrakeInput > brakingInput ? 1.0f : std::clamp(tailLightLevel, 0.0f, 1.0f);
}

CarLights::Lamp CarLights::makeLamp(const char* name, platform::Vec3 at, platform::Color color, float glowSize, float reach) {
    auto& object = scene().createObject(name, &transform());
    // The lamp is a child of the car, so `at` and the lens size are in the car's own space and the
    // lamp moves with the body.
    object.transform().setLocalPosition(at);
    object.transform().setLocalScale(lensSize);
    Lamp lamp;
    lamp.lens = &object.addComponent<platform::MeshRenderer>();
    lamp.lens->setMesh("Box");
    lamp.lens->material().color = color;
    lamp.lens->material().emission = 1;
    lamp.glow = &object.addComponent<platform::fx::Glow>();
    lamp.glow->color = color;
    lamp.glow->size = glowSize;
    lamp.glow->poolLength = reach;
    return lamp;
}

void CarLights::make() {
    made_ = true;
    controller_ = gameObject().getComponent<Trelk_CarControllerV3>();
    // Flips x only: the right headlight at (0.52, 0.6, 2.04) puts the left one at (-0.52, 0.6,
    // 2.04).
    const platform::Vec3 mirror(-1, 1, 1);
    front_[0] = makeLamp("Headlight Right", headlightPosition, headlightColor, 0.9f, headlightReach);
    front_[1] = makeLamp("Headlight Left", headlightPosition * mirror, headlightColor, 0.9f, headlightReach);
    rear_[0] = makeLamp("Brake Light Right", brakeLightPosition, brakeLightColor, 0.8f, 0);
    rear_[1] = makeLamp("Brake Light Left", brakeLightPosition * mirror, brakeLightColor, 0.8f, 0);
}

void CarLights::lateUpdate() {
    // Headless the effects never run: no look-up of their service every frame.
    if (!engine().presenting() || !engine().service<platform::fx::EffectsList>().running()) return;
    if (!made_) make();
    const float level = controller_ ? rearLevel(controller_->brakeInput, controller_->handbrakeInput) : tailLightLevel;
    // The default tail level 0.3 gives a lens emission of 0.35 + 0.27 = 0.62, and braking gives
    // 1.25. The halo has no such base and goes dark at level 0.
    for (Lamp& lamp : rear_) {
        // The lens glows in its own colour; dim, it still reads as a red lamp.
        lamp.lens->material().emission = 0.35f + 0.9f * level;
        lamp.glow->intensity = level;
    }
}

}  // namespace vehicle
