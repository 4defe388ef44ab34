#pragma once
// The pieces of a level the race and the computer drivers look up, placed along a built
// line: surfaces as objects, track points, route and brake zones, the grid, the intro shots
// and the map camera, NOS cylinders, fences, the demo's alert volumes, scenery.
#include <array>
#include <string>

#include "platform/math.h"

namespace platform {
class GameObject;
class Transform;
class Scene;
}

namespace track {

class RaceTrack;

struct TrackObjects {
    static void surfaces(RaceTrack& t);
    static void trackPoints(RaceTrack& t);
    static void route(RaceTrack& t);
    static void brakeZones(RaceTrack& t);
    static void grid(RaceTrack& t);
    static void cameras(RaceTrack& t);
    static void nos(RaceTrack& t);
    static void fences(RaceTrack& t);
    static void demoAlerts(RaceTrack& t);
    static void scenery(RaceTrack& t);
};

// An intro shot: where the intro camera stands and the point it looks at.
struct IntroShot {
    platform::Vec3 from, at;
};
// The race's three intro shots ("CamPos 1".."CamPos 3") of a built track.
std::array<IntroShot, 3> introShots(const RaceTrack& t);
// How far back from each shot the intro camera may drift: the race's intro moves it back
// along its view at 2 m/s for at most 6.2 s (12.4 m). Scenery keeps clear of that path.
inline constexpr float kIntroDriftDistance = 16.0f;
// How near the intro camera's path scenery may come (the camera sees from 0.3 m on).
inline constexpr float kIntroCameraClearance = 1.5f;

// The child of `parent` named `name` when the template already has one (so data can give
// it components), else a new one.
platform::GameObject& childNamed(platform::Scene& scene, platform::Transform& parent, const std::string& name);

// The rotation that looks along `forward` (level or not) with the world's up.
platform::Quat facing(platform::Vec3 forward);

}  // namespace track
