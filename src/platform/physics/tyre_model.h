#pragma once

#include <glm/vec2.hpp>

#include "platform/physics/friction_curve.h"

namespace platform::physics {

// One tyre on the ground for one fixed step, in the contact frame: x along the wheel's
// rolling direction, y along its right-hand side, both in the ground plane.
//
// Above a few m/s the force follows the friction curves of the slips (combined through
// the normalised slip vector); near standstill a damped spring holds the contact patch,
// so a braked car parks on a slope instead of creeping. The two blend in between. The
// result never leaves the friction ellipse of the curves' peaks times the load.
//
// Wheel spin is advanced implicitly together with the tyre force, and the brake is a
// Coulomb torque: a brake stronger than everything else acting on the wheel holds it at
// exactly zero spin, so a locked wheel stays locked.
struct TyreParams {
    float radius = 0.35f;               // m
    float inertia = 1.2f;               // kg*m^2
    float dampingRate = 0.25f;          // N*m*s/rad, bearing and rolling losses
    float sprungMass = 300.0f;          // kg resting on this wheel, sets the patch damping
    WheelFrictionCurve forward = WheelFrictionCurve::defaultForward();
    WheelFrictionCurve sideways = WheelFrictionCurve::defaultSideways();
};

// The driving aids that act on the wheel's own spin, worked out together with it inside the
// step (a wheel spins up or locks far faster than a physics step, so an aid that only sees
// the slip of the step before lags a whole step behind and acts differently at each step).
// Traction control: above tractionSlip of forward slip the drive torque loses the share
// tractionStrength, so a drive stronger than the tyre's grip holds the wheel at that slip
// (never past it, onto the falling side of the grip curve); while the wheel turns slower
// than the ground it loses the share -slip x tractionStrength; below tractionFromSpin rad/s
// of wheel spin it is left alone. Anti-lock: while |forward slip| is at least antiLockSlip the brake
// lets go. A zero slip switches an aid off.
struct TyreAssist {
    float tractionSlip = 0.0f;
    float tractionStrength = 1.0f;
    float tractionFromSpin = 0.0f;      // rad/s
    float antiLockSlip = 0.0f;
    // Whether an aid can act on these torques: traction control on a drive, anti-lock on a brake.
    bool actsOn(float motorTorque, float brakeTorque) const {
        return (tractionSlip > 0.0f && motorTorque != 0.0f) || (antiLockSlip > 0.0f && brakeTorque > 0.0f);
    }
};

struct TyreInput {
    float forwardVelocity = 0.0f;       // m/s of the wheel over the ground along x
    float sidewaysVelocity = 0.0f;      // m/s along y
    float load = 0.0f;                  // N pressing the tyre on the ground, 0 in the air
    float motorTorque = 0.0f;           // N*m, positive drives forward
    float brakeTorque = 0.0f;           // N*m, >= 0, always opposes the spin
    float dt = 0.01f;
    TyreAssist assist{};
};

struct TyreState {
    float spin = 0.0f;                  // rad/s, positive rolls forward
    glm::vec2 patchDeflection{0.0f};    // m, the low-speed spring
    // What the spin solve carries to the next step for a closer first try (never the answer):
    // the last step's change of spin, and the slope of the wheel's torque balance against its
    // spin where the search ended (N*m*s/rad; 0 where it had none).
    float spinChange = 0.0f;
    float balanceSlope = 0.0f;
};

struct TyreOutput {
    glm::vec2 force{0.0f};              // N on the car at the contact, x forward, y right
    // Slip ratios; the denominator is the forward speed, at least kSlipSpeedFloor.
    // forward: (rim speed - ground speed) / speed: > 0 spinning up, < 0 braking, -1 locked.
    // sideways: sideways speed / speed: > 0 sliding to the wheel's right.
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    // The aids at the new spin: traction control held torque back, anti-lock let the brake go.
    bool tractionActed = false;
    bool antiLockActed = false;
};

inline constexpr float kSlipSpeedFloor = 1.0f;      // m/s
inline constexpr float kPatchSpringBelow = 1.0f;    // m/s: only the patch spring below this
inline constexpr float kSlipCurvesAbove = 3.0f;     // m/s: only the slip curves above this
inline constexpr float kRelaxationLength = 0.25f;   // m of rolling to build up a slip

// Advances state by one step and returns the force on the car.
TyreOutput stepTyre(const TyreParams& params, const TyreInput& input, TyreState& state);

}  // namespace platform::physics
