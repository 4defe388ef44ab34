#pragma once
// One car's progress in a headless race: the check points ("Track Point N", tagged
// "Check Point") it passes in order, its laps and lap times, and the other cars it touches.
// A closed circuit: the first pass of point 0 starts the race distance, each later one ends a
// lap. Point to point: passing the last point ends the run. A point missed (driven round)
// is forgiven when one of the next two is passed.
#include <string>
#include <vector>

#include "platform/component.h"

namespace app {

class AiRaceEntrant : public platform::Component {
public:
    int pointCount = 0;
    bool closed = true;
    int lapsToRun = 3;
    double startTime = 0.0;        // game time of the start signal

    void onTriggerEnter(const platform::TriggerEvent& e) override;
    void onContactStay(const platform::ContactEvent& e) override;

    int lapsDone() const { return int(lapTimes_.size()); }
    const std::vector<double>& lapTimes() const { return lapTimes_; }
    bool finished() const { return finished_; }
    double finishTime() const { return finishTime_; }   // since the start
    // Check points passed since the start: the race distance, for the order of cars that
    // have not finished.
    int pointsPassed() const { return pointsPassed_; }
    // Game time of the last physics step this car touched `other` (a car's root object).
    double lastContactWith(const platform::GameObject* other) const;

private:
    void pass(int index, double now);

    int nextPoint_ = 0;
    bool onDistance_ = false;
    int pointsPassed_ = 0;
    double lapStart_ = 0.0;
    std::vector<double> lapTimes_;
    bool finished_ = false;
    double finishTime_ = 0.0;
    std::vector<std::pair<const platform::GameObject*, double>> contacts_;
};

}  // namespace app
