// The builder: the same file gives the same level, a changed file a different hash; bad
// files are reported and build nothing; the road is one continuous surface under the line;
// brake zones ask for the speed the bend's radius allows; the template can name what the
// builder made.
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/physics_scene/physics_service.h"
#include "platform/transform.h"
#include "track/centre_line.h"
#include "track/track_data.h"
#include "track/track_surfaces.h"
#include "track_fixture.h"
#include "vehicle/ai_route.h"
#include "vehicle/track_layers.h"

namespace {

using namespace track_test;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

uint64_t meshBytesHash(const track::TrackMesh& m) {
    std::string bytes(reinterpret_cast<const char*>(m.positions.data()), m.positions.size() * sizeof(platform::Vec3));
    bytes.append(reinterpret_cast<const char*>(m.indices.data()), m.indices.size() * sizeof(uint32_t));
    return track::trackHash(bytes);
}

// A small circuit: a rounded square of 200 m sides, with one tight corner.
const char* kSmallTrack = R"({"name": "Small", "description": "A test square.", "closed": true,
    "points": [{"position": [0, 0]}, {"position": [0, 200]}, {"position": [10, 215]}, {"position": [25, 220]},
               {"position": [200, 220], "elevation": 6, "banking": 5}, {"position": [210, 100], "elevation": 3}, {"position": [200, 0]}],
    "nos": [{"at": 100, "kind": "Gold"}]})";

class Builder : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's own assets, plus tracks and templates of the test's.
        for (auto& entry : std::filesystem::recursive_directory_iterator(GRIDLINE_ASSETS_DIR))
            if (entry.is_regular_file()) {
                auto relative = std::filesystem::relative(entry.path(), GRIDLINE_ASSETS_DIR).string();
                if (relative.rfind("resources", 0) == 0 || relative.rfind("vehicle", 0) == 0 || relative == "build.json")
                    assets.write(relative, readFile(entry.path().string()));
            }
        assets.write("tracks/small.json", kSmallTrack);
        level("Small", "tracks/small.json");
    }
    void level(const std::string& name, const std::string& file, const std::string& extraChildren = "") {
        assets.write("resources/Test Levels/" + name + ".json",
                     R"({"name": ")" + name + R"(", "components": [{"type": "RaceTrack", "track": ")" + file + R"("}],
                        "children": [{"name": "Track Manager", "tag": "Track Manager"})" + extraChildren + "]}");
    }
    testing_support::AssetFolder assets;
};

TEST_F(Builder, TheSameFileBuildsTheSameLevelAndAChangedOneAnotherHash) {
    auto a = buildLevel("Test Levels\\Small", assets.path());
    auto b = buildLevel("Test Levels\\Small", assets.path());
    ASSERT_NE(a.track, nullptr);
    ASSERT_TRUE(a.errors.empty()) << a.errors.front();
    EXPECT_EQ(a.track->hash(), b.track->hash());
    const auto& sa = a.track->surfaces();
    const auto& sb = b.track->surfaces();
    for (auto [ma, mb] : {std::pair{&sa.road, &sb.road}, {&sa.verge, &sb.verge}, {&sa.walls, &sb.walls}, {&sa.terrain, &sb.terrain}}) {
        EXPECT_GT(ma->triangleCount(), 0u);
        EXPECT_EQ(meshBytesHash(*ma), meshBytesHash(*mb));
    }
    EXPECT_EQ(a.track->trackPoints().size(), b.track->trackPoints().size());

    // One changed number: another hash, so a cache built from the old one is not used.
    std::string changed = kSmallTrack;
    changed.replace(changed.find("[210, 100]"), 10, "[211, 100]");
    assets.write("tracks/small.json", changed);
    auto c = buildLevel("Test Levels\\Small", assets.path());
    ASSERT_NE(c.track, nullptr);
    EXPECT_NE(c.track->hash(), a.track->hash());
    EXPECT_NE(meshBytesHash(c.track->surfaces().road), meshBytesHash(sa.road));
}

TEST_F(Builder, BadTrackFilesAreReportedAndBuildNothing) {
    struct Case { const char* file; const char* text; const char* said; };
    const Case cases[] = {
        {"tracks/missing.json", nullptr, "no such track file"},
        {"tracks/broken.json", "{\"name\": \"Broken\", \"points\": [", "not a JSON record"},
        {"tracks/short.json", R"({"name": "Short", "points": [{"position": [0, 0]}, {"position": [0, 100]}]})", "needs at least 3 points"},
        {"tracks/wrong.json", R"({"name": "Wrong", "points": 5})", "points"},
        // Found by fuzzing: points in one spot made a line of no length and its sampling divided by zero.
        {"tracks/spot.json", R"({"name": "Spot", "closed": true, "points": [{"position": [0, 0]}, {}, {"width": 13}]})",
         "a track runs 10 m to 100 km"},
        {"tracks/far.json", R"({"name": "Far", "closed": false, "points": [{"position": [-3e38, 0]}, {"position": [3e38, 0]}]})",
         "a track runs 10 m to 100 km"},
    };
    for (const auto& c : cases) {
        if (c.text) assets.write(c.file, c.text);
        level("Bad", c.file);
        auto built = buildLevel("Test Levels\\Bad", assets.path());
        ASSERT_NE(built.track, nullptr) << c.file;
        EXPECT_TRUE(std::any_of(built.errors.begin(), built.errors.end(),
                                [&](const std::string& l) { return l.find(c.said) != std::string::npos; }))
            << c.file << " should say '" << c.said << "'";
        EXPECT_EQ(built.scene().findWithTag("Check Point"), nullptr) << c.file;
        EXPECT_TRUE(built.track->line().samples.empty()) << c.file;
    }
}

TEST_F(Builder, OutOfRangeValuesAreClampedAndCounted) {
    assets.write("tracks/wide.json", R"({"name": "Wide", "description": "x", "spacing": 0,
        "points": [{"position": [0, 0], "width": 500}, {"position": [0, 300]}, {"position": [300, 300]}], "typo": 1})");
    level("Wide", "tracks/wide.json");
    auto built = buildLevel("Test Levels\\Wide", assets.path());
    ASSERT_NE(built.track, nullptr);
    EXPECT_EQ(built.track->dataErrors(), 3) << "spacing, width and the unknown field";
    EXPECT_FLOAT_EQ(built.track->data().points[0].width, 60.0f);
    EXPECT_FALSE(built.track->line().samples.empty()) << "a clamped track still builds";
}

TEST_F(Builder, ALineThatRunsIntoItselfIsReported) {
    // A figure of eight: the two loops cross in the middle.
    assets.write("tracks/eight.json", R"({"name": "Eight", "description": "x", "points": [
        {"position": [0, 0]}, {"position": [150, 150]}, {"position": [300, 0]}, {"position": [150, -150]},
        {"position": [0, 0.5]}, {"position": [-150, 150]}, {"position": [-300, 0]}, {"position": [-150, -150]}]})");
    level("Eight", "tracks/eight.json");
    // Said at every build, also when the track's layout was kept from the first.
    for (const char* which : {"first build", "built again"}) {
        SCOPED_TRACE(which);
        auto built = buildLevel("Test Levels\\Eight", assets.path());
        ASSERT_NE(built.track, nullptr);
        EXPECT_TRUE(std::any_of(built.errors.begin(), built.errors.end(),
                                [](const std::string& l) { return l.find("runs into another part of itself") != std::string::npos; }));
        EXPECT_EQ(built.track->dataErrors(), 1);
        EXPECT_FALSE(built.track->line().samples.empty()) << "it is still built, so the level can be looked at";
    }
    auto clean = buildLevel("Test Levels\\Small", assets.path());
    EXPECT_TRUE(clean.errors.empty());
}

TEST_F(Builder, TheRoadIsOneSurfaceUnderTheWholeLineWithoutSteps) {
    auto built = buildLevel("Test Levels\\Small", assets.path());
    ASSERT_NE(built.track, nullptr);
    auto& physics = built.game->engine().service<platform::PhysicsService>();
    built.game->frames(2);  // colliders enter the world as they load
    const auto& line = built.track->line();
    float previous = NAN;
    int misses = 0;
    for (size_t i = 0; i < line.samples.size(); i += 3) {
        const auto& s = line.samples[i];
        for (float lateral : {-0.45f, 0.0f, 0.45f}) {
            const platform::Vec3 above = s.across(lateral * s.width) + platform::Vec3(0, 3, 0);
            auto hit = physics.raycast(above, platform::Vec3(0, -1, 0), 10.0f);
            if (!hit || hit->object->name() != "Road") {
                ++misses;
                continue;
            }
            EXPECT_NEAR(hit->point.y, s.across(lateral * s.width).y, 0.05f) << "at " << s.distance << " m";
            EXPECT_GT(hit->normal.y, 0.95f) << "at " << s.distance << " m the road faces up";
        }
        const float y = s.position.y;
        if (!std::isnan(previous)) EXPECT_LT(std::abs(y - previous), 0.5f) << "no step at " << s.distance << " m";
        previous = y;
    }
    EXPECT_EQ(misses, 0) << "every probe meets the road";
    // Closed: the last cross-section is the first, so the lap has no seam.
    const auto& road = built.track->surfaces().road;
    EXPECT_LT(glm::length(road.positions[road.positions.size() - 2] - road.positions[0]), 1e-3f);
}

// The computer drivers' obstacle rays leave the ground out: looking down on the track they meet
// nothing; looking across it they meet the wall. Every other ray still meets the road.
TEST_F(Builder, TheGroundIsOnItsOwnLayerSoObstacleRaysSeeOnlyTheWalls) {
    auto built = buildLevel("Test Levels\\Small", assets.path());
    ASSERT_NE(built.track, nullptr);
    auto& physics = built.game->engine().service<platform::PhysicsService>();
    built.game->frames(2);
    const auto& line = built.track->line();
    for (size_t i = 0; i < line.samples.size(); i += 25) {
        const auto& s = line.samples[i];
        const platform::Vec3 above = s.position + platform::Vec3(0, 3, 0);
        EXPECT_FALSE(physics.raycast(above, platform::Vec3(0, -1, 0), 200.0f, vehicle::kObstacleLayers))
            << "at " << s.distance << " m the rays see through road, verge and terrain";
        auto ground = physics.raycast(above, platform::Vec3(0, -1, 0), 10.0f);
        ASSERT_TRUE(ground) << "at " << s.distance << " m";
        EXPECT_EQ(ground->object->name(), "Road");
        const platform::Vec3 carHeight = s.position + s.up * 0.5f;
        auto wall = physics.raycast(carHeight, s.right, 100.0f, vehicle::kObstacleLayers);
        ASSERT_TRUE(wall) << "at " << s.distance << " m the wall is seen";
        EXPECT_EQ(wall->object->name(), "Borders");
    }
}

// The radius of the circle through three points of the line, in the ground plane.
float circleRadius(platform::Vec3 a, platform::Vec3 b, platform::Vec3 c) {
    const glm::vec2 p(a.x, a.z), q(b.x, b.z), r(c.x, c.z);
    const float ab = glm::length(q - p), bc = glm::length(r - q), ca = glm::length(p - r);
    const float area2 = std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    return area2 < 1e-6f ? 1e9f : ab * bc * ca / (2.0f * area2);
}

TEST_F(Builder, BrakeZonesAskForTheSpeedTheBendsRadiusAllows) {
    auto built = buildLevel("Test Levels\\Small", assets.path());
    ASSERT_NE(built.track, nullptr);
    const auto& zones = built.track->brakeZones();
    ASSERT_FALSE(zones.empty()) << "the square's corners need braking";
    const auto components = built.scene().findComponents<vehicle::Trelk_AIBrakeZone>();
    ASSERT_EQ(components.size(), zones.size());
    const auto& line = built.track->line();
    const auto& data = built.track->data();
    for (size_t i = 0; i < zones.size(); ++i) {
        // The radius measured from the line itself, 10 m either side of the apex.
        const float r = circleRadius(line.at(zones[i].apex - 10).position, line.at(zones[i].apex).position,
                                     line.at(zones[i].apex + 10).position);
        const float expected = std::sqrt(data.grip * 9.81f * r) * 3.6f * data.brakeMargin;
        EXPECT_NEAR(components[i]->targetSpeed, expected, expected * 0.15f) << "zone " << i << ", radius " << r;
        EXPECT_LT(zones[i].from, zones[i].apex) << "the zone starts before the bend";
        EXPECT_LT(components[i]->targetSpeed, data.brakeBelow);
    }
    // The tight corner (about 25 m) is slower than the wide ones.
    auto slowest = std::min_element(components.begin(), components.end(),
                                    [](auto* a, auto* b) { return a->targetSpeed < b->targetSpeed; });
    EXPECT_LT((*slowest)->targetSpeed, 70.0f);
}

TEST_F(Builder, TheTemplateCanNameWhatTheBuilderMadeAndGiveItsOwnObjects) {
    // A route listing two track points by name, and a Track Manager of the template's own
    // that the builder fills instead of making another.
    assets.write("resources/Test Levels/Named.json", R"({"name": "Named",
        "components": [{"type": "RaceTrack", "track": "tracks/small.json"}],
        "children": [
          {"name": "Track Manager", "tag": "Track Manager", "components": [{"type": "Trelk_AIBrakeZone", "targetSpeed": 1}]},
          {"name": "Listed", "components": [{"type": "Trelk_AIWaypointsContainer", "waypoints": ["Track Point 2", "Track Point 0"]}]}]})");
    auto built = buildLevel("Test Levels\\Named", assets.path());
    ASSERT_NE(built.track, nullptr);
    EXPECT_TRUE(built.errors.empty()) << built.errors.front();
    auto* listed = built.scene().find("Listed")->getComponent<vehicle::Trelk_AIWaypointsContainer>();
    ASSERT_EQ(listed->count(), 2);
    EXPECT_EQ(listed->waypoint(0)->name(), "Track Point 2");
    const auto managers = built.tagged("Track Manager");
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_NE(managers[0]->getComponent<vehicle::Trelk_AIBrakeZone>(), nullptr) << "the template's own object was used";
    EXPECT_EQ(managers[0]->transform().children().front()->gameObject().name(), "Track Point 0");
}

}  // namespace

namespace {

using namespace track_test;

// The height of the ground's mesh straight below or above (x, z), from the triangle there.
std::optional<float> heightOf(const track::TrackMesh& m, float x, float z) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const platform::Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::abs(d) < 1e-9f) continue;
        const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) continue;
        return u * a.y + v * b.y + (1 - u - v) * c.y;
    }
    return std::nullopt;
}

TEST(TerrainModel, IsTheColliderGroundWithItsFlatBlocksMerged) {
    // Two tracks' ground as the builder makes it: the merged ground (drawn and collided with)
    // has far fewer triangles and the same surface everywhere, with no gap where a merged
    // block meets a finer one.
    track::TrackData data;
    data.closed = true;
    for (auto [x, z, lift] : {std::tuple{0.0f, 0.0f, 0.0f}, {0.0f, 300.0f, 8.0f}, {300.0f, 300.0f, -6.0f}, {300.0f, 0.0f, 2.0f}}) {
        track::ControlPoint p;
        p.position = platform::Vec2(x, z);
        p.elevation = lift;
        data.points.push_back(p);
    }
    const auto line = track::sampleCentreLine(data);
    const auto s = track::buildSurfaces(data, line, 0);
    ASSERT_GT(s.terrain.triangleCount(), 0u);
    EXPECT_LT(s.terrainModel.triangleCount(), s.terrain.triangleCount()) << "the flat far ground is merged";
    // Every 3.7 m across the whole ground (off the grid's own lines): the same height.
    platform::Vec3 low(1e9f), high(-1e9f);
    for (const auto& p : s.terrain.positions) low = glm::min(low, p), high = glm::max(high, p);
    int checked = 0;
    for (float x = low.x + 0.3f; x < high.x; x += 3.7f)
        for (float z = low.z + 0.3f; z < high.z; z += 3.7f, ++checked) {
            const auto grid = heightOf(s.terrain, x, z), drawn = heightOf(s.terrainModel, x, z);
            ASSERT_TRUE(grid.has_value());
            ASSERT_TRUE(drawn.has_value()) << "a hole in the drawn ground at " << x << ", " << z;
            ASSERT_NEAR(*drawn, *grid, 1e-3f) << "at " << x << ", " << z;
        }
    EXPECT_GT(checked, 1000);
}

}  // namespace
