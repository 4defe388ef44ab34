/*
 * Plays one named clip at a time on its object, easing scale and alpha. Play chooses the clip and
 * shows its first frame, update moves the time on and apply turns the fraction of the clip into
 * scale and colour. playing_ holds the current clip's name and is empty when nothing plays.
 */
#include "car/hud_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/transform.h"
#include "platform/ui/graphic.h"

namespace car {

void HudAnimation::Clip::fields(platform::FieldVisitor& v) {
    v.field("name", name);
    v.field("length", length);
    v.field("fromScale", fromScale);
    v.field("fromAlpha", fromAlpha);
    v.field("toAlpha", toAlpha);
    v.field("loop", loop);
}

void HudAnimation::fields(platform::FieldVisitor& v) { v.records("clips", clips); }

// With duplicate names the first clip is found.
const HudAnimation::Clip* HudAnimation::find(std::string_view name) const {
    for (auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

void HudAnimation::Play(std::string_view name) {
    const Clip* clip = find(name);
    if (!clip) {
        // Only the last unknown name is remembered, so a caller repeating it every frame logs
        // once, while two taking turns log each time.
        if (unknownLogged_ != name) {
            unknownLogged_ = name;
            platform::log::warning("HudAnimation on '" + gameObject().name() + "': no clip named \"" + std::string(name) + "\"");
        }
        playing_.clear();
        return;
    }
    playing_ = clip->name;
    elapsed_ = 0;
    apply(*clip, 0);
}

bool HudAnimation::IsPlaying(std::string_view name) const { return !playing_.empty() && playing_ == name; }

void HudAnimation::update() {
    if (playing_.empty()) return;
    const Clip* clip = find(playing_);
    if (!clip) { playing_.clear(); return; }
    elapsed_ += float(engine().time().deltaTime);
    // Keeps a zero length from dividing by zero below.
    const float length = std::max(clip->length, 1e-3f);
    if (elapsed_ >= length && !clip->loop) {
        // Ends exactly on the last frame; the fmod below would wrap it back towards the start.
        apply(*clip, 1);
        playing_.clear();
        return;
    }
    apply(*clip, std::fmod(elapsed_, length) / length);
}

void HudAnimation::apply(const Clip& clip, float fraction) {
    // From 1.5, half way through gives 1.5 - 0.5 * 0.5 = 1.25.
    const float scale = clip.fromScale + (1.0f - clip.fromScale) * fraction;
    transform().setLocalScale({scale, scale, 1});
    if (auto* graphic = gameObject().getComponent<platform::ui::Graphic>()) {
        platform::Color c = graphic->color();
        c.a = clip.fromAlpha + (clip.toAlpha - clip.fromAlpha) * fraction;
        graphic->setColor(c);
    }
}

}  // namespace car
