#pragma once
// The surfaces along the centre line: road, verges, walls, kerbs, markings; and the ground
// around it all. Deterministic: the same line gives the same vertices in the same order.
#include "track/centre_line.h"
#include "track/track_data.h"
#include "track/track_mesh.h"

namespace track {

struct TrackSurfaces {
    TrackMesh road;       // the drivable road, edge to edge
    TrackMesh verge;      // the drivable strips beyond each edge, coplanar with the road
    TrackMesh walls;      // the borders at the verges' outer edges (and across the ends of a point-to-point track)
    TrackMesh kerbsRed, kerbsWhite;  // drawn on the road's edge on the inside of tight bends
    TrackMesh markings;   // edge lines, centre dashes and the start line
    TrackMesh terrain;    // the ground around the track
    // The same ground as it is drawn and collided with: where a block of the grid lies flat
    // it is one quad (the same surface with far fewer corners: a level's collider triangles
    // are 25-40 % fewer, and so is the physics' work to sort them at load).
    TrackMesh terrainModel;
};

// `startDistance`: where the start line is drawn, metres along.
TrackSurfaces buildSurfaces(const TrackData& data, const CentreLine& line, float startDistance);

// Half the width from the centre to the wall at a sample.
float wallOffset(const TrackData& data, const LineSample& s);
// The ground's height `fromCentre` metres sideways from a sample: just below the verges next
// to the track, easing down to the base height (0) over 60 m beyond the walls.
float groundBeside(const TrackData& data, const LineSample& s, float fromCentre);

}  // namespace track
