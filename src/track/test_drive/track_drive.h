#pragma once
// A level's track with one car on its grid ("Player Pos") under the track driver, and the
// chase camera behind it: for trying a track by eye (gridline --drive CAR --track LEVEL) and
// in tests.
#include <memory>
#include <string>

#include "platform/engine.h"

namespace vehicle { class Trelk_CarControllerV3; }

namespace track {

class RaceTrack;
class TrackDriver;

// "1".."8" and "demo" name the level templates; anything else is taken as a resource path.
std::string levelTemplate(const std::string& level);

class TrackDrive {
public:
    // Nothing, with a log line, when the level or the car cannot be made.
    static std::unique_ptr<TrackDrive> start(platform::Engine& engine, const std::string& level, const std::string& carTemplate);

    RaceTrack& track() const { return *track_; }
    TrackDriver& driver() const { return *driver_; }
    vehicle::Trelk_CarControllerV3& controller() const { return *controller_; }
    platform::GameObject& car() const { return *car_; }

private:
    RaceTrack* track_ = nullptr;
    TrackDriver* driver_ = nullptr;
    vehicle::Trelk_CarControllerV3* controller_ = nullptr;
    platform::GameObject* car_ = nullptr;
};

}  // namespace track
