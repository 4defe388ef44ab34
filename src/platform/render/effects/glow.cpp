/*
 * Hands the scene fields of the glow and the marker to a field visitor and ties list membership to
 * the enabled state: onEnable puts the component into the engine's shared EffectsList and
 * onDisable takes it out, so the two must stay paired.
 */
#include "platform/render/effects/glow.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/render/effects/effects_list.h"

namespace platform::fx {

void Glow::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("size", size);
    v.field("intensity", intensity);
    v.field("poolLength", poolLength);
    v.field("poolWidth", poolWidth);
}
void Glow::onEnable() { engine().service<EffectsList>().add(*this); }
void Glow::onDisable() { engine().service<EffectsList>().remove(*this); }

void MapMarker::fields(FieldVisitor& v) {
    v.field("color", color);
    v.field("size", size);
}
void MapMarker::onEnable() { engine().service<EffectsList>().add(*this); }
void MapMarker::onDisable() { engine().service<EffectsList>().remove(*this); }

}  // namespace platform::fx
