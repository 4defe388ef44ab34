/*
 * Turns a track's data, centre line and surface meshes into objects under the track's own
 * transform: road and walls, checkpoint triggers, waypoints, start slots, camera positions, NOS
 * pick-ups and fences. Each builder fetches a named group, then places named children in it from a
 * line sample, a sideways offset and a facing. Distances are metres along the line, and the same
 * sample index also picks the racing line's offset. The line, surfaces, racing line and start and
 * finish distances must therefore be ready on RaceTrack first. Pointers to the road, verge and
 * track points are written back to RaceTrack.
 */
#include "track/track_objects.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <limits>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/physics_scene/mesh_collider.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/render/effects/minimap_view.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "track/race_track.h"
#include "vehicle/ai_route.h"
#include "vehicle/track_layers.h"

namespace track {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

// Searches direct children only, and the first match wins. A name thus acts as a key under its
// parent: asking twice for the same one yields the same object, which then collects the components
// of both callers.
GameObject& childNamed(platform::Scene& scene, platform::Transform& parent, const std::string& name) {
    for (auto* child : parent.children())
        if (child->gameObject().name() == name) return child->gameObject();
    return scene.createObject(name, &parent);
}

// Local +Z is the looking direction. Forward (1, 0, 0) gives heading atan2(1, 0) = 90 degrees and
// no pitch; a climb with y = 0.5 gives a pitch of -30 degrees, since a negative turn about X
// raises +Z.
Quat facing(Vec3 forward) {
    // Normalising a zero vector would divide by zero and spread NaN into the transform.
    if (glm::length(forward) < 1e-6f) return platform::identityRotation();
    forward = glm::normalize(forward);
    const float heading = std::atan2(forward.x, forward.z);
    // Rounding can leave y a hair beyond 1 after normalising, where asin returns NaN; the clamp
    // prevents that.
    const float pitch = -std::asin(std::clamp(forward.y, -1.0f, 1.0f));
    // The right-hand factor applies first: pitch about the object's own X, then heading about the
    // world's up. This order adds no roll.
    return glm::angleAxis(heading, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0));
}

namespace {

// Objects made by the builder sit in the track root's frame, which is where the line was laid out.
GameObject& place(GameObject& go, Vec3 localPosition, Quat localRotation = platform::identityRotation()) {
    // Position and rotation are overwritten even on an object that already existed, so values a
    // template gave them do not survive; scale is left alone.
    go.transform().setLocalPosition(localPosition);
    go.transform().setLocalRotation(localRotation);
    return go;
}

// The group has no offset or rotation of its own, so children placed under it can use track
// coordinates directly. An empty tag keeps whatever tag the object already has.
GameObject& group(RaceTrack& t, const std::string& name, const std::string& tag = "") {
    auto& go = place(childNamed(t.scene(), t.transform(), name), Vec3(0));
    if (!tag.empty()) go.setTag(tag);
    return go;
}

void addModel(GameObject& go, const TrackMesh& mesh, platform::Color color, const char* texture = "Surface/Paint") {
    // An empty mesh leaves the object without a renderer, so a caller that wants the renderer
    // afterwards has to test for it.
    if (mesh.indices.empty()) return;
    auto& model = go.addComponent<platform::MeshRenderer>();
    model.setGeometry(mesh.triangleSoup(), mesh.uvSoup());
    model.material().color = color;
    model.material().texture = texture;
}

void addCollider(GameObject& go, const TrackMesh& mesh, float friction) {
    if (mesh.indices.empty()) return;
    auto collider = std::make_unique<platform::MeshCollider>();
    collider->friction = friction;
    // Taken before the move, because the unique_ptr is null afterwards while the collider itself
    // lives on with the object.
    auto& ref = *collider;
    go.attach(std::move(collider));
    ref.setMesh(mesh.positions, mesh.indices);
}

// A trigger box across the road at a sample: facing the driving direction, wall to wall.
void triggerAcross(GameObject& go, const TrackData& data, const LineSample& s, float depth, float height) {
    auto box = std::make_unique<platform::BoxCollider>();
    box->isTrigger = true;
    // Reaches one metre past each wall's inner face, which is the full thickness of the wall. With
    // a 10 m road and 3 m verges the wall offset is 8 and the box is 18 m wide.
    box->size = Vec3(2.0f * wallOffset(data, s) + 2.0f, height, depth);
    // The box runs from 0.5 below the object's origin to height - 0.5 above it. Track points sit
    // 0.5 above the road, so their 6 m box starts right at the surface.
    box->center = Vec3(0, height * 0.5f - 0.5f, 0);
    go.attach(std::move(box));
}

// Positive lateral is to the right. The lift follows the sample's own up, so on a tilted road it
// stays perpendicular to the surface.
Vec3 onRoad(const LineSample& s, float lateral, float lift) { return s.across(lateral) + s.up * lift; }

// The navigation mesh comes from the drivable surface; its cache is named after the level and
// keyed by the track file's hash.
void addNavigationSurface(RaceTrack& t, GameObject& go, bool walkable) {
    auto& surface = go.addComponent<platform::NavMeshSurface>();
    surface.walkable = walkable;
    surface.cacheName = t.gameObject().name();
    // Sixteen hex digits of a 64-bit hash plus the terminating null.
    char key[17];
    std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(t.hash()));
    surface.cacheKey = key;
}

}  // namespace

void TrackObjects::surfaces(RaceTrack& t) {
    const TrackData& d = t.data();
    const TrackSurfaces& s = t.surfaces();
    // The ground goes on its own layer before its colliders are made (they take the layer then).
    auto& road = group(t, "Road", "Road");
    road.setLayer(vehicle::kTrackGroundLayer);
    addCollider(road, s.road, d.grip);
    addModel(road, s.road, d.roadColor, "Surface/Asphalt");
    addNavigationSurface(t, road, true);
    t.road_ = &road;
    // The verge shares the road's tag and layer but is a separate object, because friction, colour
    // and texture are set per object.
    auto& verge = group(t, "Verge", "Road");
    verge.setLayer(vehicle::kTrackGroundLayer);
    addCollider(verge, s.verge, d.vergeGrip);
    addModel(verge, s.verge, d.vergeColor, "Surface/Gravel");
    addNavigationSurface(t, verge, true);
    t.verge_ = &verge;
    auto& borders = group(t, "Borders", "Border");
    addCollider(borders, s.walls, 0.3f);
    addModel(borders, s.walls, d.wallColor, "Surface/Concrete");
    // Unlike the road and verge, the borders enter the navigation data as not walkable.
    addNavigationSurface(t, borders, false);
    auto& terrain = group(t, "Terrain", "Ground");
    terrain.setLayer(vehicle::kTrackGroundLayer);
    // The merged ground: the same surface as the grid, with its flat blocks as single quads.
    addCollider(terrain, s.terrainModel, 0.6f);
    addModel(terrain, s.terrainModel, d.terrainColor, "Surface/Grass");
    // The ground runs on under the road: drawn after it, its hidden part is not shaded.
    if (auto* ground = terrain.getComponent<platform::MeshRenderer>()) ground->setDrawOrder(1);
    // Kerbs and markings are drawn only. Their meshes float 0.015 above the road, whose collider
    // carries the cars, so a collider here would add a small step.
    addModel(group(t, "Kerbs Red"), s.kerbsRed, {0.8f, 0.1f, 0.1f, 1});
    addModel(group(t, "Kerbs White"), s.kerbsWhite, {0.95f, 0.95f, 0.95f, 1});
    addModel(group(t, "Road Markings"), s.markings, {0.92f, 0.92f, 0.88f, 1});
}

void TrackObjects::trackPoints(RaceTrack& t) {
    const TrackData& d = t.data();
    const CentreLine& line = t.line();
    auto& manager = group(t, "Track Manager", "Track Manager");
    std::vector<float> at;
    if (line.closed) {
        // Rounding the count and dividing the length by it keeps the spacing even: 1000 m with a
        // point every 150 m gives 6.67, so 7 points about 143 m apart. At least three are made,
        // however short the circuit.
        const int count = std::max(3, int(std::round(line.length / d.checkPointEvery)));
        // Stops before i == count, which on a circuit would land on the first point again.
        for (int i = 0; i < count; ++i) at.push_back(line.length * float(i) / float(count));
    } else {
        const float span = t.finishDistance() - t.startDistance();
        const int count = std::max(2, int(std::round(span / d.checkPointEvery)));
        // Here i == count is included, so the first point is on the start and the last on the
        // finish. A span of 1000 m at 300 m gives a count of 3 and four points.
        for (int i = 0; i <= count; ++i) at.push_back(t.startDistance() + span * float(i) / float(count));
    }
    // A repeated build would otherwise keep the earlier pointers in front of the new ones.
    t.trackPoints_.clear();
    for (size_t i = 0; i < at.size(); ++i) {
        const LineSample& s = line.at(at[i]);
        auto& cp = place(childNamed(t.scene(), manager.transform(), "Track Point " + std::to_string(i)), onRoad(s, 0, 0.5f),
                         facing(s.forward));
        cp.setTag("Check Point");
        triggerAcross(cp, d, s, 1.5f, 6.0f);
        // The list's order is the driving order and matches the number in each object's name.
        t.trackPoints_.push_back(&cp);
    }
}

void TrackObjects::route(RaceTrack& t) {
    const TrackData& d = t.data();
    const CentreLine& line = t.line();
    auto& route = group(t, "Route");
    // Computer drivers look this component up in the scene when they load, so the route has to
    // exist by then.
    route.addComponent<vehicle::Trelk_AIWaypointsContainer>();
    std::vector<float> at;
    if (line.closed) {
        const int count = std::max(3, int(std::round(line.length / d.waypointEvery)));
        // Starts at 1, so the first waypoint lies one step past the start line and the last one a
        // full lap on, back at the line. Distances can therefore run beyond line.length.
        for (int i = 1; i <= count; ++i) at.push_back(t.startDistance() + line.length * float(i) / float(count));
    } else {
        // On past the finish, so a car drives through the last track point.
        const float end = std::min(line.length - 5.0f, t.finishDistance() + 30.0f);
        // With a 1000 m line and the finish at 950, the end is min(995, 980) = 980, so the
        // waypoints stretch 30 m past the finish but stay at least 5 m short of the line's end.
        const float span = end - t.startDistance();
        const int count = std::max(2, int(std::round(span / d.waypointEvery)));
        for (int i = 1; i <= count; ++i) at.push_back(t.startDistance() + span * float(i) / float(count));
    }
    for (size_t i = 0; i < at.size(); ++i) {
        // The index is kept, not just the sample, because the racing line's offsets are stored per
        // sample index.
        const int index = line.indexAt(at[i]);
        const LineSample& s = line.samples[size_t(index)];
        place(childNamed(t.scene(), route.transform(), "Waypoint " + std::to_string(i)),
              onRoad(s, t.racingLine()[size_t(index)], 0.5f), facing(s.forward));
    }
}

void TrackObjects::grid(RaceTrack& t) {
    const CentreLine& line = t.line();
    auto& grid = group(t, "Start Grid");
    // Two by two, staggered, behind the start line: three opponents, the player, two more.
    const char* names[] = {"Enemy Pos 1", "Enemy Pos 2", "Enemy Pos 3", "Player Pos", "Enemy Pos 4", "Enemy Pos 5"};
    for (int k = 0; k < 6; ++k) {
        // Slot 0 is 8 m behind the start and each next one 7 m farther: the player's (k = 3) is at
        // 29 m and the last at 43 m.
        const LineSample& s = line.at(t.startDistance() - 8.0f - 7.0f * float(k));
        // Even slots go left and odd ones right, by 22 % of the road's width: 2.2 m on a 10 m
        // road.
        const float lateral = (k % 2 == 0 ? -1.0f : 1.0f) * s.width * 0.22f;
        auto& slot = place(childNamed(t.scene(), grid.transform(), names[k]), onRoad(s, lateral, 0.05f), facing(s.forward));
        slot.setTag(k == 3 ? "Player Pos" : "Enemy Pos");
    }
}

// Only computes points in the track's frame and creates nothing, so it can be called without
// cameras having run.
std::array<IntroShot, 3> introShots(const RaceTrack& t) {
    const CentreLine& line = t.line();
    const LineSample& start = line.at(t.startDistance());
    // About the middle of the grid, whose slots lie from 8 to 43 m behind the start.
    const LineSample& middle = line.at(t.startDistance() - 25.0f);
    // Taken at the start line and reused for the side offsets of the first two shots. With an
    // offset of 8, the first stands at -6, inside the left wall, and the second at 12, three
    // metres beyond the right wall's outer face.
    const float out = wallOffset(t.data(), start);
    return {{
        // ahead of the grid, low on the left, looking back at it
        {onRoad(line.at(t.startDistance() + 20.0f), -out + 2.0f, 3.0f), onRoad(middle, 0, 0.8f)},
        // beside the grid on the right, close
        {onRoad(middle, out + 4.0f, 2.0f), onRoad(line.at(t.startDistance() - 29.0f), 0, 0.8f)},
        // behind and above, along the road over the grid
        {onRoad(line.at(t.startDistance() - 70.0f), 0, 10.0f), onRoad(start, 0, 0.0f)},
    }};
}

void TrackObjects::cameras(RaceTrack& t) {
    const CentreLine& line = t.line();
    const auto shots = introShots(t);
    auto& shotsGroup = group(t, "Intro Shots");
    for (int i = 0; i < 3; ++i) {
        auto& shot = place(childNamed(t.scene(), shotsGroup.transform(), "CamPos " + std::to_string(i + 1)), shots[i].from,
                           facing(shots[i].at - shots[i].from));
        shot.setTag("CamPos");
    }
    // The rig starts at the first shot, and the camera sits at the rig's origin, so moving the rig
    // carries the camera with it.
    auto& rig = place(childNamed(t.scene(), t.transform(), "Intro Rig"), shots[0].from, facing(shots[0].at - shots[0].from));
    place(childNamed(t.scene(), rig.transform(), "Intro Camera"), Vec3(0)).setTag("Intro Camera");

    // The bounds start inside out, so the first sample sets both. lowest() is needed because min()
    // for floats is the smallest positive value.
    Vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const auto& s : line.samples) {
        low = glm::min(low, s.position);
        high = glm::max(high, s.position);
    }
    const Vec3 centre = (low + high) * 0.5f;
    const float extent = std::max(high.x - low.x, high.z - low.z);
    // Turned 90 degrees about X, +Z points straight down. The height grows with the larger ground
    // extent: 400 m across puts the camera 50 + 360 = 410 m above the highest sample.
    auto& mapCamera = place(childNamed(t.scene(), t.transform(), "Map Camera"),
                            Vec3(centre.x, high.y + 50.0f + extent * 0.9f, centre.z),
                            glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
    mapCamera.setTag("Map Camera");
    // What it shows: the road from above, drawn from the centre line, in a corner of the screen.
    auto* map = mapCamera.getComponent<platform::fx::MinimapView>();
    // An existing view is reused, so a template's component is kept and a second one is not
    // stacked on it.
    if (!map) map = &mapCamera.addComponent<platform::fx::MinimapView>();
    // The two lists run in step, one point and one width for each sample.
    std::vector<Vec3> road;
    std::vector<float> widths;
    for (const auto& s : line.samples) {
        road.push_back(s.position);
        widths.push_back(s.width);
    }
    // A circuit's last sample comes back to its first: the ribbon closes by itself.
    map->setRoad(std::move(road), std::move(widths), false);
}

void TrackObjects::nos(RaceTrack& t) {
    const CentreLine& line = t.line();
    // A copy, so the defaults below can fill it without changing the track's data.
    std::vector<NosPlacement> placements = t.data().nos;
    if (placements.empty()) {
        // Without placements in the data, one Blue and one Gold are put at 30 % and 70 % of the
        // way: with start 50 and finish 1050, at 350 and 750 m.
        const float span = t.finishDistance() - t.startDistance();
        placements = {{t.startDistance() + span * 0.3f, "Blue"}, {t.startDistance() + span * 0.7f, "Gold"}};
    }
    auto& pickUps = group(t, "NOS Pick Ups");
    // Each colour counts from 1 on its own, and the counter becomes part of the object's name.
    int blue = 0, gold = 0;
    for (const auto& p : placements) {
        const bool isGold = p.kind == "Gold";
        // An unknown kind is only reported; isGold is already false, so it carries on as Blue.
        if (!isGold && p.kind != "Blue")
            platform::log::error("track '" + t.track + "': NOS kind '" + p.kind + "' is neither Blue nor Gold; Blue is used");
        const int index = line.indexAt(p.at);
        const LineSample& s = line.samples[size_t(index)];
        const std::string name = isGold ? "Gold NoS " + std::to_string(++gold) : "Blue NoS " + std::to_string(++blue);
        auto& cylinder = place(childNamed(t.scene(), pickUps.transform(), name), onRoad(s, t.racingLine()[size_t(index)], 0.9f),
                               facing(s.forward));
        cylinder.setTag(isGold ? "Gold NoS" : "Blue NoS");
        auto trigger = std::make_unique<platform::BoxCollider>();
        trigger->isTrigger = true;
        // Centred on the cylinder 0.9 above the road, the box reaches from 0.1 below the surface
        // to 1.9 above it.
        trigger->size = Vec3(3.0f, 2.0f, 3.0f);
        cylinder.attach(std::move(trigger));
        // The visible part is a child of its own so that its scale does not stretch the trigger
        // box on the parent.
        auto& model = place(childNamed(t.scene(), cylinder.transform(), "Cylinder Model"), Vec3(0));
        model.transform().setLocalScale(Vec3(0.7f, 1.4f, 0.7f));
        auto& renderer = model.addComponent<platform::MeshRenderer>();
        renderer.setMesh("Cylinder");
        renderer.material().color = isGold ? platform::Color{1.0f, 0.78f, 0.1f, 1} : platform::Color{0.15f, 0.45f, 1.0f, 1};
    }
}

void TrackObjects::fences(RaceTrack& t) {
    const TrackData& d = t.data();
    const CentreLine& line = t.line();
    if (d.fences.empty()) return;
    auto& fencesGroup = group(t, "Fences");
    for (const auto& f : d.fences) {
        if (f.name.empty()) {
            platform::log::error("track '" + t.track + "': a fence without a name cannot be switched on; it is left out");
            continue;
        }
        TrackMesh mesh;
        // Adds a foot and a top vertex and returns their indices in that order. The foot goes 0.3
        // below the surface so that no gap shows under the fence.
        auto post = [&](const LineSample& s, float lateral) {
            const Vec3 base = s.across(lateral);
            return std::pair(mesh.add(base - Vec3(0, 0.3f, 0), {s.distance / UV_TILE, 0}),
                             mesh.add(base + Vec3(0, 1.0f, 0), {s.distance / UV_TILE, 1}));
        };
        // Joins two posts with four triangles, the same two in both windings, so the fence has a
        // face towards either side.
        auto panel = [&](std::pair<uint32_t, uint32_t> a, std::pair<uint32_t, uint32_t> b) {
            mesh.indices.insert(mesh.indices.end(), {a.first, b.first, a.second, a.second, b.first, b.second});
            mesh.indices.insert(mesh.indices.end(), {a.first, a.second, b.first, a.second, b.second, b.first});
        };
        if (f.side == "across") {
            // A fence across the road uses only its from distance; its to value plays no part.
            const LineSample& s = line.at(f.from);
            const float w = wallOffset(d, s);
            panel(post(s, -w), post(s, w));
        } else {
            const float sign = f.side == "right" ? 1.0f : -1.0f;
            if (f.side != "left" && f.side != "right")
                platform::log::error("track '" + t.track + "': fence '" + f.name + "' side '" + f.side + "' is unknown; left is used");
            // An end that is not past the beginning means up to the end of the line: from 200 to 0
            // on a 1000 m line runs from 200 to 1000.
            const int a = line.indexAt(f.from), b = line.indexAt(f.to > f.from ? f.to : line.length);
            std::pair<uint32_t, uint32_t> last{};
            for (int i = a; i <= b; ++i) {
                const LineSample& s = line.samples[size_t(i)];
                // Half a metre outside the road's edge: 5.5 m from the centre on a 10 m road.
                auto next = post(s, sign * (s.width * 0.5f + 0.5f));
                // The first post has no predecessor to join. If both ends fall on one sample, no
                // panel is made and the fence gets neither collider nor model.
                if (i > a) panel(last, next);
                last = next;
            }
        }
        // The vertices are already in track coordinates, so the object stays at the origin; moving
        // it would shift the fence.
        auto& fence = place(childNamed(t.scene(), fencesGroup.transform(), f.name), Vec3(0));
        fence.setTag("Border");
        addCollider(fence, mesh, 0.3f);
        addModel(fence, mesh, {0.95f, 0.55f, 0.1f, 1}, "Surface/Stripes");
        fence.setActive(false);  // a level record switches it on
    }
}

}  // namespace track
