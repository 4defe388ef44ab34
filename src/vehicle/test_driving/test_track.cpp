/*
 * Turns the segment list into a place to drive. load() lays out the centre line first, and the
 * ground, the road picture and the check points are then built from line_, so that order must
 * hold. What is built hangs under the track's own transform but is placed in world coordinates.
 * Later calls only read line_: the start pose comes from its first point, while nearestPoint() and
 * offLine() measure against it as a loop, stepping from the last point on to the first.
 */
#include "vehicle/test_driving/test_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics_scene/mesh_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/scene.h"

namespace vehicle {

// line_ and checkPoints_ are left out because load() works both out from these values.
void TestTrack::fields(platform::FieldVisitor& v) {
    v.records("segments", segments);
    v.field("width", width);
    v.field("spacing", spacing);
    v.field("checkPointEvery", checkPointEvery);
    v.field("groundMargin", groundMargin);
    v.field("groundTile", groundTile);
}

void TestTrack::load() {
    const std::string where = "TestTrack on '" + name() + "'";
    line_ = layOutTrack(segments, transform().position(), transform().eulerAngles().y, spacing, where);
    // layOutTrack() gives the start point even when no segment is usable, so the ground still has
    // a place to go.
    if (line_.points.size() < 3) {
        platform::log::error(where + ": the track has no line to drive; only flat ground is made");
    } else if (line_.closingGap > 1.0f) {
        platform::log::warning(where + ": the line ends " + std::to_string(line_.closingGap) + " m from its start; it is not a loop");
    }
    buildGround();
    buildRoadModel();
    buildCheckPoints();
}

void TestTrack::buildGround() {
    platform::Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& p : line_.points) {
        low = glm::min(low, p.position);
        high = glm::max(high, p.position);
    }
    // Without a point, low and high would keep their extreme starting values and the tile counts
    // below would mean nothing.
    if (line_.points.empty()) low = high = transform().position();
    const float tile = std::max(groundTile, 1.0f);
    const float y = transform().position().y;
    const float x0 = low.x - groundMargin, z0 = low.z - groundMargin;
    const int nx = std::max(1, int(std::ceil((high.x - low.x + 2 * groundMargin) / tile)));
    const int nz = std::max(1, int(std::ceil((high.z - low.z + 2 * groundMargin) / tile)));
    std::vector<platform::Vec3> points;
    std::vector<uint32_t> indices;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) points.emplace_back(x0 + tile * float(i), y, z0 + tile * float(j));
    // A row has one corner more than it has tiles: with nx = 8, corner (2, 1) is 1 * 9 + 2 = 11.
    auto at = [nx](int i, int j) { return uint32_t(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            // Wound so the faces look up.
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            indices.insert(indices.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    auto& ground = scene().createObject("Ground", &transform());
    ground.setTag("Ground");
    ground.transform().setPosition(platform::Vec3(0.0f));  // the vertices are world positions
    ground.transform().setRotation(platform::identityRotation());
    auto mesh = std::make_unique<platform::MeshCollider>();
    mesh->friction = 0.8f;
    // attach() takes the pointer over, so this reference is kept to fill in the mesh afterwards.
    auto& ref = *mesh;
    ground.attach(std::move(mesh));
    ref.setMesh(std::move(points), std::move(indices));
}

// What a window shows of the track: the grass as far as the ground reaches, and the road
// along the line with white edges. The physics needs none of it.
void TestTrack::buildRoadModel() {
    if (line_.points.size() < 2) return;
    platform::Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& p : line_.points) {
        low = glm::min(low, p.position);
        high = glm::max(high, p.position);
    }
    const float y = transform().position().y;
    low -= platform::Vec3(groundMargin);
    high += platform::Vec3(groundMargin);
    // Lays a quad between each point and the next, on both sides of the line, from halfWidthInner
    // to halfWidthOuter off it. A quad ends on the corners the next one starts from, so the strip
    // does not crack open in a bend. The lift holds the layers at different heights; at the same
    // height they would flicker through each other.
    auto strip = [&](const char* name, float halfWidthInner, float halfWidthOuter, float lift, platform::Color color) {
        std::vector<platform::Vec3> triangles;
        for (size_t i = 0; i + 1 < line_.points.size(); ++i) {
            const auto& a = line_.points[i];
            const auto& b = line_.points[i + 1];
            platform::Vec3 sideA = headingDirection(a.heading + 90.0f), sideB = headingDirection(b.heading + 90.0f);
            for (float sign : {-1.0f, 1.0f}) {
                platform::Vec3 a0 = a.position + sideA * (sign * halfWidthInner), a1 = a.position + sideA * (sign * halfWidthOuter);
                platform::Vec3 b0 = b.position + sideB * (sign * halfWidthInner), b1 = b.position + sideB * (sign * halfWidthOuter);
                for (auto* p : {&a0, &a1, &b0, &b1}) p->y = y + lift;
                triangles.insert(triangles.end(), {a0, b0, b1, a0, b1, a1});
            }
        }
        auto& object = scene().createObject(name, &transform());
        object.transform().setPosition(platform::Vec3(0.0f));
        object.transform().setRotation(platform::identityRotation());
        auto& model = object.addComponent<platform::MeshRenderer>();
        model.setGeometry(std::move(triangles));
        model.material().color = color;
    };
    auto& grass = scene().createObject("Grass", &transform());
    grass.transform().setPosition(platform::Vec3(0.0f));
    grass.transform().setRotation(platform::identityRotation());
    auto& grassModel = grass.addComponent<platform::MeshRenderer>();
    grassModel.setGeometry({{low.x, y, low.z}, {low.x, y, high.z}, {high.x, y, high.z},
                            {low.x, y, low.z}, {high.x, y, high.z}, {high.x, y, low.z}});
    grassModel.material().color = {0.26f, 0.42f, 0.22f, 1};
    strip("Road", 0.0f, width * 0.5f, 0.02f, {0.2f, 0.2f, 0.22f, 1});
    // On a 12 m road the white lines run from 5.6 to 5.85 m off the centre, just inside the edge
    // at 6 m, and 1 cm above the road.
    strip("Road Edges", width * 0.5f - 0.4f, width * 0.5f - 0.15f, 0.03f, {0.92f, 0.92f, 0.9f, 1});
}

void TestTrack::buildCheckPoints() {
    checkPoints_.clear();
    if (line_.points.size() < 3) return;
    // A zero or negative interval falls back to the point spacing.
    const float every = std::max(checkPointEvery, spacing);
    float next = 0.0f;
    for (const auto& p : line_.points) {
        // Takes the first line point at or past the wanted distance. The small tolerance is for
        // distances that are summed step by step and may end a hair short.
        if (p.distance + 1e-3f < next) continue;
        auto& cp = scene().createObject("Track Point " + std::to_string(checkPoints_.size()), &transform());
        cp.setTag("Check Point");
        cp.transform().setPosition(p.position + platform::Vec3(0, 1.5f, 0));
        // Turns the box's z axis along the line, so its long x side lies across the road.
        cp.transform().setRotation(glm::angleAxis(glm::radians(p.heading), platform::Vec3(0, 1, 0)));
        // Set up before it is attached: attached to a running scene, a collider is made at once.
        auto box = std::make_unique<platform::BoxCollider>();
        box->isTrigger = true;
        box->size = platform::Vec3(width + 4.0f, 4.0f, 1.0f);
        cp.attach(std::move(box));
        checkPoints_.push_back(&cp);
        // Counted from the wanted distance, not from the point used, so the rounding to line
        // points does not add up. On a 1100 m line with 250 m between them, check points fall near
        // 0, 250, 500 and 750; the next would be at 1000, only 100 m before the end, and is left
        // out.
        next += every;
        if (line_.length - next < every * 0.5f) break;  // no point crowding the line's end
    }
}

// Sits 8 m behind the first point, so the car crosses check point 0 after setting off. With the
// line starting at the origin along +Z, an offset of 2 gives (2, 0, -8).
platform::Vec3 TestTrack::startPosition(float lateralOffset) const {
    if (line_.points.empty()) return transform().position();
    const TrackPoint& p = line_.points.front();
    return p.position - headingDirection(p.heading) * 8.0f + headingDirection(p.heading + 90.0f) * lateralOffset;
}

platform::Quat TestTrack::startRotation() const {
    const float heading = line_.points.empty() ? 0.0f : line_.points.front().heading;
    return glm::angleAxis(glm::radians(heading), platform::Vec3(0, 1, 0));
}

// Compares in x and z only, so the car's height does not matter. With a hint, only the window is
// searched, and the answer is the best point inside it: a car moved far away needs a negative hint
// to be found again.
int TestTrack::nearestPoint(platform::Vec3 position, int hint, int window) const {
    const int n = int(line_.points.size());
    if (n == 0) return -1;
    auto flat = [](platform::Vec3 v) { return platform::Vec2(v.x, v.z); };
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    // A quarter of the window lies behind the hint, for a car that rolls back. Hint 100 with
    // window 60 covers points 85 to 144.
    const int from = hint < 0 ? 0 : hint - window / 4;
    const int count = hint < 0 ? n : window;
    for (int k = 0; k < count; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: on 500 points,
        // -2 becomes 498.
        const int i = ((from + k) % n + n) % n;
        const float d = glm::length(flat(line_.points[size_t(i)].position) - flat(position));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// Measures to the line between points, as the distance to the nearest point alone would be too
// large. For a car 0.5 m aside and halfway between points 2 m apart that would be 1.12 m; this
// gives 0.5. The result has no sign for left or right.
float TestTrack::offLine(platform::Vec3 position, int hint) const {
    const int i = nearestPoint(position, hint);
    if (i < 0) return 0.0f;
    const int n = int(line_.points.size());
    // Distance to the nearer of the two segments around the point.
    auto toSegment = [&](int a, int b) {
        platform::Vec2 p(position.x, position.z);
        platform::Vec2 s(line_.points[size_t(a)].position.x, line_.points[size_t(a)].position.z);
        platform::Vec2 e(line_.points[size_t(b)].position.x, line_.points[size_t(b)].position.z);
        platform::Vec2 d = e - s;
        // Clamping keeps the foot of the perpendicular within the segment; two points at the same
        // place count as one point instead of dividing by zero.
        float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p - s, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (s + d * t));
    };
    return std::min(toSegment((i - 1 + n) % n, i), toSegment(i, (i + 1) % n));
}

}  // namespace vehicle
