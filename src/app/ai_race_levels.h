#pragma once
// What the test loop lacks to be raced by computer drivers: a route along its line and a
// navigation surface over its road.
namespace vehicle { class TestTrack; }

namespace app {

// Adds "Route" (a Trelk_AIWaypointsContainer with a waypoint every 20 m of the line) and
// "Road Surface" (a NavMeshSurface over the road and a metre either side) to the test loop.
void addTestLoopRoute(vehicle::TestTrack& track);

}  // namespace app
