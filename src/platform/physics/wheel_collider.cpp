/*
 * Finds the ground under a wheel each step, turns the leftover suspension travel into a spring
 * force, and passes load and contact velocity to stepTyre for the grip and the new spin. The car
 * gets the sum of both forces, and a movable body under the wheel gets the opposite. The accessors
 * below share one Impl with the step, so inputs stay in force until set again, and the results
 * read back are those of the last step that ran to its end.
 */
#include "platform/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/detail/queries.h"
#include "platform/physics/detail/world_internals.h"

namespace platform::physics {

using detail::toBt;
using detail::toGlm;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// For the ray probe the extension is negative when the ground is nearer to the wheel centre than
// one radius; the step clamps that to full compression.
struct GroundContact {
    glm::vec3 point;
    glm::vec3 normal;
    float extension;            // m of travel below the top, may exceed the travel
    Collider* collider;
};

// Compares bit patterns, so 0.0 and -0.0 count as different; that only costs a recalculation of
// the axes.
bool sameBits(glm::vec3 a, glm::vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void WheelCollider::Impl::step(float dt, glm::vec3 gravity) {
    RigidBody::Impl& b = body->impl();
    if (b.kinematic) return;
    btRigidBody& bullet = *b.body;
    // A sleeping body is woken by motor torque alone. With none, the step returns before touching
    // anything, so a new steer angle or a released brake has no effect here until something else
    // wakes the body, and the old contact results stay readable.
    if (!bullet.isActive()) {
        if (motorTorque == 0.0f) return;  // a parked car sleeps with its wheels
        body->wakeUp();
    }

    // The body's frame and the wheel's axes in it: the same for every wheel of the body in a step.
    RigidBody::Impl::WheelFrame& frame = b.wheelFrame;
    // The cached transform holds while the epoch stamp matches. A new stamp must also drop the
    // axes, because they were turned with the old rotation.
    if (frame.takenAt != world->bodyEpoch) {
        frame.takenAt = world->bodyEpoch;
        frame.origin = b.originTransform();
        frame.rotation = toGlm(frame.origin.getRotation());
        frame.axesKnown = false;
    }
    // A wheel whose local axes differ from the cached ones replaces them. Mixed axes on one body
    // therefore stay correct and merely lose the saving.
    if (!frame.axesKnown || !sameBits(frame.localUp, desc.localUp) || !sameBits(frame.localForward, desc.localForward)) {
        frame.axesKnown = true;
        frame.localUp = desc.localUp;
        frame.localForward = desc.localForward;
        frame.up = glm::normalize(frame.rotation * desc.localUp);
        frame.straight = frame.rotation * desc.localForward;
    }
    const glm::vec3 up = frame.up;
    const glm::vec3 down = -up;
    const glm::vec3 anchor = toGlm(frame.origin * toBt(desc.localPosition));
    const float travel = std::max(desc.suspensionDistance, 0.0f);
    const float radius = std::max(desc.radius, 1e-3f);

    // Where the ground is under the wheel.
    const detail::QueryFilter filter{desc.groundMask, &bullet};
    // Both probes must give the same extension for the same flat ground. With 0.3 m of travel and
    // a 0.35 m radius, a sweep stopping at fraction 0.5 gives 0.15 m, and a ray hitting at 0.5 m
    // gives 0.5 - 0.35 = 0.15 m.
    GroundContact contact{};
    bool found = false;
    if (desc.probe == GroundProbe::Sphere) {
        if (auto sweep = detail::sweepSphere(*world, radius, anchor, anchor + down * travel, filter)) {
            contact = GroundContact{sweep->point, sweep->normal, sweep->fraction * travel, sweep->collider};
            found = true;
        }
    } else if (auto ray = world->groundRay(anchor, anchor + down * (travel + radius), filter)) {
        contact = GroundContact{ray->point, ray->normal, ray->distance - radius, ray->collider};
        found = true;
    }
    grounded = found && contact.extension <= travel;

    // Filled by position, so the order must follow the fields of TyreParams. The inertia is that
    // of a solid disc: 20 kg at 0.35 m gives 0.5 * 20 * 0.1225 = 1.225 kg*m^2.
    const TyreParams params{radius, 0.5f * desc.mass * radius * radius, desc.dampingRate, sprungMass(),
                            desc.forwardFriction, desc.sidewaysFriction};
    // Speeds and load start at zero, which is what an airborne wheel needs; the grounded branch
    // fills them in before its own tyre step.
    TyreInput input{0.0f, 0.0f, 0.0f, motorTorque, brakeTorque, dt, assist};

    // The tyre is stepped in the air too, with no load, so motor, brake and damping still change
    // the spin. Resetting the hit drops the pointer to the collider last touched.
    if (!grounded) {
        compression = 0.0f;
        const TyreOutput out = stepTyre(params, input, tyre);
        tractionActed = out.tractionActed;
        antiLockActed = out.antiLockActed;
        hit = WheelHit{};
    } else {
        // With 0.3 m of travel, an extension of 0.1 m leaves 0.2 m of compression, and a negative
        // extension leaves the full 0.3 m.
        compression = travel - std::clamp(contact.extension, 0.0f, travel);
        const RigidBody* groundBody = contact.collider->body();
        // The contact's speed over the ground (a ground that does not move takes nothing away).
        const btVector3& centre = bullet.getWorldTransform().getOrigin();
        // Bullet wants the point as an offset from the centre of mass in world axes, which is
        // where its world transform has its origin.
        glm::vec3 velocity = toGlm(bullet.getVelocityInLocalPoint(toBt(contact.point) - centre));
        if (groundBody) velocity = velocity - groundBody->velocityAtPoint(contact.point);

        // The speed along down is positive while the suspension is being compressed.
        const float suspension = suspensionForce(desc.suspension, travel, compression, glm::dot(velocity, down),
                                                 sprungMass(), glm::length(gravity));
        const glm::vec3 normal = contact.normal;

        // Positive steer turns the front to the right, a negative turn about up.
        // (Unsteered, the turn is exactly none: the rear wheels skip its sine and cosine.)
        const glm::vec3 straight = frame.straight;
        const glm::vec3 heading = steerAngle == 0.0f ? straight : glm::angleAxis(glm::radians(-steerAngle), up) * straight;
        // Takes out the part of the heading along the normal, so the tyre pushes along the slope
        // and not into it. Heading (0, 0, 1) on normal (0, 0.8, -0.6) leaves (0, 0.48, 0.64),
        // which normalises to (0, 0.6, 0.8).
        glm::vec3 forward = heading - normal * glm::dot(heading, normal);
        // Normalised as glm::normalize does it (times one over the length), the length taken once.
        const float forwardLength = std::sqrt(glm::dot(forward, forward));
        forward = forwardLength > 1e-6f ? forward * (1.0f / forwardLength) : heading;
        const glm::vec3 sideways = glm::normalize(glm::cross(forward, normal));

        input.forwardVelocity = glm::dot(velocity, forward);
        input.sidewaysVelocity = glm::dot(velocity, sideways);
        // The spring pushes along the car's up axis, but only its share along the ground normal
        // presses the tyre down: 3000 N at a cosine of 0.8 loads it with 2400 N. A normal facing
        // away from up gives no load.
        input.load = suspension * std::max(glm::dot(normal, up), 0.0f);
        const TyreOutput out = stepTyre(params, input, tyre);
        tractionActed = out.tractionActed;
        antiLockActed = out.antiLockActed;

        const glm::vec3 force = up * suspension + forward * out.force.x + sideways * out.force.y;
        // Raising the point along up shortens the lever of the tyre forces, so the car rolls and
        // pitches less. The suspension force acts along that same line, so its torque does not
        // change.
        const glm::vec3 at = contact.point + up * desc.forceAppPointDistance;
        bullet.applyForce(toBt(force), toBt(at) - centre);
        // The reaction acts at the real contact point. A sleeping body would not move under it,
        // hence the activate. Kinematic ground only contributes its velocity above.
        if (groundBody && !groundBody->isKinematic()) {
            btRigidBody& ground = *groundBody->impl().body;
            ground.applyForce(toBt(-force), toBt(contact.point) - ground.getWorldTransform().getOrigin());
            ground.activate();
        }

        hit.point = contact.point;
        hit.normal = normal;
        hit.force = suspension;
        hit.forwardDir = forward;
        hit.sidewaysDir = sideways;
        hit.forwardSlip = out.forwardSlip;
        hit.sidewaysSlip = out.sidewaysSlip;
        hit.collider = contact.collider;
    }
    // Within a turn either way fmod would hand the angle back unchanged.
    spinAngle += tyre.spin * dt;
    if (!(std::fabs(spinAngle) < kTwoPi)) spinAngle = std::fmod(spinAngle, kTwoPi);
}

WheelCollider::WheelCollider(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the full Impl to delete it, and the header only declares
// it.
WheelCollider::~WheelCollider() = default;

RigidBody& WheelCollider::body() const { return *impl_->body; }
void* WheelCollider::userData() const { return impl_->desc.userData; }
void WheelCollider::setUserData(void* userData) { impl_->desc.userData = userData; }

float WheelCollider::motorTorque() const { return impl_->motorTorque; }
void WheelCollider::setMotorTorque(float newtonMetres) { impl_->motorTorque = newtonMetres; }
float WheelCollider::brakeTorque() const { return impl_->brakeTorque; }
// The tyre model expects a brake torque of zero or more, so negative values become zero.
void WheelCollider::setBrakeTorque(float newtonMetres) { impl_->brakeTorque = std::max(newtonMetres, 0.0f); }
float WheelCollider::steerAngle() const { return impl_->steerAngle; }
void WheelCollider::setSteerAngle(float degrees) { impl_->steerAngle = degrees; }
const TyreAssist& WheelCollider::assist() const { return impl_->assist; }
void WheelCollider::setAssist(const TyreAssist& assist) { impl_->assist = assist; }

glm::vec3 WheelCollider::localPosition() const { return impl_->desc.localPosition; }
// Where a wheel sits affects its share of the body's mass, so the shares are marked as out of
// date.
void WheelCollider::setLocalPosition(glm::vec3 position) {
    impl_->desc.localPosition = position;
    impl_->body->impl().sprungMassDirty = true;
}
float WheelCollider::radius() const { return impl_->desc.radius; }
// The floor of 1 mm, like the one on the mass, keeps the wheel's spin inertia above zero.
void WheelCollider::setRadius(float metres) { impl_->desc.radius = std::max(metres, 1e-3f); }
float WheelCollider::mass() const { return impl_->desc.mass; }
void WheelCollider::setMass(float kg) { impl_->desc.mass = std::max(kg, 1e-3f); }
float WheelCollider::suspensionDistance() const { return impl_->desc.suspensionDistance; }
void WheelCollider::setSuspensionDistance(float metres) { impl_->desc.suspensionDistance = std::max(metres, 0.0f); }
SuspensionSpring WheelCollider::suspensionSpring() const { return impl_->desc.suspension; }
void WheelCollider::setSuspensionSpring(const SuspensionSpring& spring) { impl_->desc.suspension = spring; }
float WheelCollider::forceAppPointDistance() const { return impl_->desc.forceAppPointDistance; }
void WheelCollider::setForceAppPointDistance(float metres) { impl_->desc.forceAppPointDistance = metres; }
// While an automatic share is out of date, the body's mass is split evenly: 1200 kg on four wheels
// reads as 300 kg. The step uses Impl's own value, not this estimate.
float WheelCollider::sprungMass() const {
    if (impl_->desc.sprungMass < 0.0f && impl_->body->impl().sprungMassDirty) {
        // Not shared out yet (before the first step): a fair estimate.
        const auto wheels = impl_->body->impl().wheels.size();
        return impl_->body->mass() / static_cast<float>(std::max<std::size_t>(wheels, 1));
    }
    return impl_->sprungMass();
}
void WheelCollider::setSprungMass(float kg) {
    impl_->desc.sprungMass = kg;
    impl_->body->impl().sprungMassDirty = true;
}
float WheelCollider::dampingRate() const { return impl_->desc.dampingRate; }
void WheelCollider::setDampingRate(float rate) { impl_->desc.dampingRate = std::max(rate, 0.0f); }
WheelFrictionCurve WheelCollider::forwardFriction() const { return impl_->desc.forwardFriction; }
void WheelCollider::setForwardFriction(const WheelFrictionCurve& curve) { impl_->desc.forwardFriction = curve; }
WheelFrictionCurve WheelCollider::sidewaysFriction() const { return impl_->desc.sidewaysFriction; }
void WheelCollider::setSidewaysFriction(const WheelFrictionCurve& curve) { impl_->desc.sidewaysFriction = curve; }
LayerMask WheelCollider::groundMask() const { return impl_->desc.groundMask; }
void WheelCollider::setGroundMask(LayerMask mask) { impl_->desc.groundMask = mask; }
GroundProbe WheelCollider::probe() const { return impl_->desc.probe; }
void WheelCollider::setProbe(GroundProbe probe) { impl_->desc.probe = probe; }

bool WheelCollider::isGrounded() const { return impl_->grounded; }
bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!impl_->grounded) return false;
    hit = impl_->hit;
    return true;
}
// Radians per second to turns per minute: 10 rad/s is about 95.5 rpm.
float WheelCollider::rpm() const { return impl_->tyre.spin * 60.0f / kTwoPi; }
float WheelCollider::spinVelocity() const { return impl_->tyre.spin; }
float WheelCollider::suspensionCompression() const { return impl_->compression; }
bool WheelCollider::tractionActed() const { return impl_->tractionActed; }
bool WheelCollider::antiLockActed() const { return impl_->antiLockActed; }

// Mixes the body's present transform and steer angle with the compression and spin of the last
// step, so a steering change shows at once.
void WheelCollider::getWorldPose(glm::vec3& position, glm::quat& rotation) const {
    const WheelDesc& d = impl_->desc;
    const btTransform origin = impl_->body->impl().originTransform();
    const glm::quat body = toGlm(origin.getRotation());
    const glm::vec3 up = glm::normalize(d.localUp);
    const glm::vec3 right = glm::normalize(glm::cross(glm::normalize(d.localForward), up));
    const float extension = std::max(d.suspensionDistance, 0.0f) - impl_->compression;
    // The offset is taken in body space before the transform. In the air the compression is zero,
    // so the wheel hangs at its full travel. The rotation below works from right to left: spin
    // about the unsteered axle, then steer, then the body; another order would make a steered
    // wheel wobble.
    position = toGlm(origin * toBt(d.localPosition - up * extension));
    // Rolling forward turns the top of the wheel forward: a negative turn about the right.
    rotation = body * glm::angleAxis(glm::radians(-impl_->steerAngle), up) * glm::angleAxis(-impl_->spinAngle, right);
}

}  // namespace platform::physics
