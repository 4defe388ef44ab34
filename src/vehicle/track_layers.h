#pragma once
// The layers a race track's objects sit on. The ground a car drives over (road, verge,
// terrain) has a layer of its own, so the computer drivers' obstacle rays can leave it out:
// they look for walls and other cars, and the ground meshes are the largest thing they would
// otherwise walk through at every step. The wheels and the cameras see every layer.
#include <cstdint>

namespace vehicle {

inline constexpr int kDefaultLayer = 0;
inline constexpr int kTrackGroundLayer = 8;

// Everything a computer driver's rays look at: all layers but the track's ground.
inline constexpr uint32_t kObstacleLayers = ~(uint32_t(1) << kTrackGroundLayer);

}  // namespace vehicle
