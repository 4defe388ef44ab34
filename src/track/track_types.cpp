/*
 * Registers RaceTrack under its type name, with RaceTrack::build as its built callback.
 */
#include "track/track_types.h"

#include "platform/component_types.h"
#include "track/race_track.h"

namespace track {

void registerTrackTypes(platform::ComponentTypes& types) {
    types.add<RaceTrack>("RaceTrack").onBuilt(&RaceTrack::build);
}

}  // namespace track
