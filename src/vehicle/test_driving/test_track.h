#pragma once
// A test track laid out from data: flat ground under a closed driving line of straights and
// arcs, with check-point volumes (tagged "Check Point", named "Track Point 0", 1, ...) across
// the line at regular distances. Cars are placed at its start; the scripted driver follows
// its centre line.
#include <vector>

#include "platform/component.h"
#include "vehicle/test_driving/track_layout.h"

namespace vehicle {

class TestTrack : public platform::Component {
public:
    std::vector<TrackSegment> segments;
    float width = 12.0f;                // m of road
    float spacing = 2.0f;               // m between centre-line points
    float checkPointEvery = 250.0f;     // m
    float groundMargin = 150.0f;        // m of ground beyond the line on every side
    float groundTile = 100.0f;          // m, edge of the ground's squares

    void fields(platform::FieldVisitor& v) override;
    void load() override;

    const TrackLine& line() const { return line_; }
    const std::vector<platform::GameObject*>& checkPoints() const { return checkPoints_; }
    // The start pose for a car: on the line, a little behind the first check point.
    platform::Vec3 startPosition(float lateralOffset = 0.0f) const;
    platform::Quat startRotation() const;
    // The index of the centre-line point nearest to a position, searched forward from a hint
    // (a full search when the hint is negative).
    int nearestPoint(platform::Vec3 position, int hint = -1, int window = 60) const;
    // Distance of a position from the centre line, m.
    float offLine(platform::Vec3 position, int hint = -1) const;

private:
    void buildGround();
    void buildRoadModel();
    void buildCheckPoints();
    TrackLine line_;
    std::vector<platform::GameObject*> checkPoints_;
};

}  // namespace vehicle
