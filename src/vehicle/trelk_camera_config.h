#pragma once
// How the chase camera frames this car: its distance behind and height above it.
#include "platform/component.h"

namespace vehicle {

class Trelk_CameraConfig : public platform::Component {
public:
    bool automatic = false;     // frame by the car's size instead of the values below
    float distance = 6.0f;      // m behind the car
    float height = 2.0f;        // m above it

    void fields(platform::FieldVisitor& v) override;
};

}  // namespace vehicle
