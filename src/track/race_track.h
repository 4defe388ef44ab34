#pragma once
// `RaceTrack`: the component at the root of a level template that builds the level from its
// track file. It builds while the template is being built (the type's built step), so every
// object it makes exists before any load step of the level runs and the template's own
// references can name them. What it makes, with names, tags, parents and order, is listed in
// docs/tracks.md.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "track/brake_zones.h"
#include "track/centre_line.h"
#include "track/track_data.h"
#include "track/track_layout.h"
#include "track/track_surfaces.h"

namespace track {

// The box a piece of scenery (a tree, a stand, a building, …) takes up, in the track's frame.
struct SceneryBounds {
    platform::Vec3 low, high;
};

class RaceTrack : public platform::Component {
public:
    std::string track;  // the track file, relative to the assets folder ("tracks/harbour.json")

    void fields(platform::FieldVisitor& v) override;
    // Reads the file and makes the level's objects; run once, by the scene builder.
    void build();

    bool built() const { return built_; }
    const TrackData& data() const { return loaded_.data; }
    // Of the file's bytes and the builder's version: a cache key for what is built from the track.
    uint64_t hash() const { return loaded_.hash; }
    int dataErrors() const { return loaded_.dataErrors; }
    const CentreLine& line() const { return layout().line; }
    const TrackSurfaces& surfaces() const { return layout().surfaces; }
    // Metres along the line of the start line and the finish (the same on a circuit).
    float startDistance() const { return layout().startDistance; }
    float finishDistance() const { return layout().finishDistance; }
    // The racing line's lateral offset from the centre at each sample (positive: right).
    const std::vector<float>& racingLine() const { return layout().racingLine; }
    const std::vector<platform::GameObject*>& trackPoints() const { return trackPoints_; }
    const std::vector<BrakeZonePlan>& brakeZones() const { return brakeZones_; }
    // The drivable surface: the road and verge objects, which carry its static colliders.
    platform::GameObject* road() const { return road_; }
    platform::GameObject* verge() const { return verge_; }
    // Each piece of scenery's box (the models merge them by colour).
    const std::vector<SceneryBounds>& sceneryBounds() const { return sceneryBounds_; }

private:
    friend struct TrackObjects;
    bool built_ = false;
    const TrackLayout& layout() const;
    LoadedTrack loaded_;
    std::shared_ptr<const TrackLayout> layout_;  // null until built from a usable file
    std::vector<platform::GameObject*> trackPoints_;
    std::vector<BrakeZonePlan> brakeZones_;
    platform::GameObject* road_ = nullptr;
    platform::GameObject* verge_ = nullptr;
    std::vector<SceneryBounds> sceneryBounds_;
};

}  // namespace track
