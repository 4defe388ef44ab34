/*
 * Turns a car's trigger and contact events into race progress. onTriggerEnter() works out which
 * check points an event counts for and hands them in order to pass(), which times laps and sets
 * the finish. onContactStay() keeps one time per touched car for lastContactWith() to read.
 * Triggers are ignored until pointCount is set.
 */
#include "app/ai_race_entrant.h"

#include <charconv>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/physics_scene/physics_events.h"

namespace app {

namespace {
constexpr std::string_view kPointPrefix = "Track Point ";

int pointIndex(const platform::GameObject& object) {
    const std::string& name = object.name();
    if (name.rfind(kPointPrefix, 0) != 0) return -1;
    int index = -1;
    const char* first = name.data() + kPointPrefix.size();
    const auto [end, error] = std::from_chars(first, name.data() + name.size(), index);
    // The number must run to the end of the name, so "Track Point 3b" gives -1.
    return error == std::errc() && end == name.data() + name.size() ? index : -1;
}
}  // namespace

void AiRaceEntrant::onTriggerEnter(const platform::TriggerEvent& e) {
    if (!e.other || e.otherTag != "Check Point" || pointCount <= 0) return;
    const int index = pointIndex(*e.other);
    if (index < 0 || index >= pointCount) return;
    // Steps forward round the ring. With 10 points and nextPoint_ at 9, index 0 gives (0 - 9 + 10)
    // % 10 = 1, so 9 and 0 are both passed; index 8, the one just passed, gives 9 and is ignored.
    const int ahead = (index - nextPoint_ + pointCount) % pointCount;
    if (ahead > 2) return;  // behind, or far ahead: not this car's next point
    const double now = engine().time().fixedTime;
    for (int k = 0; k <= ahead; ++k) pass((nextPoint_ + k) % pointCount, now);
    nextPoint_ = (index + 1) % pointCount;
}

void AiRaceEntrant::pass(int index, double now) {
    if (finished_) return;
    ++pointsPassed_;
    if (closed && index == 0) {
        if (onDistance_) {
            lapTimes_.push_back(now - lapStart_);
            lapStart_ = now;
        } else {
            onDistance_ = true;
            lapStart_ = startTime;   // the first lap is timed from the start signal
        }
    } else if (!closed && index == pointCount - 1) {
        lapTimes_.push_back(now - startTime);
    }
    if (lapsDone() >= (closed ? lapsToRun : 1)) {
        finished_ = true;
        finishTime_ = now - startTime;
    }
}

void AiRaceEntrant::onContactStay(const platform::ContactEvent& e) {
    if (!e.otherBody || !e.otherBody->getComponent<AiRaceEntrant>()) return;
    const double now = engine().time().fixedTime;
    for (auto& [car, when] : contacts_)
        if (car == e.otherBody) {
            when = now;
            return;
        }
    contacts_.emplace_back(e.otherBody, now);
}

double AiRaceEntrant::lastContactWith(const platform::GameObject* other) const {
    for (const auto& [car, when] : contacts_)
        if (car == other) return when;
    // No contact on record: a time so long ago that the gap test in AiRace::frame() fails.
    return -1e9;
}

}  // namespace app
