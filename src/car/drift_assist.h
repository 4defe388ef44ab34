#pragma once
// The player's drift assist, at the end of every physics step of the player's race car.
// It limits how fast the body may turn: quickly to 3 rad/s when the handbrake is pulled
// while the car points where the camera looks (drive angle 14 degrees or less), gliding
// between 0.5 and 3 otherwise, depending on the drift; it straightens a drifting car above
// 100 km/h towards the camera's heading when the player lets go of the steering; and the
// handbrake ends NOS.
#include "platform/component.h"
#include "vehicle/car_hooks.h"

namespace car {

class DriftAssist : public platform::Component, public vehicle::CarEndOfStepHook {
public:
    static constexpr float kStraightAngle = 14.0f;      // degrees; a thousandth more counts, for rounding
    static constexpr float kAngleSlack = 1e-3f;
    static constexpr float kHandbrakeLimit = 3.0f;      // rad/s
    static constexpr float kDriftLimit = 3.0f;
    static constexpr float kSettledLimit = 0.5f;
    static constexpr float kStraighteningSpeed = 100.0f;  // km/h

    void playerEndProcessing(vehicle::Trelk_CarControllerV3& controller) override;
    // Unsigned degrees between the camera's reference direction and the car's forward.
    static float getCurrentDriveAngle(const vehicle::Trelk_CarControllerV3& controller);
};

}  // namespace car
