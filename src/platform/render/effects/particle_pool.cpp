/*
 * Stores particles in birth order and supplies the birth counts and random numbers that drive
 * them. The order matters: shrinking drops from the front, where the oldest are.
 */
#include "platform/render/effects/particle_pool.h"

#include <algorithm>
#include <cmath>

namespace platform::fx {

void ParticlePool::setCapacity(int capacity) {
    capacity_ = std::max(capacity, 0);
    if (int(live_.size()) > capacity_) live_.erase(live_.begin(), live_.begin() + (int(live_.size()) - capacity_));
    // Spawning never exceeds this reserve, so a pointer from spawn survives further spawns, though
    // not a step that removes particles.
    live_.reserve(size_t(capacity_));
}

Particle* ParticlePool::spawn() {
    if (int(live_.size()) >= capacity_) return nullptr;
    live_.emplace_back();
    return &live_.back();
}

void ParticlePool::step(float dt, float gravity, float drag) {
    // Clamped so that strong drag over a long step stops a particle instead of reversing it.
    const float keep = std::clamp(1.0f - drag * dt, 0.0f, 1.0f);
    for (auto& p : live_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    // Oldest first stays in order: dead ones leave without shuffling the rest.
    std::erase_if(live_, [](const Particle& p) { return p.age >= p.life; });
}

int BirthClock::births(float ratePerSecond, float dt) {
    if (!(ratePerSecond > 0) || !(dt > 0)) return 0;
    // At 10 per second and 0.25 s steps, 2.5 gives 2 births and carries 0.5; the next step reaches
    // 3.
    carry_ += ratePerSecond * dt;
    const float whole = std::floor(carry_);
    carry_ -= whole;
    return int(whole);
}

// An xorshift step, which would stay at zero forever, hence the constructor's non-zero seed. The
// top 24 bits fit a float exactly, so the result stays below 1.
float EffectRandom::unit() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ >> 8) / float(1u << 24);
}

}  // namespace platform::fx
