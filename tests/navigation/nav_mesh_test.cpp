// The navigation mesh of a hand-made surface: paths, agents and the cache.
#include <filesystem>
#include <fstream>

#include "nav_scene.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh.h"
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

// The cache: the same track loads its mesh; a changed track (other triangles or another
// track data hash) and a damaged file build it again.
TEST_F(NavScene, CachedMeshIsUsedOnlyForTheSameTrack) {
    const std::string dir = testing_support::makeTempDir("gridline-navcache");
    const std::string file = dir + "/navmesh/Test_Track.navmesh";
    boot(ground("Test Track", "hash-1"), dir);
    ASSERT_NE(navigation().mesh(), nullptr);
    EXPECT_FALSE(navigation().lastBuild().fromCache);
    ASSERT_TRUE(std::filesystem::exists(file));

    struct Case {
        const char* what;
        std::string objects;
        bool damage;
        bool fromCache;
        bool pathStraight;
    };
    const Case cases[] = {
        {"same track", ground("Test Track", "hash-1"), false, true, true},
        {"track data changed", ground("Test Track", "hash-2"), false, false, true},
        {"triangles changed", ground("Test Track", "hash-2") + "," + block(10.0f), false, false, false},
        {"same again", ground("Test Track", "hash-2") + "," + block(10.0f), false, true, false},
        {"damaged file", ground("Test Track", "hash-2") + "," + block(10.0f), true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.damage) {
            // A few bytes in the middle of the tiles: a file that still looks like a mesh.
            const auto size = std::filesystem::file_size(file);
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(std::streamoff(size / 2));
            f.write("garbage!garbage!", 16);
        }
        boot(c.objects, dir);
        const platform::NavMesh* mesh = navigation().mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(navigation().lastBuild().fromCache, c.fromCache);
        EXPECT_EQ(mesh->findPath(Vec3(0, 0, -20), Vec3(0, 0, 20)).size() == 2u, c.pathStraight);
    }
    game.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace navigation_test
