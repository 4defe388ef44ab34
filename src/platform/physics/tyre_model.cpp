#include "platform/physics/tyre_model.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace platform::physics {

namespace {

constexpr float kPatchDampingRatio = 1.0f;
// The car body is stepped explicitly; a patch damper above this share of sprungMass/dt
// would overshoot and chatter.
constexpr float kMaxPatchDamping = 0.5f;
constexpr float kMinSlip = 1e-4f;
constexpr int kMaxSpinIterations = 30;

float smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Everything about one step that does not depend on the wheel's new spin.
struct StepContext {
    const TyreParams& params;
    const TyreInput& input;
    glm::vec2 deflection;       // at the start of the step
    float load = 0.0f;
    float curveShare = 0.0f;    // 0: patch spring only, 1: slip curves only
    float slipDenominator = 1.0f;
    float relaxation = 1.0f;    // the patch spring forgets over kRelaxationLength of travel
    glm::vec2 patchDamping{0.0f};
    glm::vec2 maxDeflection{0.0f};
    glm::vec2 limit{0.0f};      // friction ellipse radii, N
};

StepContext makeContext(const TyreParams& p, const TyreInput& in, const TyreState& state) {
    StepContext c{p, in, state.patchDeflection};
    c.load = std::max(in.load, 0.0f);
    const float speed = std::hypot(in.forwardVelocity, in.sidewaysVelocity);
    c.curveShare = smoothstep(kPatchSpringBelow, kSlipCurvesAbove, speed);
    c.slipDenominator = std::max(std::fabs(in.forwardVelocity), kSlipSpeedFloor);
    c.relaxation = 1.0f + in.dt * speed / kRelaxationLength;
    c.maxDeflection = {kRelaxationLength * std::max(p.forward.extremumSlip, kMinSlip),
                       kRelaxationLength * std::max(p.sideways.extremumSlip, kMinSlip)};
    c.limit = {p.forward.peak() * c.load, p.sideways.peak() * c.load};

    // Critically damp the patch spring against the mass resting on it.
    const float mass = p.sprungMass > 0.0f ? p.sprungMass : c.load / 9.81f;
    const float maxDamping = kMaxPatchDamping * mass / in.dt;
    const auto damping = [&](const WheelFrictionCurve& curve) {
        const float stiffness = curve.initialSlope() * c.load / kRelaxationLength;
        return std::min(2.0f * kPatchDampingRatio * std::sqrt(stiffness * mass), maxDamping);
    };
    c.patchDamping = {damping(p.forward), damping(p.sideways)};
    return c;
}

struct TyreForce {
    glm::vec2 force{0.0f};
    glm::vec2 deflection{0.0f};
};

TyreForce tyreForce(const StepContext& c, float spin) {
    const TyreParams& p = c.params;
    // Velocity of the tread over the ground, in the direction the tyre pushes the car.
    const glm::vec2 slipVelocity(spin * p.radius - c.input.forwardVelocity, -c.input.sidewaysVelocity);

    TyreForce out;
    out.deflection = glm::clamp((c.deflection + c.input.dt * slipVelocity) / c.relaxation,
                                -c.maxDeflection, c.maxDeflection);
    if (c.load <= 0.0f) return out;

    // Each part is worked out only when the blend uses it (above 3 m/s only the curves, below
    // 1 m/s only the patch spring): the mix of a part with weight 0 adds exactly nothing.
    glm::vec2 patch(0.0f);
    if (c.curveShare < 1.0f)
        patch = glm::vec2(
            p.forward.evaluate(out.deflection.x / kRelaxationLength) * c.load + c.patchDamping.x * slipVelocity.x,
            p.sideways.evaluate(out.deflection.y / kRelaxationLength) * c.load + c.patchDamping.y * slipVelocity.y);

    // Combined slip: both curves are read at the length of the slip vector measured in
    // units of each curve's extremum, and share it out by direction.
    glm::vec2 curve(0.0f);
    if (c.curveShare > 0.0f) {
        const glm::vec2 extremum(std::max(p.forward.extremumSlip, kMinSlip),
                                 std::max(p.sideways.extremumSlip, kMinSlip));
        const glm::vec2 normalised = slipVelocity / c.slipDenominator / extremum;
        const float combined = glm::length(normalised);
        if (combined > 1e-6f) {
            const glm::vec2 share = normalised / combined;
            curve = glm::vec2(p.forward.evaluate(combined * extremum.x) * share.x,
                              p.sideways.evaluate(combined * extremum.y) * share.y) * c.load;
        }
    }

    out.force = c.curveShare >= 1.0f ? curve : c.curveShare <= 0.0f ? patch : glm::mix(patch, curve, c.curveShare);
    const glm::vec2 relative = out.force / c.limit;
    const float usage = glm::dot(relative, relative);
    if (usage > 1.0f) out.force /= std::sqrt(usage);
    return out;
}

// Illinois regula falsi on a bracket with f(lo) <= 0 <= f(hi).
template <class F>
float findRoot(F f, float lo, float flo, float hi, float fhi, float tolerance) {
    if (flo >= 0.0f) return lo;
    if (fhi <= 0.0f) return hi;
    float x = lo;
    int lastMoved = 0;
    for (int i = 0; i < kMaxSpinIterations; ++i) {
        x = (lo * fhi - hi * flo) / (fhi - flo);
        const float fx = f(x);
        if (std::fabs(fx) <= tolerance) break;
        if (fx < 0.0f) {
            lo = x;
            flo = fx;
            if (lastMoved < 0) fhi *= 0.5f;
            lastMoved = -1;
        } else {
            hi = x;
            fhi = fx;
            if (lastMoved > 0) flo *= 0.5f;
            lastMoved = 1;
        }
    }
    return x;
}

// New spin from I (w - w0) / dt = motor - damping w - radius Fx(w) - brake sign(w).
float solveSpin(const StepContext& c, float spin0) {
    const TyreParams& p = c.params;
    const TyreInput& in = c.input;
    const float inertiaRate = std::max(p.inertia, 1e-4f) / in.dt;
    const float a = inertiaRate + std::max(p.dampingRate, 0.0f);
    const float b = inertiaRate * spin0 + in.motorTorque;
    const float brake = std::max(in.brakeTorque, 0.0f);
    const auto residual = [&](float w) { return a * w - b + p.radius * tyreForce(c, w).force.x; };

    // The brake holds the wheel when it can balance everything else at zero spin.
    const float atRest = residual(0.0f);
    if (std::fabs(atRest) <= brake) return 0.0f;

    const float maxTyreTorque = p.radius * (c.limit.x * 1.01f + 1.0f);
    const float tolerance = 1e-5f * (std::fabs(b) + maxTyreTorque + brake + 1.0f);
    if (atRest < -brake) {
        const auto spinning = [&](float w) { return residual(w) + brake; };
        const float hi = (b - brake + maxTyreTorque) / a;
        return findRoot(spinning, 0.0f, atRest + brake, hi, spinning(hi), tolerance);
    }
    const auto reversing = [&](float w) { return residual(w) - brake; };
    const float lo = (b + brake - maxTyreTorque) / a;
    return findRoot(reversing, lo, reversing(lo), 0.0f, atRest - brake, tolerance);
}

}  // namespace

TyreOutput stepTyre(const TyreParams& params, const TyreInput& input, TyreState& state) {
    const StepContext context = makeContext(params, input, state);
    state.spin = solveSpin(context, state.spin);
    const TyreForce result = tyreForce(context, state.spin);
    state.patchDeflection = context.load > 0.0f ? result.deflection : glm::vec2(0.0f);

    TyreOutput out;
    out.force = result.force;
    out.forwardSlip = (state.spin * params.radius - input.forwardVelocity) / context.slipDenominator;
    out.sidewaysSlip = input.sidewaysVelocity / context.slipDenominator;
    return out;
}

}  // namespace platform::physics
