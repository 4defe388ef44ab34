/*
 * Queues taken cylinders and switches at most one back on per repeating step, oldest first; an
 * empty queue skips that step and the schedule runs on.
 */
#include "car/nospickups.h"

#include "platform/game_object.h"

namespace car {

void Nospickups::load() { invokeRepeating("handleNOSCylinders", kFirstReturn, kReturnEvery); }

void Nospickups::taken(platform::GameObject& cylinder) {
    _nosCylinders.push_back(&cylinder);
}

void Nospickups::handleNOSCylinders() {
    if (_nosCylinders.empty()) return;
    platform::GameObject* cylinder = _nosCylinders.front();
    _nosCylinders.pop_front();
    if (cylinder) cylinder->setActive(true);
}

}  // namespace car
