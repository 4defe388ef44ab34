#include "platform/physics/tyre_model.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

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
// The warm-started search is cheap enough to solve ten times closer than the bracket search:
// a few hundredths of a newton of tyre force.
constexpr float kWarmTolerance = 0.1f;
// A bracket this narrow (a share of the spin) holds a jump of the balance, not a root.
constexpr float kJumpWidth = 1e-6f;

// The length of (x, y) as std::hypot gives it for floats (the squares and their sum in double,
// rounded once to float), without the library call: a product of two floats is exact in double.
inline float speedOf(float x, float y) {
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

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
    glm::vec2 patchDamping{0.0f};  // worked out only when the patch spring takes part (below 3 m/s)
    glm::vec2 maxDeflection{0.0f};
    glm::vec2 extremum{0.0f};   // the curves' extremum slips
    // The sideways part of the combined slip (see tyreForce) and its square: the same at
    // every spin the solver tries.
    float sidewaysNormalised = 0.0f;
    float sidewaysNormalisedSquared = 0.0f;
    glm::vec2 limit{0.0f};      // friction ellipse radii, N
};

// The patch spring's damping: critically damped against the mass resting on it.
glm::vec2 patchDampingOf(const TyreParams& p, const TyreInput& in, float load) {
    const float mass = p.sprungMass > 0.0f ? p.sprungMass : load / 9.81f;
    const float maxDamping = kMaxPatchDamping * mass / in.dt;
    const auto damping = [&](const WheelFrictionCurve& curve) {
        const float stiffness = curve.initialSlope() * load / kRelaxationLength;
        return std::min(2.0f * kPatchDampingRatio * std::sqrt(stiffness * mass), maxDamping);
    };
    return {damping(p.forward), damping(p.sideways)};
}

StepContext makeContext(const TyreParams& p, const TyreInput& in, const TyreState& state) {
    StepContext c{p, in, state.patchDeflection};
    c.load = std::max(in.load, 0.0f);
    const float speed = speedOf(in.forwardVelocity, in.sidewaysVelocity);
    c.curveShare = smoothstep(kPatchSpringBelow, kSlipCurvesAbove, speed);
    c.slipDenominator = std::max(std::fabs(in.forwardVelocity), kSlipSpeedFloor);
    c.relaxation = 1.0f + in.dt * speed / kRelaxationLength;
    c.extremum = {std::max(p.forward.extremumSlip, kMinSlip), std::max(p.sideways.extremumSlip, kMinSlip)};
    c.sidewaysNormalised = -in.sidewaysVelocity / c.slipDenominator / c.extremum.y;
    c.sidewaysNormalisedSquared = c.sidewaysNormalised * c.sidewaysNormalised;
    c.maxDeflection = kRelaxationLength * c.extremum;
    c.limit = {p.forward.peak() * c.load, p.sideways.peak() * c.load};
    if (c.curveShare < 1.0f) c.patchDamping = patchDampingOf(p, in, c.load);
    return c;
}

// Velocity of the tread over the ground, in the direction the tyre pushes the car.
glm::vec2 slipVelocityAt(const StepContext& c, float spin) {
    return {spin * c.params.radius - c.input.forwardVelocity, -c.input.sidewaysVelocity};
}

// The patch spring's deflection at the end of the step.
inline glm::vec2 patchDeflection(const StepContext& c, glm::vec2 slipVelocity) {
    return glm::clamp((c.deflection + c.input.dt * slipVelocity) / c.relaxation, -c.maxDeflection, c.maxDeflection);
}

// The tyre's force at a spin, from the tread's forward speed over the ground there
// (spin * radius - forward velocity) and that speed over slipDenominator, the forward slip:
// the aids read the same slip at the same spin. The solver asks for it several times a step;
// the deflection is worked out here only when the patch spring takes part in the force (below
// 3 m/s).
[[gnu::always_inline]] inline glm::vec2 tyreForceAt(const StepContext& c, float treadSpeed, float forwardSlip) {
    if (c.load <= 0.0f) return glm::vec2(0.0f);
    const TyreParams& p = c.params;
    const glm::vec2 slipVelocity(treadSpeed, -c.input.sidewaysVelocity);

    // Each part is worked out only when the blend uses it (above 3 m/s only the curves, below
    // 1 m/s only the patch spring): the mix of a part with weight 0 adds exactly nothing.
    glm::vec2 patch(0.0f);
    if (c.curveShare < 1.0f) {
        const glm::vec2 deflection = patchDeflection(c, slipVelocity);
        patch = glm::vec2(
            p.forward.evaluate(deflection.x / kRelaxationLength) * c.load + c.patchDamping.x * slipVelocity.x,
            p.sideways.evaluate(deflection.y / kRelaxationLength) * c.load + c.patchDamping.y * slipVelocity.y);
    }

    // Combined slip: both curves are read at the length of the slip vector measured in
    // units of each curve's extremum, and share it out by direction.
    glm::vec2 curve(0.0f);
    if (c.curveShare > 0.0f) {
        const glm::vec2 extremum = c.extremum;
        const float forwardNormalised = forwardSlip / extremum.x;
        const glm::vec2 normalised(forwardNormalised, c.sidewaysNormalised);
        const float combined = std::sqrt(forwardNormalised * forwardNormalised + c.sidewaysNormalisedSquared);
        if (combined > 1e-6f) {
            const glm::vec2 share = normalised / combined;
            curve = glm::vec2(p.forward.evaluate(combined * extremum.x) * share.x,
                              p.sideways.evaluate(combined * extremum.y) * share.y) * c.load;
        }
    }

    glm::vec2 force = c.curveShare >= 1.0f ? curve : c.curveShare <= 0.0f ? patch : glm::mix(patch, curve, c.curveShare);
    const glm::vec2 relative = force / c.limit;
    const float usage = glm::dot(relative, relative);
    if (usage > 1.0f) force /= std::sqrt(usage);
    return force;
}

float treadSpeedAt(const StepContext& c, float spin) { return spin * c.params.radius - c.input.forwardVelocity; }

glm::vec2 tyreForce(const StepContext& c, float spin) {
    const float treadSpeed = treadSpeedAt(c, spin);
    return tyreForceAt(c, treadSpeed, treadSpeed / c.slipDenominator);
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

// One end of the bracket: where, and the residual there once it has been worked out (its
// sign is known from the start).
struct BracketEnd {
    float x;
    float f;
    bool known;
};

// Where the warm-started search makes its first try and the slope of f it steps on from
// there; it hands back the slope of its last secant in learnt (0 where it has none: it
// closed on a jump or stopped at a bracket's end, or another search ran) for the next step.
struct WarmStart {
    float guess;
    float slope;
    float learnt = 0.0f;
};

// The root of f in lo..hi (f(lo) < 0 < f(hi)), from a guess near it: secant steps from the
// guess and the step after it while they stay inside the bracket, Illinois regula falsi on the
// bracket when they do not. Every try narrows the bracket, so the root stays inside it. Where
// f jumps across zero (an aid switching at a slip) the bracket closes on the jump instead.
template <class F>
float findRootFrom(F f, BracketEnd lo, BracketEnd hi, WarmStart& start, float tolerance) {
    float x = std::clamp(start.guess, lo.x, hi.x);
    float fx = f(x);
    float previous = x, fPrevious = fx;
    const float slope = start.slope;
    bool secant = false;  // the first step has only the slope estimate
    int lastMoved = 0;
    const auto closed = [&] { return hi.x - lo.x <= kJumpWidth * (std::fabs(x) + 1.0f); };
    // The slope of the last secant (the one given if the first try was close enough), unless
    // it spans a jump.
    const auto learnt = [&] {
        if (x == previous) return slope;
        return closed() ? 0.0f : (fx - fPrevious) / (x - previous);
    };
    for (int i = 0; i < kMaxSpinIterations && std::fabs(fx) > tolerance && !closed(); ++i) {
        if (fx < 0.0f) {
            if (lastMoved < 0 && hi.known) hi.f *= 0.5f;
            lo = {x, fx, true};
            lastMoved = -1;
        } else {
            if (lastMoved > 0 && lo.known) lo.f *= 0.5f;
            hi = {x, fx, true};
            lastMoved = 1;
        }
        float next = secant ? x - fx * (x - previous) / (fx - fPrevious) : x - fx / slope;
        if (!(next > lo.x && next < hi.x)) {
            // Off the bracket (or no secant): regula falsi between its ends.
            if (!lo.known) lo = {lo.x, f(lo.x), true};
            if (!hi.known) hi = {hi.x, f(hi.x), true};
            if (lo.f >= 0.0f) return lo.x;
            if (hi.f <= 0.0f) return hi.x;
            next = (lo.x * hi.f - hi.x * lo.f) / (hi.f - lo.f);
        }
        previous = x;
        fPrevious = fx;
        x = next;
        fx = f(x);
        secant = fx != fPrevious;
    }
    start.learnt = learnt();
    return x;
}

// The tyre force at the spin the solver tried last: the spin it returns is nearly always one
// it has just tried, so the step's force need not be worked out again.
struct LastTry {
    float spin = 0.0f;
    glm::vec2 force{0.0f};
    bool valid = false;
};

// How fast the tyre's forward torque grows with spin while it grips: the slope of the curves
// (or of the patch spring) at no slip. Only a first step for the solver, never its answer.
float gripSlope(const StepContext& c) {
    const TyreParams& p = c.params;
    const float stiffness = c.load * p.forward.initialSlope();
    const float curve = stiffness * p.radius / c.slipDenominator;
    const float patchDamping = c.curveShare < 1.0f ? c.patchDamping.x : patchDampingOf(p, c.input, c.load).x;
    const float patch = stiffness * c.input.dt * p.radius / (c.relaxation * kRelaxationLength) + patchDamping * p.radius;
    return p.radius * glm::mix(patch, curve, c.curveShare);
}

// The first step's slope: the balance's slope where last step's search ended if it has one (the
// balance changes little from one step to the next), else a + the grip's slope at no slip.
void chooseSlope(const StepContext& c, float a, WarmStart& start) {
    if (!(start.slope > 0.0f && start.slope < std::numeric_limits<float>::infinity())) start.slope = a + gripSlope(c);
}

// The steepest fall of a curve's force per unit load and unit slip (the middle of its fall
// from the extremum to the asymptote); infinite for a curve that drops at once.
inline float steepestFall(const WheelFrictionCurve& curve) {
    const float extremum = std::max(curve.extremumSlip, kMinSlip);
    const float drop = (curve.extremumValue - curve.asymptoteValue) * curve.stiffness;
    if (drop <= 0.0f) return 0.0f;
    const float width = std::max(curve.asymptoteSlip, extremum) - extremum;
    return width > 0.0f ? 1.5f * drop / width : std::numeric_limits<float>::infinity();
}

// New spin from I (w - w0) / dt = motor - damping w - radius Fx(w) - brake sign(w).
//
// The residual rises with the spin but for the falling part of the forward curve, whose slope
// is at most steepestFall * load / slipDenominator per m/s of tread speed. Where the wheel's
// inertia outweighs that, the residual rises everywhere and has one root: the last step's spin
// moved on by the last step's change is then a guess close to it (a wheel's spin changes
// little from one step to the next), and the slope the last search ended on a close first step.
// Otherwise, at low speed with the tyre's grip on the edge, there can be two (gripping and
// spinning up); the whole bracket is searched from its ends, as it always has been.
float solveSpin(const StepContext& c, float spin0, WarmStart& start, LastTry& last) {
    const TyreParams& p = c.params;
    const TyreInput& in = c.input;
    const float inertiaRate = std::max(p.inertia, 1e-4f) / in.dt;
    const float a = inertiaRate + std::max(p.dampingRate, 0.0f);
    const float b = inertiaRate * spin0 + in.motorTorque;
    const float brake = std::max(in.brakeTorque, 0.0f);
    const auto residual = [&](float w) {
        last = {w, tyreForce(c, w), true};
        return a * w - b + p.radius * last.force.x;
    };
    const float maxTyreTorque = p.radius * (c.limit.x * 1.01f + 1.0f);
    const float tolerance = 1e-5f * (std::fabs(b) + maxTyreTorque + brake + 1.0f);
    const float fall = p.radius * p.radius * c.load * c.curveShare * steepestFall(p.forward) / c.slipDenominator;

    if (!(fall < a)) {
        // The brake holds the wheel when it can balance everything else at zero spin.
        const float atRest = residual(0.0f);
        if (std::fabs(atRest) <= brake) return 0.0f;
        if (atRest < -brake) {
            const auto spinning = [&](float w) { return residual(w) + brake; };
            const float hi = (b - brake + maxTyreTorque) / a;
            return findRoot(spinning, 0.0f, atRest + brake, hi, spinning(hi), tolerance);
        }
        const auto reversing = [&](float w) { return residual(w) - brake; };
        const float lo = (b + brake - maxTyreTorque) / a;
        return findRoot(reversing, lo, reversing(lo), 0.0f, atRest - brake, tolerance);
    }

    // The tyre's torque never reaches maxTyreTorque, so the residual at zero spin lies within
    // -b +- maxTyreTorque: a wheel turning that fast is neither held nor turning the other way.
    BracketEnd atRest{0.0f, 0.0f, false};
    bool forward = -b + maxTyreTorque < -brake;
    if (!forward && -b - maxTyreTorque <= brake) {
        atRest = {0.0f, residual(0.0f), true};
        if (std::fabs(atRest.f) <= brake) return 0.0f;
        forward = atRest.f < -brake;
    }
    chooseSlope(c, a, start);
    if (forward) {
        const auto spinning = [&](float w) { return residual(w) + brake; };
        atRest.f += brake;
        const BracketEnd hi{(b - brake + maxTyreTorque) / a, 0.0f, false};
        return findRootFrom(spinning, atRest, hi, start, kWarmTolerance * tolerance);
    }
    const auto reversing = [&](float w) { return residual(w) - brake; };
    atRest.f -= brake;
    const BracketEnd lo{(b + brake - maxTyreTorque) / a, 0.0f, false};
    return findRootFrom(reversing, lo, atRest, start, kWarmTolerance * tolerance);
}

// The drive and brake torques the aids leave at a spin.
struct AssistedTorques {
    float motor = 0.0f;
    float brake = 0.0f;
    bool tractionCut = false;
    bool brakeReleased = false;
};

// Inline: the solver reads it at every spin it tries, with the forward slip there.
[[gnu::always_inline]] inline AssistedTorques assistedTorques(const StepContext& c, float spin, float slip) {
    const TyreInput& in = c.input;
    const TyreAssist& aid = in.assist;
    AssistedTorques t{in.motorTorque, std::max(in.brakeTorque, 0.0f)};
    if (aid.tractionSlip > 0.0f && t.motor != 0.0f && std::fabs(spin) >= aid.tractionFromSpin) {
        const float cut = std::clamp(slip > aid.tractionSlip ? aid.tractionStrength : -slip * aid.tractionStrength, 0.0f, 1.0f);
        if (cut > 0.0f) {
            t.motor *= 1.0f - cut;
            t.tractionCut = true;
        }
    }
    if (aid.antiLockSlip > 0.0f && t.brake > 0.0f && std::fabs(slip) >= aid.antiLockSlip) {
        t.brake = 0.0f;
        t.brakeReleased = true;
    }
    return t;
}

// Whether the aids act at any of the spins: the conditions of assistedTorques without its torques.
void markAidsActing(const StepContext& c, std::initializer_list<float> spins, TyreOutput& out) {
    const TyreInput& in = c.input;
    const TyreAssist& aid = in.assist;
    const bool traction = aid.tractionSlip > 0.0f && in.motorTorque != 0.0f;
    const bool antiLock = aid.antiLockSlip > 0.0f && in.brakeTorque > 0.0f;
    for (const float spin : spins) {
        const float slip = treadSpeedAt(c, spin) / c.slipDenominator;
        // The cut (clamped to 0..1) is above 0 exactly where its unclamped value is.
        if (traction && std::fabs(spin) >= aid.tractionFromSpin &&
            (slip > aid.tractionSlip ? aid.tractionStrength : -slip * aid.tractionStrength) > 0.0f)
            out.tractionActed = true;
        if (antiLock && std::fabs(slip) >= aid.antiLockSlip) out.antiLockActed = true;
    }
}

// As solveSpin, with the drive and brake torques following the aids as the spin moves. An
// aid that switches at a slip makes the balance jump there; the root search then settles on
// the jump, where the aid holds the wheel at its threshold slip as it would by pulsing.
//
// Turning forwards under a forward drive, every jump is upwards (traction control cuts the
// drive as the spin rises past its slip, anti-lock brings the brake back), and the cut below
// no slip lowers the slope by at most |motor| x tractionStrength per unit of slip. Where the
// wheel's inertia outweighs that and the curve's fall, the balance rises everywhere and the
// search starts from last step's spin, as in solveSpin.
float solveAssistedSpin(const StepContext& c, float spin0, WarmStart& start, LastTry& last) {
    const TyreParams& p = c.params;
    const TyreInput& in = c.input;
    const TyreAssist& aid = in.assist;
    const float inertiaRate = std::max(p.inertia, 1e-4f) / in.dt;
    const float a = inertiaRate + std::max(p.dampingRate, 0.0f);
    const float carried = inertiaRate * spin0;
    // The balance at a spin, the brake counted +1 (turning forwards) or -1 (backwards).
    const auto balance = [&](float w, float brakeSign) __attribute__((always_inline)) {
        const float treadSpeed = treadSpeedAt(c, w);
        const float slip = treadSpeed / c.slipDenominator;
        const AssistedTorques t = assistedTorques(c, w, slip);
        last = {w, tyreForceAt(c, treadSpeed, slip), true};
        const float driven = a * w - (carried + t.motor) + p.radius * last.force.x;
        return brakeSign > 0.0f ? driven + t.brake : driven - t.brake;
    };
    const auto spinning = [&](float w) __attribute__((always_inline)) { return balance(w, 1.0f); };
    const auto reversing = [&](float w) { return balance(w, -1.0f); };
    const auto drive = [&](float w, const AssistedTorques& t) {
        last = {w, tyreForce(c, w), true};
        return a * w - (carried + t.motor) + p.radius * last.force.x;
    };

    const AssistedTorques rest = assistedTorques(c, 0.0f, treadSpeedAt(c, 0.0f) / c.slipDenominator);
    const float maxTyreTorque = p.radius * (c.limit.x * 1.01f + 1.0f);
    const float brake = std::max(in.brakeTorque, 0.0f);
    const float tolerance = 1e-5f * (std::fabs(carried) + std::fabs(in.motorTorque) + maxTyreTorque + brake + 1.0f);
    const float hi = (carried + std::max(in.motorTorque, 0.0f) + maxTyreTorque) / a;

    const float cutSlope = aid.tractionSlip > 0.0f ? std::fabs(in.motorTorque) * std::max(aid.tractionStrength, 0.0f) * p.radius / c.slipDenominator : 0.0f;
    const float curveFall = p.radius * p.radius * c.load * c.curveShare * steepestFall(p.forward) / c.slipDenominator;
    const float fall = curveFall + cutSlope;
    const float b = carried + rest.motor;
    const bool surelyForward = -b + maxTyreTorque < -rest.brake;  // see solveSpin
    if (in.motorTorque >= 0.0f && fall < a && surelyForward) {
        // No need of the balance at rest.
        chooseSlope(c, a, start);
        return findRootFrom(spinning, {0.0f, 0.0f, false}, {hi, 0.0f, false}, start, kWarmTolerance * tolerance);
    }

    // The cut below no slip acts only where the wheel turns slower than the ground. Where the
    // inertia outweighs the curve's fall alone, the balance rises everywhere above the spin of no
    // slip: when it is still below zero there, the root above is the only one there is.
    const float noSlip = in.forwardVelocity / p.radius;
    const bool risesAboveNoSlip = in.motorTorque >= 0.0f && curveFall < a && noSlip > 0.0f && noSlip < hi;
    float atNoSlip = 0.0f;
    if (risesAboveNoSlip && surelyForward) {
        atNoSlip = spinning(noSlip);
        if (atNoSlip < 0.0f) {
            chooseSlope(c, a, start);
            return findRootFrom(spinning, {noSlip, atNoSlip, true}, {hi, 0.0f, false}, start, kWarmTolerance * tolerance);
        }
    }

    const float atRest = drive(0.0f, rest);
    if (std::fabs(atRest) <= rest.brake) return 0.0f;
    if (atRest < -rest.brake) {
        if (in.motorTorque >= 0.0f && fall < a) {
            chooseSlope(c, a, start);
            return findRootFrom(spinning, {0.0f, atRest + rest.brake, true}, {hi, 0.0f, false}, start,
                                kWarmTolerance * tolerance);
        }
        if (risesAboveNoSlip) {
            if (!surelyForward) atNoSlip = spinning(noSlip);
            if (atNoSlip < 0.0f) {
                chooseSlope(c, a, start);
                return findRootFrom(spinning, {noSlip, atNoSlip, true}, {hi, 0.0f, false}, start,
                                    kWarmTolerance * tolerance);
            }
            // Below the spin of no slip: the bracket from rest to there.
            return findRoot(spinning, 0.0f, atRest + rest.brake, noSlip, atNoSlip, tolerance);
        }
        return findRoot(spinning, 0.0f, atRest + rest.brake, hi, spinning(hi), tolerance);
    }
    const float lo = (carried + std::min(in.motorTorque, 0.0f) - maxTyreTorque) / a;
    return findRoot(reversing, lo, reversing(lo), 0.0f, atRest - rest.brake, tolerance);
}

}  // namespace

TyreOutput stepTyre(const TyreParams& params, const TyreInput& input, TyreState& state) {
    const StepContext context = makeContext(params, input, state);
    LastTry last;
    const bool assisted = input.assist.actsOn(input.motorTorque, input.brakeTorque);
    // A wheel's spin changes much as it did the step before: the warm search tries there first.
    const float spin0 = state.spin;
    const float guess = spin0 + state.spinChange;
    WarmStart start{std::isfinite(guess) ? guess : spin0, state.balanceSlope};
    state.spin = assisted ? solveAssistedSpin(context, spin0, start, last) : solveSpin(context, spin0, start, last);
    state.spinChange = state.spin - spin0;
    state.balanceSlope = start.learnt;

    TyreOutput out;
    out.force = last.valid && last.spin == state.spin ? last.force : tyreForce(context, state.spin);
    state.patchDeflection = context.load > 0.0f ? patchDeflection(context, slipVelocityAt(context, state.spin)) : glm::vec2(0.0f);
    out.forwardSlip = (state.spin * params.radius - input.forwardVelocity) / context.slipDenominator;
    out.sidewaysSlip = input.sidewaysVelocity / context.slipDenominator;
    if (assisted) {
        // Held at an aid's threshold, the aid acts on one side of the spin found.
        const float nudge = 1e-3f * (std::fabs(state.spin) + 1.0f);
        markAidsActing(context, {state.spin, state.spin - nudge, state.spin + nudge}, out);
    }
    return out;
}

}  // namespace platform::physics
