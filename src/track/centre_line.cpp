/*
 * Turns a track's control points into evenly spaced samples of its centre line, and finds samples
 * by distance. The curve is first traced finely, then measured and walked again at one even step,
 * and last given directions and curvature from neighbouring samples. Headings come from positions
 * on both sides and curvature from headings on both sides, so each pass must finish before the
 * next begins. Lengths are measured on the ground plane, so climbs add nothing to them.
 */
#include "track/centre_line.h"

#include <algorithm>
#include <cmath>

namespace track {

namespace {

using platform::Vec2;
using platform::Vec3;

// One span of a centripetal Catmull-Rom curve, p1 to p2, at t in [0, 1].
Vec2 catmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    // The square root of the distance is what makes the curve centripetal. The floor keeps the
    // divisions below finite when two points coincide.
    auto knot = [](Vec2 a, Vec2 b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // u runs from t1 to t2, so the nested blends give exactly p1 at t = 0 and p2 at t = 1.
    const float u = t1 + (t2 - t1) * t;
    Vec2 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    Vec2 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    Vec2 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    Vec2 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    Vec2 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

// Eases with zero slope at both ends, so blended values have no kink at a control point; a quarter
// of the way along, the weight is about 0.16.
float smooth(float a, float b, float t) {
    const float s = t * t * (3 - 2 * t);
    return a + (b - a) * s;
}

struct Dense {
    Vec2 xz;
    float width, elevation, banking;
};

// The curve drawn finely, with the per-point values blended along each span.
std::vector<Dense> traceCurve(const TrackData& data) {
    const auto& pts = data.points;
    const int n = int(pts.size());
    const int spans = data.closed ? n : n - 1;
    auto point = [&](int i) -> const ControlPoint& {
        // % keeps the sign in C++, so n is added back: with 5 points, -1 becomes 4.
        if (data.closed) return pts[size_t(((i % n) + n) % n)];
        return pts[size_t(std::clamp(i, 0, n - 1))];
    };
    auto ghost = [&](int i) -> Vec2 {
        // Point to point, the ends continue straight so the first and last spans are calm.
        if (!data.closed && i < 0) return 2.0f * pts[0].position - pts[1].position;
        if (!data.closed && i >= n) return 2.0f * pts[size_t(n - 1)].position - pts[size_t(n - 2)].position;
        return point(i).position;
    };
    std::vector<Dense> out;
    for (int s = 0; s < spans; ++s) {
        const ControlPoint& a = point(s);
        const ControlPoint& b = point(s + 1);
        const float spanLength = glm::length(b.position - a.position);
        // Roughly half-metre steps, so a 30 m span gets 60. t stops short of 1 because the next
        // span starts on that point.
        const int steps = std::max(8, int(spanLength / 0.5f));
        for (int k = 0; k < steps; ++k) {
            const float t = float(k) / float(steps);
            out.push_back({catmullRom(ghost(s - 1), ghost(s), ghost(s + 1), ghost(s + 2), t), smooth(a.width, b.width, t),
                           smooth(a.elevation, b.elevation, t), smooth(a.banking, b.banking, t)});
        }
    }
    // Adds the end no span emitted; on a circuit this wraps to the first point and closes the
    // loop.
    const ControlPoint& last = point(spans);
    out.push_back({last.position, last.width, last.elevation, last.banking});
    return out;
}

}  // namespace

// With 10 degrees of banking, 5 m to the right lands 4.92 m across and 0.87 m down.
Vec3 LineSample::across(float lateral) const {
    const float bank = glm::radians(banking);
    return position + right * (lateral * std::cos(bank)) + Vec3(0, -lateral * std::sin(bank), 0);
}

// Gives the first sample at or beyond the distance, not the nearest, or -1 when there are none;
// at() therefore needs a non-empty line.
int CentreLine::indexAt(float distance) const {
    if (samples.empty()) return -1;
    // Two fmods bring negatives into range: on a 1000 m lap, -30 becomes 970, and 1000 itself
    // becomes 0.
    if (closed && length > 0) distance = std::fmod(std::fmod(distance, length) + length, length);
    distance = std::clamp(distance, 0.0f, length);
    auto it = std::lower_bound(samples.begin(), samples.end(), distance,
                               [](const LineSample& s, float d) { return s.distance < d; });
    // Rounding can leave the last sample's distance just under length, so the search may run off
    // the end.
    if (it == samples.end()) return int(samples.size()) - 1;
    return int(it - samples.begin());
}

const LineSample& CentreLine::at(float distance) const { return samples[size_t(indexAt(distance))]; }

CentreLine sampleCentreLine(const TrackData& data) {
    CentreLine line;
    line.closed = data.closed;
    if (data.points.size() < (data.closed ? 3u : 2u)) return line;
    std::vector<Dense> dense = traceCurve(data);
    std::vector<float> along(dense.size(), 0.0f);
    for (size_t i = 1; i < dense.size(); ++i) along[i] = along[i - 1] + glm::length(dense[i].xz - dense[i - 1].xz);
    const float total = along.back();
    // The spacing is adjusted to fit a whole number of steps: 1001 m at 5 m gives 200 steps of
    // 5.005 m, and count + 1 samples.
    const int count = std::max(2, int(std::round(total / data.spacing)));
    const float step = total / float(count);
    // d only grows, so j never moves back and one pass over the dense points is enough.
    size_t j = 0;
    for (int i = 0; i <= count; ++i) {
        const float d = std::min(step * float(i), total);
        while (j + 2 < dense.size() && along[j + 1] < d) ++j;
        const float span = std::max(along[j + 1] - along[j], 1e-6f);
        const float t = std::clamp((d - along[j]) / span, 0.0f, 1.0f);
        const Dense& a = dense[j];
        const Dense& b = dense[j + 1];
        LineSample s;
        const Vec2 xz = glm::mix(a.xz, b.xz, t);
        s.position = Vec3(xz.x, glm::mix(a.elevation, b.elevation, t), xz.y);
        s.width = glm::mix(a.width, b.width, t);
        s.banking = glm::mix(a.banking, b.banking, t);
        s.distance = d;
        line.samples.push_back(s);
    }
    line.length = total;
    auto& ss = line.samples;
    const int n = int(ss.size());
    if (data.closed) ss.back().position = ss.front().position;
    // Directions from the neighbours (wrapping on a circuit, whose last sample is its first).
    auto neighbour = [&](int i) -> const LineSample& {
        if (data.closed) {
            // Leaves out the duplicated last sample, so the first sample's predecessor is the one
            // before it and both copies get the same directions.
            const int m = n - 1;
            return ss[size_t(((i % m) + m) % m)];
        }
        return ss[size_t(std::clamp(i, 0, n - 1))];
    };
    for (int i = 0; i < n; ++i) {
        Vec3 f = neighbour(i + 1).position - neighbour(i - 1).position;
        if (glm::length(f) < 1e-6f) f = Vec3(0, 0, 1);
        f = glm::normalize(f);
        Vec3 flat = glm::normalize(Vec3(f.x, 0, f.z));
        ss[size_t(i)].forward = f;
        ss[size_t(i)].right = Vec3(flat.z, 0, -flat.x);
        ss[size_t(i)].heading = glm::degrees(std::atan2(flat.x, flat.z));
        const float bank = glm::radians(ss[size_t(i)].banking);
        // The cross product's sign is flipped where needed so that level points upwards before
        // banking tilts it.
        const Vec3 level = glm::normalize(glm::cross(ss[size_t(i)].right, f)) * (glm::cross(ss[size_t(i)].right, f).y < 0 ? -1.0f : 1.0f);
        // Banking turns the surface about the forward axis, lifting the left edge.
        ss[size_t(i)].up = glm::normalize(level * std::cos(bank) + ss[size_t(i)].right * std::sin(bank));
    }
    // Curvature from the change of heading over about 20 m, centred.
    const int reach = std::max(1, int(10.0f / step));
    for (int i = 0; i < n; ++i) {
        const auto& a = neighbour(i - reach);
        const auto& b = neighbour(i + reach);
        // Headings jump at 180 degrees: from 170 to -170 the difference is -340, which the loops
        // turn into 20, a right turn.
        float turn = b.heading - a.heading;
        while (turn > 180) turn -= 360;
        while (turn < -180) turn += 360;
        // Near the ends of an open track the window is cut short, so the turn is divided by the
        // steps it really covers.
        const int span = data.closed ? 2 * reach : (std::min(i + reach, n - 1) - std::max(i - reach, 0));
        ss[size_t(i)].curvature = span > 0 ? glm::radians(turn) / (step * float(span)) : 0.0f;
    }
    return line;
}

}  // namespace track
