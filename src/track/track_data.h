#pragma once
// A track as data: one file under assets/tracks/. The centre line runs through control
// points (x, z on the ground plane) each with its road width, elevation and banking; the
// line is a closed circuit or runs point to point. Verge, wall, terrain, scenery, pick-up and
// fence settings say what is built around it. See docs/tracks.md for the file's fields.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {
class Engine;
class FieldVisitor;
}

namespace track {

struct ControlPoint {
    platform::Vec2 position{0.0f};  // x, z in metres
    float width = 12.0f;            // m of road
    float elevation = 0.0f;         // m above the track's base
    float banking = 0.0f;           // degrees; positive lifts the left edge (a right-hand bend)
    void fields(platform::FieldVisitor& v);
};

// Things along the line: from `from` to `to` metres along it (`to` 0 or less: to the end),
// one every `every` metres, `offset` metres beyond the wall on `side` ("left", "right",
// "both"). Kinds: "trees", "pines", "stands", "cones", "lamps", "buildings", "rocks".
struct SceneryRun {
    std::string kind = "trees";
    std::string side = "both";
    float from = 0.0f;
    float to = 0.0f;
    float every = 30.0f;
    float offset = 6.0f;
    void fields(platform::FieldVisitor& v);
};

// A NOS cylinder `at` metres along the line, on the racing line; kind "Blue" or "Gold".
struct NosPlacement {
    float at = 0.0f;
    std::string kind = "Blue";
    void fields(platform::FieldVisitor& v);
};

// A fence a level record can switch on: named, built switched off, from `from` to `to`
// metres along the line on `side` ("left", "right", or "across" at `from`, closing the road).
struct FenceRun {
    std::string name;
    std::string side = "left";
    float from = 0.0f;
    float to = 0.0f;
    void fields(platform::FieldVisitor& v);
};

struct TrackData {
    std::string name;
    std::string description;
    bool closed = true;
    std::vector<ControlPoint> points;

    float spacing = 2.0f;           // m between centre-line samples
    float grip = 1.0f;              // the road's friction coefficient
    float vergeWidth = 3.0f;        // m of drivable verge beyond each road edge
    float vergeGrip = 0.7f;
    bool kerbs = true;              // kerbs on the inside of bends tighter than kerbRadius
    float kerbRadius = 120.0f;
    float wallHeight = 1.5f;
    float terrainMargin = 120.0f;   // m of ground beyond the line's extent
    float terrainDrop = 0.4f;       // m the ground lies below the verge's outer edge
    float checkPointEvery = 40.0f;  // m between track points
    float waypointEvery = 50.0f;    // m between route waypoints
    float brakeMargin = 0.78f;      // fraction of the grip-limited corner speed the zones ask for:
                                    // cars hold about 0.65 g on a road of grip 1, and keep a little in hand
    float brakeBelow = 150.0f;      // km/h: corners slower than this get a brake zone

    platform::Color roadColor{0.22f, 0.22f, 0.24f, 1};
    platform::Color vergeColor{0.45f, 0.42f, 0.36f, 1};
    platform::Color terrainColor{0.28f, 0.45f, 0.22f, 1};
    platform::Color wallColor{0.75f, 0.75f, 0.78f, 1};

    std::vector<SceneryRun> scenery;
    std::vector<NosPlacement> nos;
    std::vector<FenceRun> fences;
    // The demo track's tutorial volumes, metres along the line (0 or less: none).
    float driftAlertAt = 0.0f;
    float nosAlertAt = 0.0f;

    void fields(platform::FieldVisitor& v);
};

struct LoadedTrack {
    TrackData data;
    uint64_t hash = 0;    // of the file's bytes and the builder's version: the navigation cache key
    bool ok = false;      // false: missing, unreadable or unusable (fewer than the points a line needs)
    int dataErrors = 0;   // fields that were wrong, unknown or out of range
};

// Reads `file` (relative to the assets folder, e.g. "tracks/harbour.json"). Every problem is
// logged with the file's name; a value out of range is clamped.
LoadedTrack loadTrack(platform::Engine& engine, const std::string& file);

// The hash used for the cache key: 64-bit FNV-1a of `bytes`, then of the builder's version.
uint64_t trackHash(const std::string& bytes);

// Increase when the builder makes different geometry from the same file.
inline constexpr int BUILDER_VERSION = 1;

}  // namespace track
