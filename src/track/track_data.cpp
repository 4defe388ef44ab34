/*
 * Turns a JSON track file into a TrackData whose main numeric settings lie within fixed ranges.
 * loadTrack hashes the raw bytes, parses them, fills the record through the fields methods, clamps
 * it, and then tests whether the control points can carry a line. Wrong fields and clamped values
 * only add to dataErrors, while an unreadable file, too few points or an unusable length returns
 * early with ok still false.
 */
#include "track/track_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/json_fields.h"
#include "platform/log.h"

namespace track {

// The quoted names here and in the fields methods below are the keys a track file uses, so
// renaming one breaks existing files even if the member keeps its name.
void ControlPoint::fields(platform::FieldVisitor& v) {
    v.field("position", position);
    v.field("width", width);
    v.field("elevation", elevation);
    v.field("banking", banking);
}

void SceneryRun::fields(platform::FieldVisitor& v) {
    v.field("kind", kind);
    v.field("side", side);
    v.field("from", from);
    v.field("to", to);
    v.field("every", every);
    v.field("offset", offset);
}

void NosPlacement::fields(platform::FieldVisitor& v) {
    v.field("at", at);
    v.field("kind", kind);
}

void FenceRun::fields(platform::FieldVisitor& v) {
    v.field("name", name);
    v.field("side", side);
    v.field("from", from);
    v.field("to", to);
}

// loadTrack fills the record through this method, so a new setting needs a line here as well as a
// member. Lists of structs go through records, and each element type has its own fields method.
void TrackData::fields(platform::FieldVisitor& v) {
    v.field("name", name);
    v.field("description", description);
    v.field("closed", closed);
    v.records("points", points);
    v.field("spacing", spacing);
    v.field("grip", grip);
    v.field("vergeWidth", vergeWidth);
    v.field("vergeGrip", vergeGrip);
    v.field("kerbs", kerbs);
    v.field("kerbRadius", kerbRadius);
    v.field("wallHeight", wallHeight);
    v.field("terrainMargin", terrainMargin);
    v.field("terrainDrop", terrainDrop);
    v.field("checkPointEvery", checkPointEvery);
    v.field("waypointEvery", waypointEvery);
    v.field("brakeMargin", brakeMargin);
    v.field("brakeBelow", brakeBelow);
    v.field("roadColor", roadColor);
    v.field("vergeColor", vergeColor);
    v.field("terrainColor", terrainColor);
    v.field("wallColor", wallColor);
    v.records("scenery", scenery);
    v.records("nos", nos);
    v.records("fences", fences);
    v.field("driftAlertAt", driftAlertAt);
    v.field("nosAlertAt", nosAlertAt);
}

// Each byte is XORed in before the multiply, and the product wraps modulo 2^64 by design. Any edit
// to the file changes the input, even one to spacing or comments. The version is mixed in as
// decimal text, so version 12 adds the two bytes '1' and '2'.
uint64_t trackHash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    // The bytes are taken as unsigned char because a signed char above 127 would be sign-extended
    // and flip the hash's upper bits too.
    for (unsigned char c : bytes) mix(c);
    for (unsigned char c : std::to_string(BUILDER_VERSION)) mix(c);
    return h;
}

namespace {

constexpr double kShortestTrack = 10;       // m along the control points
constexpr double kLongestTrack = 100000;

// Keeps `value` within [low, high], counting and logging a value that was not.
void clampField(float& value, float low, float high, const char* name, const std::string& where, int& errors) {
    // Both bounds are allowed values. A spacing of 0.2 with bounds 0.5 and 10 becomes 0.5 and adds
    // one error.
    if (value >= low && value <= high) return;
    const float was = value;
    value = std::clamp(value, low, high);
    ++errors;
    platform::log::error(where + ": '" + name + "' " + std::to_string(was) + " is out of range; " + std::to_string(value) +
                         " is used");
}

void checkRanges(TrackData& t, const std::string& where, int& errors) {
    clampField(t.spacing, 0.5f, 10.0f, "spacing", where, errors);
    clampField(t.grip, 0.1f, 2.0f, "grip", where, errors);
    clampField(t.vergeWidth, 0.0f, 30.0f, "vergeWidth", where, errors);
    clampField(t.vergeGrip, 0.1f, 2.0f, "vergeGrip", where, errors);
    clampField(t.kerbRadius, 1.0f, 10000.0f, "kerbRadius", where, errors);
    clampField(t.wallHeight, 0.2f, 10.0f, "wallHeight", where, errors);
    clampField(t.terrainMargin, 10.0f, 1000.0f, "terrainMargin", where, errors);
    clampField(t.terrainDrop, 0.0f, 20.0f, "terrainDrop", where, errors);
    clampField(t.checkPointEvery, 10.0f, 1000.0f, "checkPointEvery", where, errors);
    clampField(t.waypointEvery, 10.0f, 1000.0f, "waypointEvery", where, errors);
    clampField(t.brakeMargin, 0.1f, 1.0f, "brakeMargin", where, errors);
    for (size_t i = 0; i < t.points.size(); ++i) {
        // Points, like scenery runs below, are numbered from 0 in the log, in file order.
        const std::string at = where + ": point " + std::to_string(i);
        clampField(t.points[i].width, 4.0f, 60.0f, "width", at, errors);
        clampField(t.points[i].banking, -30.0f, 30.0f, "banking", at, errors);
        clampField(t.points[i].elevation, -200.0f, 200.0f, "elevation", at, errors);
    }
    for (size_t i = 0; i < t.scenery.size(); ++i)
        clampField(t.scenery[i].every, 2.0f, 10000.0f, "every", where + ": scenery " + std::to_string(i), errors);
}

}  // namespace

LoadedTrack loadTrack(platform::Engine& engine, const std::string& file) {
    LoadedTrack out;
    const std::string where = "assets/" + file;
    // Binary mode keeps line endings as they are, so the hash is of the file's exact bytes.
    std::ifstream in(engine.resources().assetsDir() + "/" + file, std::ios::binary);
    if (!in) {
        platform::log::error(where + ": no such track file");
        return out;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    out.hash = trackHash(text);
    // The arguments after the text mean no callback, no exceptions and comments allowed. Bad
    // syntax therefore comes back as a discarded value, which the next test catches.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false, true);
    if (json.is_discarded() || !json.is_object()) {
        platform::log::error(where + ": the track file is not a JSON record { ... }");
        return out;
    }
    std::vector<platform::PendingRef> refs;
    platform::JsonFieldReader reader(json, where, refs);
    out.data.fields(reader);
    reader.reportUnknown();
    out.dataErrors = reader.errors();
    // Runs after the reader's count is stored, because it adds to that count and the assignment
    // would overwrite it.
    checkRanges(out.data, where, out.dataErrors);
    const size_t needed = out.data.closed ? 3 : 2;
    if (out.data.points.size() < needed) {
        platform::log::error(where + ": a " + std::string(out.data.closed ? "circuit" : "point-to-point track") +
                             " needs at least " + std::to_string(needed) + " points; it has " +
                             std::to_string(out.data.points.size()));
        ++out.dataErrors;
        return out;
    }
    // Points all in one spot give a line without length, and points near the float range a
    // line of infinite length; neither can be sampled.
    double length = 0;
    // Sums straight distances on the ground plane, leaving out elevation. With 4 points a circuit
    // has 4 stretches, the last from point 3 back to point 0 through the modulo, and an open track
    // has 3.
    for (size_t i = 0; i + 1 < out.data.points.size() + (out.data.closed ? 1 : 0); ++i) {
        const platform::Vec2 a = out.data.points[i].position;
        const platform::Vec2 b = out.data.points[(i + 1) % out.data.points.size()].position;
        length += std::hypot(double(b.x) - double(a.x), double(b.y) - double(a.y));
    }
    // Written as a negated range test so that a length that is not a number is refused too.
    if (!(length >= kShortestTrack && length <= kLongestTrack)) {
        // Four significant digits keep even a huge length within the buffer: 123456 prints as
        // 1.235e+05.
        char run[32];
        std::snprintf(run, sizeof run, "%.4g", length);
        platform::log::error(where + ": the points run " + run + " m; a track runs " +
                             std::to_string(int(kShortestTrack)) + " m to " + std::to_string(int(kLongestTrack / 1000)) +
                             " km");
        ++out.dataErrors;
        return out;
    }
    out.ok = true;
    return out;
}

}  // namespace track
