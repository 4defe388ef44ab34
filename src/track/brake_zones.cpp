#include "track/brake_zones.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "track/race_track.h"
#include "track/track_objects.h"
#include "vehicle/ai_route.h"

namespace track {

namespace {

constexpr float APPROACH_CAP = 250.0f / 3.6f;  // m/s: the fastest a car arrives anywhere
constexpr float ACCELERATION = 4.0f;           // m/s^2 a car gains on a straight, roughly
constexpr float DECELERATION = 5.0f;           // m/s^2 a computer driver sheds in a zone, roughly

struct Bend {
    float first, last, apex;  // metres along
    float curvature;          // signed, at the apex
};

}  // namespace

std::vector<BrakeZonePlan> planBrakeZones(const TrackData& data, const CentreLine& line) {
    std::vector<BrakeZonePlan> out;
    const int n = int(line.samples.size());
    if (n < 3) return out;
    // Samples tight enough to need braking, gathered into bends (same direction, gaps under 20 m closed).
    auto slow = [&](int i) {
        const float k = std::abs(line.samples[size_t(i)].curvature);
        return k > 1e-4f && vehicle::cornerSpeedKmh(1.0f / k, data.grip, data.brakeMargin) < data.brakeBelow;
    };
    // On a circuit the walk starts where no braking is needed, so no bend is cut in two at the
    // start line; distances then run on past the lap's length.
    const int unique = line.closed ? n - 1 : n;
    int first = 0;
    if (line.closed)
        for (int i = 0; i < unique; ++i)
            if (!slow(i)) {
                first = i;
                break;
            }
    std::vector<Bend> bends;
    for (int k = 0; k < unique; ++k) {
        const int i = (first + k) % unique;
        if (!slow(i)) continue;
        const float d = line.samples[size_t(i)].distance + (i < first ? line.length : 0.0f);
        const float kappa = line.samples[size_t(i)].curvature;
        if (!bends.empty() && (bends.back().curvature > 0) == (kappa > 0) && d - bends.back().last < 20.0f) {
            Bend& b = bends.back();
            b.last = d;
            if (std::abs(kappa) > std::abs(b.curvature)) b.apex = d, b.curvature = kappa;
        } else {
            bends.push_back({d, d, d, kappa});
        }
    }
    float previousExit = line.closed && !bends.empty() ? bends.back().last - line.length : 0.0f;
    float previousSpeed = 0.0f;
    if (line.closed && !bends.empty()) {
        previousSpeed = vehicle::cornerSpeedKmh(1.0f / std::abs(bends.back().curvature), data.grip, data.brakeMargin) / 3.6f;
    }
    float previousApex = line.closed && !bends.empty() ? bends.back().apex - line.length : -1e9f;
    for (const Bend& b : bends) {
        BrakeZonePlan plan;
        plan.radius = 1.0f / std::abs(b.curvature);
        plan.targetSpeed = vehicle::cornerSpeedKmh(plan.radius, data.grip, data.brakeMargin);
        const float entry = b.first;
        plan.apex = b.apex;
        plan.last = b.last;
        const float straight = std::max(0.0f, entry - previousExit);
        const float target = plan.targetSpeed / 3.6f;
        const float arrive = std::min(APPROACH_CAP, std::sqrt(previousSpeed * previousSpeed + 2.0f * ACCELERATION * straight));
        const float braking = std::max(0.0f, (arrive * arrive - target * target) / (2.0f * DECELERATION));
        plan.from = std::max({entry - std::clamp(braking, 15.0f, 150.0f), previousApex + 5.0f, line.closed ? -1e9f : 0.0f});
        if (plan.apex - plan.from > 5.0f) out.push_back(plan);
        previousApex = plan.apex;
        previousExit = b.last;
        previousSpeed = target;
    }
    return out;
}

void TrackObjects::brakeZones(RaceTrack& t) {
    const TrackData& d = t.data();
    const CentreLine& line = t.line();
    auto& zones = childNamed(t.scene(), t.transform(), "Brake Zones");
    zones.transform().setLocalPosition(platform::Vec3(0));
    int index = 0;
    for (BrakeZonePlan plan : planBrakeZones(d, line)) {
        // One box per zone along the chord from the braking point, as far towards the apex as the
        // line stays within a few metres of the chord.
        const LineSample& a = line.at(plan.from);
        const float step = line.length / float(line.samples.size() - 1);
        auto spreadTo = [&](float end) {
            const platform::Vec3 chord = line.at(end).position - a.position;
            const platform::Vec3 flat(chord.x, 0, chord.z);
            if (glm::length(flat) < 1e-3f) return 0.0f;
            const platform::Vec3 side = glm::normalize(platform::Vec3(flat.z, 0, -flat.x));
            float spread = 0.0f;
            for (float d = plan.from; d <= end; d += step) spread = std::max(spread, std::abs(glm::dot(line.at(d).position - a.position, side)));
            return spread;
        };
        const float room = 0.25f * a.width;
        plan.to = plan.apex;
        for (float end = plan.from + 10.0f; end <= plan.apex; end += 2.0f * step)
            if (spreadTo(end) > room) {
                plan.to = std::max(plan.from + 10.0f, end - 2.0f * step);
                break;
            }
        const LineSample& b = line.at(plan.to);
        const platform::Vec3 chord = b.position - a.position;
        const float length = glm::length(chord);
        if (length < 1.0f) continue;
        const platform::Vec3 along = chord / length;
        const float spread = spreadTo(plan.to);
        auto& zone = childNamed(t.scene(), zones.transform(), "Brake Zone " + std::to_string(index++));
        zone.transform().setLocalPosition((a.position + b.position) * 0.5f);
        zone.transform().setLocalRotation(facing(platform::Vec3(along.x, 0, along.z)));
        auto box = std::make_unique<platform::BoxCollider>();
        box->isTrigger = true;
        const float width = 2.0f * (spread + wallOffset(d, a));
        box->size = platform::Vec3(width, 8.0f + std::abs(chord.y), length + 2.0f);
        box->center = platform::Vec3(0, 2.0f, 0);
        zone.attach(std::move(box));
        auto& brakeZone = zone.addComponent<vehicle::Trelk_AIBrakeZone>();
        brakeZone.targetSpeed = plan.targetSpeed;
        brakeZone.radius = plan.radius;
        // The bend beyond the box, every few metres to its end, for the drivers' own speeds.
        const float bendStep = 10.0f;
        for (float d = plan.to; d <= std::max(plan.to, plan.last) + 0.5f * bendStep; d += bendStep) {
            const LineSample& s = line.at(std::min(d, std::max(plan.to, plan.last)));
            const float radius = std::max(plan.radius, std::abs(s.curvature) > 1e-4f ? 1.0f / std::abs(s.curvature) : 1e4f);
            brakeZone.bend.push_back({zone.transform().inverseTransformPoint(t.transform().transformPoint(s.position)), radius});
        }
        t.brakeZones_.push_back(plan);
    }
}

}  // namespace track
