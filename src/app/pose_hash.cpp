/*
 * Folds the world poses of the scene's cars into one running 64-bit value, so two runs can be
 * compared by a single printed line. The component sits on an object kept across scene loads; its
 * update takes the samples that are due, and each one continues from the hash the last one left.
 */
#include "app/pose_hash.h"

#include <cstdio>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "vehicle/trelk_car_controller.h"

namespace app {

PoseHasher& PoseHasher::attach(platform::Engine& engine) {
    auto& object = engine.scene().createObject("Pose Hasher");
    engine.scene().keepOnLoad(object);
    return object.addComponent<PoseHasher>();
}

void PoseHasher::update() {
    // Game time restarts with nothing; the samples follow the engine's whole seconds.
    while (engine().time().time >= nextSample_) {
        // A frame that jumps from 1.9 s to 4.1 s takes three samples of the same poses, so the
        // sample count still follows time.
        sample();
        nextSample_ += 1.0;
    }
}

void PoseHasher::sample() {
    auto mix = [this](const void* bytes, size_t size) {
        // Xor then multiply makes the result depend on order, so the same cars listed in another
        // order give another hash.
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    };
    int cars = 0;
    for (const auto& object : scene().objects()) {
        if (!object->getComponent<vehicle::Trelk_CarControllerV3>()) continue;
        const platform::Vec3 position = object->transform().position();
        const platform::Quat rotation = object->transform().rotation();
        const float values[7] = {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z, rotation.w};
        mix(values, sizeof values);
        ++cars;
    }
    // The count goes in too, so a second without cars also moves the hash.
    mix(&cars, sizeof cars);
    carsSeen_ = std::max(carsSeen_, cars);
    ++samples_;
}

std::string PoseHasher::summary() const {
    char line[96];
    std::snprintf(line, sizeof line, "pose hash: %016llx over %d s (%d cars)", static_cast<unsigned long long>(hash_),
                  samples_, carsSeen_);
    return line;
}

}  // namespace app
