#pragma once
// The gearbox tables both car controllers build from the number of gears and the top
// speed: each gear's top speed (km/h) and its torque curve (speed in km/h to a torque
// factor). With 6 gears and 220 km/h the gear speeds are 36.7, 73.3, 110, 146.7, 183.3 and
// 220 km/h. Gear 0 pulls fully up to its top speed and fades out 25 km/h later (scaled);
// a higher gear starts weak, peaks at the previous gear's top speed, falls to 0.1 at its
// own and turns into a brake (-3) at twice its own.
#include <vector>

#include "vehicle/animation_curve.h"

namespace vehicle {

struct GearTables {
    std::vector<float> gearSpeed;
    std::vector<AnimationCurve> torqueCurve;
};

// Rebuilds the tables in place for gears >= 1 (the callers refuse fewer).
void buildGearTables(GearTables& tables, int gears, float maxSpeed);

inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace vehicle
