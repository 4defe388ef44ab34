#pragma once
// A particle emitter: flames, smoke, sparks, wind streaks, pick-up bursts. Its look is scene
// data (rate, life, speed, size and colour over life, blending, cap); the game steers it at
// run time by switching it on and off, scaling its rate, tinting it and emitting at points.
// Particles live in the world, so they trail behind a moving emitter unless they take its
// velocity along. Only while a window shows the game: headless it simulates nothing.
#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/effects/particle_pool.h"

namespace platform::fx {

enum class ParticleBlend { Alpha, Additive };

class ParticleEmitter : public Component {
public:
    // --- scene data ---
    float rate = 20;              // births per second while emitting
    int burst = 0;                // births at once each time the emitter is switched on
    float life = 1;               // s
    float lifeSpread = 0.25f;     // share of life that varies
    float speed = 1;              // m/s along `direction`
    float speedSpread = 0.25f;    // share of speed that varies
    Vec3 direction{0, 0, 1};      // in the emitter's own frame
    float spread = 0.2f;          // random share added to the direction (0 a straight jet, 1 all round)
    Vec3 spawnBox{0, 0, 0};       // half extents of the birth volume, own frame
    float startSize = 0.3f, endSize = 1.0f;  // m across
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    float gravity = 0;            // m/s^2 down; negative rises
    float drag = 0;               // share of speed lost per second
    float inheritVelocity = 0;    // share of the emitter's own velocity a particle takes
    float stretch = 0;            // s of motion a particle is drawn long along (sparks, streaks)
    ParticleBlend blend = ParticleBlend::Alpha;
    int maxParticles = 64;
    float lowQualityShare = 0.4f; // share of the rate and cap at low graphics quality
    bool emitting = true;

    // --- run time ---
    float rateScale = 1;          // the game's throttle on the rate (0..)
    Color tint = Color::white();  // multiplies both colours

    void fields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // `count` particles born at a world point (sparks where a car touches a wall); only in a window.
    void emitAt(Vec3 worldPoint, int count);

    const ParticlePool& particles() const { return pool_; }
    // The colour and size of a particle now, by the share of its life it has lived.
    Color colorAt(const Particle& p) const;
    float sizeAt(const Particle& p) const;

    // One step of the simulation (public for the tests, which step it with their own clock).
    void simulate(float dt);

private:
    void birth(Vec3 at, const Quat& turn);
    float qualityShare() const;

    ParticlePool pool_;
    BirthClock clock_;
    EffectRandom random_;
    Vec3 lastPosition_{0};
    Vec3 velocity_{0};
    bool hasLastPosition_ = false;
};

}  // namespace platform::fx
