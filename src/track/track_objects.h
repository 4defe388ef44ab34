#pragma once
// The pieces of a level the race and the computer drivers look up, placed along a built
// line: surfaces as objects, track points, route and brake zones, the grid, the intro shots
// and the map camera, NOS cylinders, fences, the demo's alert volumes, scenery.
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

// The child of `parent` named `name` when the template already has one (so data can give
// it components), else a new one.
platform::GameObject& childNamed(platform::Scene& scene, platform::Transform& parent, const std::string& name);

// The rotation that looks along `forward` (level or not) with the world's up.
platform::Quat facing(platform::Vec3 forward);

}  // namespace track
