/*
 * Runs one emitter's particles from birth to death. Each frame update passes the frame time to
 * simulate, which follows the emitter's motion, steps the pool and then asks the clock how many
 * particles to add; onEnable's burst and emitAt add theirs directly through birth. Capacity and
 * birth counts are scaled by the quality share read from EffectsList. colorAt and sizeAt derive a
 * particle's look from its age without changing it.
 */
#include "platform/render/effects/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/render/effects/effects_list.h"
#include "platform/transform.h"

namespace platform::fx {

namespace {
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// The run-time controls rateScale and tint are not visited, so they stay outside the scene data.
void ParticleEmitter::fields(FieldVisitor& v) {
    v.field("rate", rate);
    v.field("burst", burst);
    v.field("life", life);
    v.field("lifeSpread", lifeSpread);
    v.field("speed", speed);
    v.field("speedSpread", speedSpread);
    v.field("direction", direction);
    v.field("spread", spread);
    v.field("spawnBox", spawnBox);
    v.field("startSize", startSize);
    v.field("endSize", endSize);
    v.field("startColor", startColor);
    v.field("endColor", endColor);
    v.field("gravity", gravity);
    v.field("drag", drag);
    v.field("inheritVelocity", inheritVelocity);
    v.field("stretch", stretch);
    v.enumeration("blend", blend, {{"Alpha", ParticleBlend::Alpha}, {"Additive", ParticleBlend::Additive}});
    v.field("maxParticles", maxParticles);
    v.field("lowQualityShare", lowQualityShare);
    v.field("emitting", emitting);
}

float ParticleEmitter::qualityShare() const {
    return engine().service<EffectsList>().highQuality() ? 1.0f : std::clamp(lowQualityShare, 0.0f, 1.0f);
}

void ParticleEmitter::onEnable() {
    auto& list = engine().service<EffectsList>();
    list.add(*this);
    // Forgetting the last position keeps a re-enabled emitter from reading its move while off as
    // speed, or spreading births across that gap.
    hasLastPosition_ = false;
    velocity_ = Vec3(0);
    clock_.reset();
    if (burst > 0 && list.running()) {
        // The capacity must be set before the births, because a full pool refuses them. A burst of
        // 10 at share 0.4 makes 4, at least one is always tried, and `emitting` is not consulted.
        pool_.setCapacity(std::max(1, int(std::ceil(float(maxParticles) * qualityShare()))));
        const int count = std::max(1, int(std::round(float(burst) * qualityShare())));
        for (int i = 0; i < count; ++i) birth(transform().position(), transform().rotation());
    }
}

void ParticleEmitter::onDisable() {
    engine().service<EffectsList>().remove(*this);
    pool_.clear();
}

void ParticleEmitter::update() {
    // Headless the effects never run: no look-up of their service every frame.
    if (!engine().presenting() || !engine().service<EffectsList>().running()) return;
    simulate(float(engine().time().deltaTime));
}

void ParticleEmitter::simulate(float dt) {
    if (dt <= 0) return;
    const float share = qualityShare();
    // Set anew every step so that a quality change takes hold while running: 64 particles at share
    // 0.4 give 26 slots.
    pool_.setCapacity(std::max(1, int(std::ceil(float(maxParticles) * share))));
    const Vec3 here = transform().position();
    velocity_ = hasLastPosition_ ? (here - lastPosition_) / dt : Vec3(0);
    const Vec3 from = hasLastPosition_ ? lastPosition_ : here;
    lastPosition_ = here;
    hasLastPosition_ = true;
    // Stepping before the births leaves newborn particles at age 0 and in place until the next
    // step. It also comes before the `emitting` test, so living particles finish their course
    // after the emitter is switched off.
    pool_.step(dt, gravity, drag);
    if (!emitting) return;
    const int count = clock_.births(rate * std::max(rateScale, 0.0f) * share, dt);
    const Quat turn = transform().rotation();
    for (int i = 0; i < count; ++i) {
        // Spread along the way the emitter came this frame, so a fast car leaves no clumps.
        const float along = (float(i) + random_.unit()) / float(count);
        birth(from + (here - from) * along, turn);
    }
}

// Works even when `emitting` is off. Rounding can leave nothing: at share 0.4 a count of 1 gives
// 0, while 2 gives 1.
void ParticleEmitter::emitAt(Vec3 worldPoint, int count) {
    if (!engine().presenting() || !engine().service<EffectsList>().running()) return;
    pool_.setCapacity(std::max(1, int(std::ceil(float(maxParticles) * qualityShare()))));
    const int n = std::max(0, int(std::round(float(count) * qualityShare())));
    for (int i = 0; i < n; ++i) birth(worldPoint, transform().rotation());
}

void ParticleEmitter::birth(Vec3 at, const Quat& turn) {
    Particle* p = pool_.spawn();
    if (!p) return;
    p->position = at + turn * random_.inBox(spawnBox);
    Vec3 heading = direction + random_.inBox(Vec3(1)) * spread;
    // The random part can cancel the direction; normalising a near-zero vector would yield
    // unusable numbers, so such a particle goes up along the emitter's own Y.
    heading = glm::length(heading) > 1e-5f ? glm::normalize(heading) : Vec3(0, 1, 0);
    const float s = speed * (1.0f + random_.signedUnit() * speedSpread);
    // Only the heading is turned: the emitter's velocity was measured in the world already.
    p->velocity = turn * heading * s + velocity_ * inheritVelocity;
    p->life = std::max(0.01f, life * (1.0f + random_.signedUnit() * lifeSpread));
    p->age = 0;
    p->spin = random_.unit();
}

Color ParticleEmitter::colorAt(const Particle& p) const {
    Color c = mix(startColor, endColor, std::clamp(p.lifeFraction(), 0.0f, 1.0f));
    return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    const float t = std::clamp(p.lifeFraction(), 0.0f, 1.0f);
    // The particle's fixed random number scales its size by 0.8 to 1.2 for its whole life.
    return (startSize + (endSize - startSize) * t) * (0.8f + 0.4f * p.spin);
}

}  // namespace platform::fx
