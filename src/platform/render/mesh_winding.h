#pragma once
// Whether a mesh made by code may have the faces turned away from the camera culled, which
// halves what the rasteriser does for scenery given in both windings. A face (a, b, c) is
// seen from the side its normal (b - a) x (c - a) points to. Geometry made by code keeps to
// one of two forms:
// - every face given in both windings (walls, boxes, fences: seen from either side);
// - a face given once lies on the ground, seen from above.
// Ground faces wound the other way round are turned up here. A steep face given once could
// be seen from either side, so a mesh with one is drawn with both sides.
#include <vector>

#include "platform/math.h"

namespace platform::render {

// `positions`: three per triangle; their order may change (ground faces turned up), so
// `uvs` (one per position, or empty) follow. True when back faces may be culled.
bool orientForCulling(std::vector<Vec3>& positions, std::vector<Vec2>& uvs);

}  // namespace platform::render
