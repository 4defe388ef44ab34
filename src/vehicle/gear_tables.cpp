/*
 * Fills in each gear's top speed and torque curve from equal steps of the car's top speed,
 * clearing each curve first so that a rebuild keeps no old keys.
 */
#include "vehicle/gear_tables.h"

#include <cstddef>

namespace vehicle {

void buildGearTables(GearTables& tables, int gears, float maxSpeed) {
    const float G = float(gears);
    const float V = maxSpeed;
    tables.gearSpeed.assign(std::size_t(gears), 0.0f);
    tables.torqueCurve.resize(std::size_t(gears));
    for (int i = 0; i < gears; ++i) {
        AnimationCurve& curve = tables.torqueCurve[std::size_t(i)];
        curve.clear();
        curve.addKey(0.0f, 1.0f);
        const float top = lerpUnclamped(0.0f, V, float(i + 1) / G);
        tables.gearSpeed[std::size_t(i)] = top;
        if (i == 0) {
            curve.setKey(0, 0.0f, 1.0f);
            curve.addKey(lerpUnclamped(0.0f, V, 1.0f / G), 1.0f);
            curve.addKey(lerpUnclamped(25.0f, V, 1.0f / G), 0.0f);
        } else {
            // With 6 gears and 220 km/h, i = 1 gives 0.167 at standstill, 0.875 at 36.7 km/h, 0.1
            // at 73.3 and -3 at 146.7.
            curve.setKey(0, 0.0f, lerpUnclamped(0.25f, 0.0f, float(i + 1) / G));
            curve.addKey(lerpUnclamped(0.0f, V, float(i) / G), lerpUnclamped(1.0f, 0.25f, float(i) / G));
            curve.addKey(top, 0.1f);
            curve.addKey(2.0f * top, -3.0f);
        }
    }
}

}  // namespace vehicle
