#pragma once
// A gamepad's sticks and triggers as keys, so that they can be bound like buttons: a
// direction is pressed once the axis goes past kPressAt and let go when it comes back within
// kReleaseAt. A resting stick that drifts or a trigger that is touched lightly stays far
// below kPressAt and never presses anything.
#include <map>
#include <string>

namespace platform {

class Input;

class AxisKeys {
public:
    static constexpr float kPressAt = 0.6f;
    static constexpr float kReleaseAt = 0.35f;

    // The axis is at `value` (-1..1; a trigger 0..1): presses or lets go of `negativeKey`
    // (below zero) and `positiveKey` (above). Either may be empty (a trigger has one side).
    void move(Input& input, const std::string& negativeKey, const std::string& positiveKey, float value);

private:
    void follow(Input& input, const std::string& key, float amount);
    std::map<std::string, bool> down_;
};

}  // namespace platform
