#pragma once
// A simple driver for trying a track: it follows the track's racing line (steering by the
// line's bend, its heading error and its distance off the line) at the speed the line's
// curvature allows, braking in time for the bends ahead. It is the car's driving inputs.
// Not the computer driver of a race: a tool to see that a car can drive a track.
#include <vector>

#include "platform/component.h"
#include "track/centre_line.h"
#include "vehicle/car_hooks.h"

namespace track {

class RaceTrack;

class TrackDriver : public platform::Component, public vehicle::CarInputSource {
public:
    RaceTrack* track = nullptr;
    float lateralGrip = 6.5f;   // m/s^2 it dares in a bend
    float braking = 5.0f;       // m/s^2 it plans to brake with
    float lineGain = 1.5f;
    float wheelbase = 2.7f;

    void inputStep(vehicle::Trelk_CarControllerV3& controller) override;

    int currentSample() const { return sample_; }
    // Metres driven along the line since the start, laps included.
    float progress() const { return float(laps_) * lineLength_ + along_ - startAlong_; }
    int laps() const { return laps_; }
    // Metres from the racing line now.
    float offLine() const { return offLine_; }

private:
    void plan();
    // The sample nearest p across the ground: from 10 behind the hint to 29 ahead of it, or
    // every sample without a hint.
    int nearest(platform::Vec3 p, int hint) const;
    const std::vector<LineSample>* planned_ = nullptr;  // the samples speed_ and ground are of
    std::vector<float> speed_;  // m/s planned at each sample
    std::vector<float> groundX_, groundZ_;  // each sample's x and z, packed for the search
    int lineSamples_ = 0;
    int sample_ = -1;
    int laps_ = 0;
    float along_ = 0.0f, startAlong_ = 0.0f, lineLength_ = 0.0f, offLine_ = 0.0f;
};

}  // namespace track
