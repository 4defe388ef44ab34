#pragma once
// The live particles of one emitter: a fixed number of slots (the cap), filled as particles
// are born and freed as they die. Moving and ageing them is plain arithmetic, no drawing.
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace platform::fx {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;   // s since birth
    float life = 1;  // s it lives
    float spin = 0;  // a per-particle random in 0..1 (size and shade variety)
    float lifeFraction() const { return life > 0 ? age / life : 1.0f; }
};

class ParticlePool {
public:
    explicit ParticlePool(int capacity = 64) { setCapacity(capacity); }

    // At most this many live at once; lowering it drops the oldest.
    void setCapacity(int capacity);
    int capacity() const { return capacity_; }

    // A new particle, or nothing when the pool is full (the newest birth is the one refused,
    // so a steady emitter at its cap keeps its trail whole).
    Particle* spawn();
    // Ages every particle by dt, moves it, pulls it by gravity (m/s^2, along -Y) and slows it
    // by drag (share of speed lost per second); removes those whose life is over.
    void step(float dt, float gravity, float drag);
    void clear() { live_.clear(); }

    const std::vector<Particle>& live() const { return live_; }
    int size() const { return int(live_.size()); }

private:
    std::vector<Particle> live_;
    int capacity_ = 0;
};

// Births per step from a rate: the fractions carry over, so 10 per second at any frame
// length makes 10 a second.
class BirthClock {
public:
    int births(float ratePerSecond, float dt);
    void reset() { carry_ = 0; }

private:
    float carry_ = 0;
};

// A small, fast random source of its own, so that effects never touch the game's random
// numbers (the race is the same with and without a window).
class EffectRandom {
public:
    explicit EffectRandom(uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}
    float unit();                      // 0..1
    float signedUnit() { return unit() * 2.0f - 1.0f; }
    Vec3 inBox(Vec3 halfExtents) { return {signedUnit() * halfExtents.x, signedUnit() * halfExtents.y, signedUnit() * halfExtents.z}; }

private:
    uint32_t state_;
};

}  // namespace platform::fx
