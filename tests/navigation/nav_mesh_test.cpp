// The navigation mesh of a hand-made surface: paths, agents and the cache.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nav_scene.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_files.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/transform.h"

namespace navigation_test {
namespace {

using platform::Vec3;

float pathLength(const std::vector<Vec3>& path) {
    float length = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) length += glm::distance(path[i - 1], path[i]);
    return length;
}

// True when the segment from a to b passes over the block's footprint (|x| < halfWidth,
// |z| < 2), sampled every 10 cm.
bool crossesBlock(Vec3 a, Vec3 b, float halfWidth) {
    const int samples = int(glm::distance(a, b) / 0.1f) + 1;
    for (int i = 0; i <= samples; ++i) {
        const Vec3 p = glm::mix(a, b, float(i) / float(samples));
        if (std::abs(p.x) < halfWidth && std::abs(p.z) < 2.0f) return true;
    }
    return false;
}

TEST_F(NavScene, PathGoesStraightOverOpenGroundAndRoundABlock) {
    const Vec3 from(0, 0, -20), to(0, 0, 20);
    boot(ground());
    const platform::NavMesh* open = navigation().mesh();
    ASSERT_NE(open, nullptr);
    const auto straight = open->findPath(from, to);
    ASSERT_EQ(straight.size(), 2u);
    EXPECT_NEAR(pathLength(straight), 40.0f, 0.5f);

    boot(ground() + "," + block(10.0f));
    const platform::NavMesh* blocked = navigation().mesh();
    ASSERT_NE(blocked, nullptr);
    const auto around = blocked->findPath(from, to);
    ASSERT_GE(around.size(), 3u);
    EXPECT_NEAR(around.front().z, -20.0f, 0.5f);
    EXPECT_NEAR(around.back().z, 20.0f, 0.5f);
    for (size_t i = 1; i < around.size(); ++i)
        EXPECT_FALSE(crossesBlock(around[i - 1], around[i], 10.0f)) << "segment " << i;
    // Round the end of the block, kept the agent's radius (1 m) clear of it.
    EXPECT_GT(pathLength(around), 2.0f * std::sqrt(20.0f * 20.0f + 11.0f * 11.0f) - 1.0f);
}

TEST_F(NavScene, NoSurfaceOrOnlyObstaclesGivesNoMeshWithALogLine) {
    boot(block(10.0f));
    EXPECT_EQ(navigation().mesh(), nullptr);
    EXPECT_TRUE(game->logContains("Navigation mesh: none of the surface's triangles is flat enough to drive on"));
    boot(R"({"name": "Empty"})");
    EXPECT_EQ(navigation().mesh(), nullptr);
}

TEST_F(NavScene, AgentWantsToGoRoundTheBlockTowardsItsDestination) {
    boot(ground() + "," + block(10.0f) + R"(, {"name": "Walker", "position": [3, 0, -10],
        "components": [{"type": "NavMeshAgent", "radius": 1, "height": 1, "speed": 1, "avoidancePriority": 99}]})");
    auto* walker = game->scene().find("Walker");
    ASSERT_NE(walker, nullptr);
    auto* agent = walker->getComponent<platform::NavMeshAgent>();
    agent->setDestination(Vec3(3, 0, 10));
    game->frames(3);
    ASSERT_TRUE(agent->isOnNavMesh());
    const Vec3 wanted = agent->desiredVelocity();
    EXPECT_NEAR(glm::length(wanted), 1.0f, 0.05f);
    // Starting right of centre, the short way round is the block's right end (+x).
    EXPECT_GT(wanted.x, 0.3f);

    // Put on the far side, it heads straight for the destination.
    walker->transform().setPosition(Vec3(3, 0, 5));
    game->frames(3);
    const Vec3 onward = agent->desiredVelocity();
    EXPECT_GT(onward.z, 0.95f);
    EXPECT_NEAR(onward.x, 0.0f, 0.1f);
}

// The warning lines logged while it lives.
struct Warnings {
    std::vector<std::string> lines;
    int sink = platform::log::addSink([this](platform::log::Level level, std::string_view line) {
        if (level >= platform::log::Level::Warning) lines.emplace_back(line);
    });
    ~Warnings() { platform::log::removeSink(sink); }
    bool name(const std::string& text) const {
        for (const auto& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

void damage(const std::string& file) {
    // A few bytes in the middle of the tiles: a file that still looks like a mesh.
    const auto size = std::filesystem::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(size / 2));
    f.write("garbage!garbage!", 16);
}

// The same track loads its mesh: kept within a run, from the data directory's cache in the
// next; a changed track (other triangles or another track data hash) and a damaged file
// build it again.
TEST_F(NavScene, KeptAndCachedMeshesAreUsedOnlyForTheSameTrack) {
    using platform::NavMeshOrigin;
    platform::navmesh_files::forgetKept();
    const std::string dir = testing_support::makeTempDir("gridline-navcache");
    const std::string file = dir + "/navmesh/Test_Track.navmesh";
    boot(ground("Test Track", "hash-1"), dir);
    ASSERT_NE(navigation().mesh(), nullptr);
    EXPECT_EQ(navigation().lastBuild().origin, NavMeshOrigin::Built);
    ASSERT_TRUE(std::filesystem::exists(file));

    struct Case {
        const char* what;
        std::string objects;
        bool nextRun;  // the meshes kept in the process forgotten first
        bool damage;
        NavMeshOrigin origin;
        bool pathStraight;
    };
    const Case cases[] = {
        {"same track", ground("Test Track", "hash-1"), false, false, NavMeshOrigin::Kept, true},
        {"same track, next run", ground("Test Track", "hash-1"), true, false, NavMeshOrigin::Cached, true},
        {"track data changed", ground("Test Track", "hash-2"), false, false, NavMeshOrigin::Built, true},
        {"triangles changed", ground("Test Track", "hash-2") + "," + block(10.0f), false, false, NavMeshOrigin::Built, false},
        {"the first track again", ground("Test Track", "hash-1"), false, false, NavMeshOrigin::Kept, true},
        {"same again, next run", ground("Test Track", "hash-2") + "," + block(10.0f), true, false, NavMeshOrigin::Cached, false},
        {"damaged file, next run", ground("Test Track", "hash-2") + "," + block(10.0f), true, true, NavMeshOrigin::Built, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.nextRun) platform::navmesh_files::forgetKept();
        if (c.damage) damage(file);
        boot(c.objects, dir);
        const platform::NavMesh* mesh = navigation().mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(navigation().lastBuild().origin, c.origin);
        EXPECT_EQ(mesh->findPath(Vec3(0, 0, -20), Vec3(0, 0, 20)).size() == 2u, c.pathStraight);
    }
    game.reset();
    std::filesystem::remove_all(dir);
}

// A mesh stored with the game's files is loaded on a fresh data directory; a stored mesh made
// from other track data, or damaged, is logged and the mesh built (and cached) instead.
TEST_F(NavScene, AStoredMeshIsLoadedOnlyWhenItWasMadeFromTheSameTrack) {
    using platform::NavMeshOrigin;
    // Made as the game makes its cache, then stored with the assets.
    platform::navmesh_files::forgetKept();
    const std::string made = testing_support::makeTempDir("gridline-navstore");
    boot(ground("Test Track", "hash-1"), made);
    ASSERT_NE(navigation().mesh(), nullptr);
    const std::string stored = assets.path() + "/tracks/navmesh/Test_Track.navmesh";
    std::filesystem::create_directories(assets.path() + "/tracks/navmesh");

    struct Case {
        const char* what;
        std::string key;
        bool damage;
        NavMeshOrigin origin;
        const char* warning;  // empty: none
    };
    const Case cases[] = {
        {"the same track", "hash-1", false, NavMeshOrigin::Stored, ""},
        {"other track data", "hash-2", false, NavMeshOrigin::Built, "was made from other track data"},
        {"a damaged file", "hash-1", true, NavMeshOrigin::Built, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::copy_file(made + "/navmesh/Test_Track.navmesh", stored, std::filesystem::copy_options::overwrite_existing);
        if (c.damage) damage(stored);
        platform::navmesh_files::forgetKept();
        const std::string dir = testing_support::makeTempDir("gridline-navstore-run");
        Warnings warnings;
        boot(ground("Test Track", c.key), dir);
        ASSERT_NE(navigation().mesh(), nullptr);
        EXPECT_EQ(navigation().lastBuild().origin, c.origin);
        EXPECT_EQ(navigation().mesh()->findPath(Vec3(0, 0, -20), Vec3(0, 0, 20)).size(), 2u);
        const bool built = c.origin == NavMeshOrigin::Built;
        EXPECT_EQ(std::filesystem::exists(dir + "/navmesh/Test_Track.navmesh"), built) << "a built mesh is cached";
        if (*c.warning) EXPECT_TRUE(warnings.name(std::string("Stored navigation mesh ") + stored + " " + c.warning));
        else EXPECT_TRUE(warnings.lines.empty());
        game.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::remove_all(made);
}

}  // namespace
}  // namespace navigation_test
