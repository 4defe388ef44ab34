#pragma once
// A race of computer cars on a level, without the race scene: the level template, up to four
// cars on its grid, each with a computer driver, started by the race start signal. It counts
// laps at the level's check points and watches every car: how long it has been off the road
// and how long any two cars have been stuck together. What `gridline --ai-race`, the race
// tests and the race benchmark run.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/navigation/navigation_service.h"

namespace vehicle {
class Trelk_AICarController;
class Trelk_CarControllerV3;
class Trelk_Camera;
class TestTrack;
}  // namespace vehicle

namespace app {

class AiRaceEntrant;

struct AiRaceSetup {
    std::string level;          // "1".."8", "demo", "loop" (the test loop) or a template path
    int cars = 4;               // 1-4
    int laps = 3;               // ignored on a point-to-point track (one run)
    uint64_t seed = 1;          // also shuffles the grid
    std::string car = "0";      // every car's template: 0-16, a race car's name or a path
    bool camera = false;        // a chase camera (Tab picks the car it follows)
};

struct AiRaceCar {
    platform::GameObject* object = nullptr;
    vehicle::Trelk_CarControllerV3* controller = nullptr;
    vehicle::Trelk_AICarController* driver = nullptr;
    AiRaceEntrant* entrant = nullptr;
    std::string name;                  // the car template's name
    double offRoadFor = 0.0;           // s, the spell under way
    double longestOffRoad = 0.0;       // s
};

class AiRace {
public:
    // The level's resource path for a LEVEL argument; empty when it names none.
    static std::string levelPath(platform::Engine& engine, const std::string& level);
    // Sets the race up and gives the start signal after the cars have settled on the grid;
    // null with `error` set when it cannot.
    static std::unique_ptr<AiRace> start(platform::Engine& engine, const AiRaceSetup& setup, std::string& error);

    // Runs frames until every car has finished or `maxSeconds` of race time have passed.
    // `onLap` is told of each lap as it is completed.
    struct Lap {
        int car;
        int lap;
        double seconds;
    };
    void run(double maxSeconds, const std::function<void(const Lap&)>& onLap = {});
    // One frame, and the watching that goes with it.
    void frame();

    bool finished() const;
    double raceTime() const;
    const std::vector<AiRaceCar>& cars() const { return cars_; }
    // Finished cars by finishing time, then the others by distance covered.
    std::vector<int> finishingOrder() const;
    // The longest time, s, any two cars have been touching without a break.
    double longestLock() const { return longestLock_; }
    bool closed() const { return closed_; }
    const std::string& levelPath() const { return levelPath_; }
    const platform::NavMeshBuildReport& navigation() const { return navigation_; }
    // A hash of every car's pose and every lap time: equal for equal runs.
    uint64_t digest() const;
    platform::Engine& engine() { return engine_; }

private:
    explicit AiRace(platform::Engine& engine) : engine_(engine) {}
    bool offRoad(const AiRaceCar& car) const;
    void reportLaps(const std::function<void(const Lap&)>& onLap);

    platform::Engine& engine_;
    std::string levelPath_;
    bool closed_ = true;
    std::vector<AiRaceCar> cars_;
    std::vector<int> lapsReported_;
    std::vector<double> lockFor_;      // per pair of cars, s
    double longestLock_ = 0.0;
    double startTime_ = 0.0;
    platform::NavMeshBuildReport navigation_;
    vehicle::TestTrack* testLoop_ = nullptr;   // the test loop has no road objects
    bool roadTagged_ = false;                  // the level's road colliders are tagged "Road"
};

}  // namespace app
