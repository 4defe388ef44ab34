// Every level builds from its track file without a data error and carries what the race,
// the computer drivers and the intro look up: names, tags, parents and order.
#include <cmath>
#include <map>

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_files.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics_scene/mesh_collider.h"
#include "platform/physics_scene/physics_service.h"
#include "platform/physics_scene/primitive_colliders.h"
#include "platform/transform.h"
#include "track_fixture.h"
#include "vehicle/ai_route.h"

namespace {

using namespace track_test;
using platform::GameObject;

// The parameter is a level's resource path. Each test builds the level anew, so what one test does
// to its scene cannot reach another.
class EveryLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryLevel, BuildsWithoutADataError) {
    auto level = buildLevel(GetParam());
    // This has to be an ASSERT: the lines after it dereference the track, and a failure must end
    // the test here.
    ASSERT_NE(level.track, nullptr) << "the template has a RaceTrack at its root";
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(level.errors.empty()) << level.errors.front();
    // The count also covers values that were clamped and fields that are unknown, so a track that
    // builds well enough to drive can still fail here.
    EXPECT_EQ(level.track->dataErrors(), 0);
    EXPECT_FALSE(level.track->data().name.empty()) << "the level card shows a name";
    EXPECT_FALSE(level.track->data().description.empty()) << "and a line about the track";
    EXPECT_GT(level.track->line().length, 500.0f);
    std::printf("[ track    ] %s: %s, %.0f m, %s\n", GetParam().c_str(), level.track->data().name.c_str(),
                level.track->line().length, level.track->data().closed ? "circuit" : "point to point");
}

TEST_P(EveryLevel, TrackPointsAreInDrivingOrderFacingTheWayAcrossTheRoad) {
    auto level = buildLevel(GetParam());
    ASSERT_NE(level.track, nullptr);
    auto* manager = level.scene().findWithTag("Track Manager");
    ASSERT_NE(manager, nullptr);
    const auto& children = manager->transform().children();
    ASSERT_GE(children.size(), 8u);
    const auto tagged = level.tagged("Check Point");
    // Together with the tag check on each child below, equal counts prove that no check point
    // stands elsewhere in the scene.
    EXPECT_EQ(tagged.size(), children.size()) << "every check point is a track point";
    for (size_t i = 0; i < children.size(); ++i) {
        GameObject& p = children[i]->gameObject();
        EXPECT_EQ(p.name(), "Track Point " + std::to_string(i));
        EXPECT_EQ(p.tag(), "Check Point");
        auto* box = p.getComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr) << p.name();
        EXPECT_TRUE(box->isTrigger);
        EXPECT_GT(box->size.x, 12.0f) << "the volume spans the road";
        // The last point of an open track has no next one to face. On a circuit the index wraps:
        // with 8 points, point 7 is checked against (7 + 1) % 8 = 0.
        if (i + 1 < children.size() || level.track->data().closed) {
            GameObject& next = children[(i + 1) % children.size()]->gameObject();
            const platform::Vec3 ahead = next.transform().position() - p.transform().position();
            // For unit vectors 0.5 means within 60 degrees, which leaves room for the road to bend
            // between two points.
            EXPECT_GT(glm::dot(glm::normalize(ahead), p.transform().forward()), 0.5f)
                << p.name() << " faces the next track point";
        }
    }
}

TEST_P(EveryLevel, GridCamerasRouteAndPickUpsAreThere) {
    auto level = buildLevel(GetParam());
    ASSERT_NE(level.track, nullptr);
    auto* player = level.scene().findWithTag("Player Pos");
    ASSERT_NE(player, nullptr);
    const auto enemies = level.tagged("Enemy Pos");
    EXPECT_GE(enemies.size(), 3u);
    auto* start = level.scene().find("Track Point 0");
    ASSERT_NE(start, nullptr);
    // The lambda adds the player's slot to a copy of the enemy slots, so that one loop holds both
    // to the same rules.
    for (auto* slot : [&] { auto all = enemies; all.push_back(player); return all; }()) {
        const platform::Vec3 toLine = start->transform().position() - slot->transform().position();
        // The dot product measures only the distance along the driving direction. A slot 8 m back
        // and 3 m to the side gives 8, and one past the line gives a negative number.
        EXPECT_GT(glm::dot(toLine, start->transform().forward()), 5.0f) << slot->name() << " is behind the start line";
        // 0.9 allows a turn of about 26 degrees from the start line's direction.
        EXPECT_GT(glm::dot(slot->transform().forward(), start->transform().forward()), 0.9f) << slot->name() << " faces it";
    }
    const auto shots = level.tagged("CamPos");
    EXPECT_GE(shots.size(), 3u);
    for (auto* shot : shots) {
        const platform::Vec3 toGrid = glm::normalize(player->transform().position() - shot->transform().position());
        // 0.7 lets the grid lie up to about 45 degrees off the middle of the shot.
        EXPECT_GT(glm::dot(toGrid, shot->transform().forward()), 0.7f) << shot->name() << " looks at the grid";
    }
    auto* intro = level.scene().findWithTag("Intro Camera");
    ASSERT_NE(intro, nullptr);
    // A direct child of the level's root fails: there has to be another object in between.
    EXPECT_NE(intro->transform().parent(), &level.root->transform()) << "the intro camera hangs in a rig the intro moves";
    auto* map = level.scene().findWithTag("Map Camera");
    ASSERT_NE(map, nullptr);
    EXPECT_LT(map->transform().forward().y, -0.99f) << "the map camera looks straight down";

    auto* route = level.scene().findComponent<vehicle::Trelk_AIWaypointsContainer>();
    ASSERT_NE(route, nullptr);
    ASSERT_GE(route->count(), 10);
    for (int i = 0; i < route->count(); ++i) {
        // An open route has one gap fewer than waypoints, so 12 waypoints give 11 gaps. On a
        // circuit the gap after the last waypoint is measured too, which needs position(count) to
        // come round to the first.
        if (i + 1 == route->count() && !level.track->data().closed) break;
        const float gap = glm::length(route->position(i + 1) - route->position(i));
        // Both bounds are straight-line distances, so a waypoint that is doubled or left out shows
        // up as a gap too short or too long.
        EXPECT_GT(gap, 25.0f) << "waypoint " << i;
        EXPECT_LT(gap, 80.0f) << "waypoint " << i;
    }
    EXPECT_FALSE(level.tagged("Blue NoS").empty());
    EXPECT_FALSE(level.tagged("Gold NoS").empty());
    for (auto* nos : level.tagged("Blue NoS")) {
        auto* box = nos->getComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
    }
    auto borders = level.tagged("Border");
    ASSERT_FALSE(borders.empty());
    EXPECT_NE(borders.front()->getComponent<platform::MeshCollider>(), nullptr);
}

TEST_P(EveryLevel, BrakeZonesStandBeforeTheBendsAndAskForTheirSpeed) {
    auto level = buildLevel(GetParam());
    ASSERT_NE(level.track, nullptr);
    const auto& plans = level.track->brakeZones();
    const auto zones = level.scene().findComponents<vehicle::Trelk_AIBrakeZone>();
    // The loop pairs plans and components by index, so the counts must agree, and the components
    // must come in the order of the plans.
    ASSERT_EQ(zones.size(), plans.size());
    ASSERT_FALSE(zones.empty()) << "every track has bends to brake for";
    const auto& line = level.track->line();
    const auto& data = level.track->data();
    for (size_t i = 0; i < zones.size(); ++i) {
        float tightest = 0.0f;
        // Curvature is read in 1 m steps from 2 m before the apex to 2 m after it. Its sign is
        // dropped because left and right bends count alike, and the largest value is the tightest
        // spot: 0.04 means a radius of 25 m.
        for (float d = plans[i].apex - 2.0f; d <= plans[i].apex + 2.0f; d += 1.0f) tightest = std::max(tightest, std::abs(line.at(d).curvature));
        EXPECT_NEAR(1.0f / tightest, plans[i].radius, plans[i].radius * 0.02f) << "zone " << i << " is planned from its bend's tightest point";
        EXPECT_NEAR(zones[i]->targetSpeed, vehicle::cornerSpeedKmh(plans[i].radius, data.grip, data.brakeMargin), 0.01f);
        EXPECT_GE(plans[i].to - plans[i].from, 5.0f);
        // The zone must end no later than the apex; the extra centimetre only absorbs float
        // rounding.
        EXPECT_LE(plans[i].to, plans[i].apex + 0.01f);
        // The zone's volume holds the line from where it starts to where it ends.
        auto* box = zones[i]->gameObject().getComponent<platform::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        const auto& t = zones[i]->transform();
        // The probes stay 1 m inside each end, so a zone from 100 to 140 m is tested at 101, 120
        // and 139 m. The minimum length of 5 m checked above keeps the first probe before the
        // last.
        for (float at : {plans[i].from + 1.0f, (plans[i].from + plans[i].to) * 0.5f, plans[i].to - 1.0f}) {
            // The inverse rotation turns the offset from the zone's object into the box's own
            // axes, where it can be compared with half the size. The probe is lifted 0.5 m off the
            // road surface.
            const platform::Vec3 local = glm::inverse(t.rotation()) * (line.at(at).position + platform::Vec3(0, 0.5f, 0) - t.position());
            const platform::Vec3 half = box->size * 0.5f;
            // Only y is corrected by the box's centre; in x and z the check takes the box to be
            // centred on its object.
            EXPECT_TRUE(std::abs(local.x) < half.x && std::abs(local.y - box->center.y) < half.y && std::abs(local.z) < half.z)
                << "zone " << i << " misses the line " << at << " m along: local " << local.x << ", " << local.y << ", " << local.z << " half " << half.x << ", " << half.y << ", " << half.z;
        }
    }
}

TEST_P(EveryLevel, TheRoadLiesUnderTheWholeLineFacingUp) {
    auto level = buildLevel(GetParam());
    ASSERT_NE(level.track, nullptr);
    // The colliders enter the physics world as frames run, so the rays need these frames first.
    level.game->frames(2);
    auto& physics = level.game->engine().service<platform::PhysicsService>();
    int misses = 0;
    float worstStep = 0.0f, worstTilt = 1.0f;
    for (const auto& s : level.track->line().samples) {
        // The fractions are of the full width: on a 12 m road the outer rays fall 5.4 m from the
        // middle, 0.6 m inside the edges.
        for (float lateral : {-0.45f, 0.0f, 0.45f}) {
            const platform::Vec3 on = s.across(lateral * s.width);
            // The ray starts 3 m above the line and ends 7 m below it. An object standing on the
            // road is hit first, and its different name makes it a miss.
            auto hit = physics.raycast(on + platform::Vec3(0, 3, 0), platform::Vec3(0, -1, 0), 10.0f);
            if (!hit || hit->object->name() != "Road") {
                ++misses;
                // A miss leaves the worst values untouched, so those two speak for the whole line
                // only when the count of misses is zero.
                continue;
            }
            worstStep = std::max(worstStep, std::abs(hit->point.y - on.y));
            worstTilt = std::min(worstTilt, hit->normal.y);
        }
    }
    EXPECT_EQ(misses, 0) << "nothing lies on the road, and it has no holes";
    EXPECT_LT(worstStep, 0.05f) << "the surface is where the line says: no steps at the joins";
    EXPECT_GT(worstTilt, 0.95f) << "no face steeper than about 18 degrees";
}

// The game ships every level's mesh (assets/tracks/navmesh/): it is loaded, and it is what
// the build makes of the level's surfaces now, byte for byte.
TEST_P(EveryLevel, TheNavigationMeshLeadsRoundTheTrack) {
    // Meshes kept from levels built earlier in this process are dropped first, so the origin
    // checked below is that of a fresh load.
    platform::navmesh_files::forgetKept();
    auto level = buildLevel(GetParam());
    ASSERT_NE(level.track, nullptr);
    auto& navigation = level.game->engine().service<platform::NavigationService>();
    const platform::NavMesh* mesh = navigation.mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(navigation.lastBuild().origin, platform::NavMeshOrigin::Stored)
        << "no stored mesh made from this level's track (see the log): run tools/store_navmeshes.sh";
    platform::NavMeshGeometry geometry;
    // All surfaces are collected into one geometry, and the build below uses the service's own
    // settings, because a change in either could alter the bytes.
    for (const auto* surface : level.scene().findComponents<platform::NavMeshSurface>()) surface->collect(geometry);
    const auto built = platform::NavMesh::build(geometry, navigation.settings());
    ASSERT_NE(built, nullptr);
    // The comparison sits inside EXPECT_TRUE, which keeps the two byte arrays out of the failure
    // output.
    EXPECT_TRUE(built->toBytes() == mesh->toBytes()) << "the stored mesh is not what the build makes";
    std::printf("[ navmesh  ] %s: %d tiles, %d polygons, %.0f ms\n", GetParam().c_str(), navigation.lastBuild().tiles,
                navigation.lastBuild().polygons, navigation.lastBuild().seconds * 1000);
    // From the grid to every tenth route waypoint, over the road.
    auto* route = level.scene().findComponent<vehicle::Trelk_AIWaypointsContainer>();
    const platform::Vec3 grid = level.scene().findWithTag("Player Pos")->transform().position();
    // Every tenth waypoint keeps the number of searches low: a route of 35 is tested at 0, 10, 20
    // and 30.
    for (int i = 0; i < route->count(); i += 10) {
        auto path = mesh->findPath(grid, route->position(i));
        ASSERT_FALSE(path.empty()) << "waypoint " << i;
        // A path that is not empty could still stop short, so its last point must lie within 2 m
        // of the waypoint.
        EXPECT_LT(glm::length(path.back() - route->position(i)), 2.0f) << "the path reaches waypoint " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::ValuesIn(levelPaths()), [](const auto& info) {
    std::string name = info.param;
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }),
               name.end());
    return name;
});

}  // namespace
