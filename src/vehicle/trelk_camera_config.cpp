/*
 * Passes the three framing values to a field visitor, each under its member's name.
 */
#include "vehicle/trelk_camera_config.h"

#include "platform/fields.h"

namespace vehicle {

void Trelk_CameraConfig::fields(platform::FieldVisitor& v) {
    v.field("automatic", automatic);
    v.field("distance", distance);
    v.field("height", height);
}

}  // namespace vehicle
