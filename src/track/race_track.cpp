/*
 * Builds a level's track once from its named file: the data is loaded, a layout is obtained for
 * it, and TrackObjects then makes each group of objects. A missing name or failed load logs an
 * error and ends the build, while a line that runs into itself is counted, logged and still built.
 */
#include "track/race_track.h"

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "track/track_objects.h"

namespace track {

void RaceTrack::fields(platform::FieldVisitor& v) { v.field("track", track); }

const TrackLayout& RaceTrack::layout() const {
    // Until a build succeeds, line() and the other layout readers get this shared empty layout
    // instead of a null pointer.
    static const TrackLayout none;
    return layout_ ? *layout_ : none;
}

void RaceTrack::build() {
    if (built_) return;
    // Set before loading, so a failed build is not tried again.
    built_ = true;
    const std::string where = "RaceTrack on '" + name() + "'";
    if (track.empty()) {
        platform::log::error(where + ": no track file is named; nothing is built");
        return;
    }
    loaded_ = loadTrack(engine(), track);
    if (!loaded_.ok) {
        platform::log::error(where + ": track '" + track + "' could not be used; the level has no track");
        return;
    }
    layout_ = keptLayout(loaded_.hash, loaded_.data);
    if (layout_->firstClash >= 0.0f) {
        ++loaded_.dataErrors;
        platform::log::error("track '" + track + "': the line runs into another part of itself about " +
                             std::to_string(int(layout_->firstClash)) + " m along; walls will cross the road there");
    }
    // These steps read the line through layout_, so it must be set by now.
    TrackObjects::surfaces(*this);
    TrackObjects::trackPoints(*this);
    TrackObjects::route(*this);
    TrackObjects::brakeZones(*this);
    TrackObjects::grid(*this);
    TrackObjects::cameras(*this);
    TrackObjects::nos(*this);
    TrackObjects::fences(*this);
    TrackObjects::demoAlerts(*this);
    TrackObjects::scenery(*this);
}

}  // namespace track
