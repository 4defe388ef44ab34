// The computer drivers' route: waypoints by name or by children, in driving order, wrapping;
// and the brake-zone speed from the corner radius.
#include <gtest/gtest.h>

#include "asset_folder.h"
#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "vehicle/ai_route.h"

namespace {

using vehicle::Trelk_AIBrakeZone;
using vehicle::Trelk_AIWaypointsContainer;

// Each test writes its own one-scene project to a temporary asset folder and boots it, so the
// route is built by the scene loader from JSON rather than by hand.
class Route : public ::testing::Test {
protected:
    // `objects` is pasted as it stands between the brackets of the scene's array, so it must be
    // comma-separated JSON objects with no trailing comma.
    std::unique_ptr<testing_support::HeadlessGame> boot(const std::string& objects) {
        assets.write("build.json", R"({"scenes": ["A"]})");
        assets.write("scenes/A.json", R"({"objects": [)" + objects + "]}");
        auto game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.boot = false, .assetsDir = assets.path()});
        // Booting is held back by `.boot = false` and done here, once both asset files are on
        // disk.
        game->engine().boot();
        return game;
    }
    // Belongs to the fixture, so the folder outlives the game each test holds in a local variable.
    testing_support::AssetFolder assets;
};

TEST_F(Route, ListedWaypointsKeepTheListsOrderNotTheScenes) {
    auto game = boot(R"(
        {"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 10]}, {"name": "W2", "position": [5, 0, 20]},
        {"name": "Route", "components": [{"type": "Trelk_AIWaypointsContainer", "waypoints": ["W2", "W0", "W1"]}]})");
    auto* route = game->scene().find("Route")->getComponent<Trelk_AIWaypointsContainer>();
    // An assertion rather than an expectation: an empty route answers null, which the lines below
    // would dereference.
    ASSERT_EQ(route->count(), 3);
    EXPECT_EQ(route->waypoint(0)->name(), "W2");
    EXPECT_EQ(route->waypoint(2)->name(), "W1");
    EXPECT_EQ(route->waypoint(3)->name(), "W2") << "past the last waypoint the route starts again";
    // Wrapping works backwards too: -1 of 3 is index 2. C++'s `%` alone would leave -1.
    EXPECT_EQ(route->waypoint(-1)->name(), "W1");
    EXPECT_EQ(route->position(0), platform::Vec3(5, 0, 20));
}

TEST_F(Route, WithoutAListTheChildrenAreTheRouteInOrder) {
    auto game = boot(R"(
        {"name": "Route", "position": [100, 0, 0], "components": [{"type": "Trelk_AIWaypointsContainer"}],
         "children": [{"name": "B", "position": [0, 0, 1]}, {"name": "A", "position": [0, 0, 2]}]})");
    auto* route = game->scene().find("Route")->getComponent<Trelk_AIWaypointsContainer>();
    // B stands before A in the scene, so an order sorted by name would fail here.
    ASSERT_EQ(route->count(), 2);
    EXPECT_EQ(route->waypoint(0)->name(), "B");
    EXPECT_EQ(route->position(1), platform::Vec3(100, 0, 2)) << "positions are world positions";
}

TEST_F(Route, ANameThatFindsNothingIsLoggedAndLeftOut) {
    auto game = boot(R"(
        {"name": "W0"}, {"name": "Route", "components": [{"type": "Trelk_AIWaypointsContainer", "waypoints": ["W0", "Nowhere"]}]})");
    auto* route = game->scene().find("Route")->getComponent<Trelk_AIWaypointsContainer>();
    ASSERT_EQ(route->count(), 1);
    // The missing name leaves no gap: with one waypoint left, index 1 wraps to 0.
    EXPECT_EQ(route->waypoint(1)->name(), "W0");
    EXPECT_TRUE(game->logContains("Nowhere"));
}

TEST_F(Route, AnEmptyRouteAnswersNothingAndTheContainersPlace) {
    auto game = boot(R"({"name": "Route", "position": [1, 2, 3], "components": [{"type": "Trelk_AIWaypointsContainer"}]})");
    auto* route = game->scene().find("Route")->getComponent<Trelk_AIWaypointsContainer>();
    EXPECT_EQ(route->count(), 0);
    EXPECT_EQ(route->waypoint(0), nullptr);
    // With a count of zero there is nothing to wrap by, so any index gives the container's own
    // position.
    EXPECT_EQ(route->position(5), platform::Vec3(1, 2, 3));
}

TEST_F(Route, ABrakeZoneReadsItsTargetSpeed) {
    auto game = boot(R"({"name": "Zone", "components": [{"type": "Trelk_AIBrakeZone", "targetSpeed": 72.5}]})");
    EXPECT_FLOAT_EQ(game->scene().find("Zone")->getComponent<Trelk_AIBrakeZone>()->targetSpeed, 72.5f);
}

TEST(CornerSpeed, FollowsTheSquareRootOfRadiusAndGrip) {
    struct Case { float radius, grip, margin, kmh; };
    // Speed is margin x sqrt(grip x 9.81 x radius) x 3.6. The margin multiplies the speed, not the
    // grip: 71.31 x 0.8 = 57.05, where 0.8 of the grip would give about 63.8. A radius or grip of
    // zero, or a negative radius, must give 0 and not NaN.
    const Case cases[] = {
        {10.0f, 1.0f, 1.0f, 35.66f},    // sqrt(98.1) m/s
        {40.0f, 1.0f, 1.0f, 71.31f},    // four times the radius, twice the speed
        {40.0f, 0.25f, 1.0f, 35.66f},   // a quarter of the grip, half the speed
        {40.0f, 1.0f, 0.8f, 57.05f},    // the margin scales the speed
        {0.0f, 1.0f, 1.0f, 0.0f},
        {-5.0f, 1.0f, 1.0f, 0.0f},
        {10.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(vehicle::cornerSpeedKmh(c.radius, c.grip, c.margin), c.kmh, 0.05f)
            << "radius " << c.radius << " grip " << c.grip << " margin " << c.margin;
}

}  // namespace
