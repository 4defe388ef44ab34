/*
 * Turns an axis value into key presses and releases on Input, remembering for each key name
 * whether it is down.
 */
#include "platform/input/axis_keys.h"

#include "platform/input.h"

namespace platform {

void AxisKeys::move(Input& input, const std::string& negativeKey, const std::string& positiveKey, float value) {
    follow(input, negativeKey, -value);
    follow(input, positiveKey, value);
}

void AxisKeys::follow(Input& input, const std::string& key, float amount) {
    if (key.empty()) return;
    bool& down = down_[key];
    // From 0.35 up to just under 0.6 neither branch runs, so the key keeps its state.
    if (!down && amount >= kPressAt) {
        down = true;
        input.keyDown(key);
    } else if (down && amount < kReleaseAt) {
        down = false;
        input.keyUp(key);
    }
}

}  // namespace platform
