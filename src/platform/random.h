#pragma once
// The game's random source; seeded, so a run is repeatable.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void reseed(uint64_t seed) { engine_.seed(seed); }
    // A whole number from min (inclusive) to max (exclusive), as the engine's integer range does;
    // max <= min gives min.
    int range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
    }
    // A number from min to max, both inclusive.
    float range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(engine_);
    }
    float value01() { return range(0.0f, 1.0f); }

private:
    std::mt19937_64 engine_;
};

}  // namespace platform
