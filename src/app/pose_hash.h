#pragma once
// --pose-hash: a 64-bit hash (FNV-1a) of every car's world position and rotation, bit for
// bit, taken once each second of game time. The same run in another process, or in another
// build of the same source, must give the same hash; a differing hash means the simulation
// is not deterministic there.
#include <cstdint>
#include <string>

#include "platform/component.h"

namespace app {

class PoseHasher : public platform::Component {
public:
    void update() override;

    // Puts a hasher into the engine's scene, kept across scene loads.
    static PoseHasher& attach(platform::Engine& engine);

    uint64_t hash() const { return hash_; }
    int samples() const { return samples_; }
    int carsSeen() const { return carsSeen_; }
    // "pose hash: 0123456789abcdef over 60 s (4 cars)"
    std::string summary() const;

    // Mixes the poses of the scene's cars now.
    void sample();

private:
    uint64_t hash_ = 1469598103934665603ull;
    int samples_ = 0;
    int carsSeen_ = 0;
    double nextSample_ = 1.0;
};

}  // namespace app
