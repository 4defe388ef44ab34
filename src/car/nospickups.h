#pragma once
// The race's NOS pick-ups, on the object tagged "Nos Manager": cylinders that a car drove
// through wait here and come back one at a time, in the order they were taken, the first
// 5 s after the race scene loads and then every 8 s of game time.
#include <deque>

#include "platform/component.h"

namespace platform {
class GameObject;
}

namespace car {

class Nospickups : public platform::Component {
public:
    static constexpr double kFirstReturn = 5.0;   // s
    static constexpr double kReturnEvery = 8.0;   // s

    // Taken cylinders waiting to return, oldest first.
    std::deque<platform::GameObject*> _nosCylinders;

    void load() override;
    // A car took this cylinder (already switched off).
    void taken(platform::GameObject& cylinder);
    // The repeating step: the oldest waiting cylinder comes back.
    void handleNOSCylinders();
};

}  // namespace car
