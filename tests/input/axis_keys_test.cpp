// A gamepad's sticks and triggers as keys: only a clear push presses, and a stick resting a
// little off centre (or wobbling there) presses nothing.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/input/axis_keys.h"

namespace {

using platform::AxisKeys;

TEST(AxisKeys, OnlyAClearPushPressesAndItLetsGoNearTheMiddle) {
    struct Case {
        const char* what;
        std::vector<float> moves;     // the stick's positions, a frame each
        std::vector<bool> leftHeld, rightHeld;  // after each
    };
    const Case cases[] = {
        {"noise around the middle", {0.1f, -0.2f, 0.3f, -0.45f, 0.55f, 0.0f}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},
        {"a push right and back", {0.7f, 0.5f, 0.36f, 0.2f}, {0, 0, 0, 0}, {1, 1, 1, 0}},
        {"full left, then straight to full right", {-1.0f, 1.0f, 0.0f}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Input input;
        AxisKeys axis;
        for (size_t i = 0; i < c.moves.size(); ++i) {
            axis.move(input, "Gamepad Stick Left", "Gamepad Stick Right", c.moves[i]);
            input.beginFrame();
            EXPECT_EQ(input.getKey("Gamepad Stick Left"), bool(c.leftHeld[i])) << "after " << c.moves[i];
            EXPECT_EQ(input.getKey("Gamepad Stick Right"), bool(c.rightHeld[i])) << "after " << c.moves[i];
        }
    }
}

TEST(AxisKeys, ATriggerHasOneSide) {
    platform::Input input;
    AxisKeys axis;
    axis.move(input, "", "Gamepad RT", 0.9f);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("Gamepad RT"));
    axis.move(input, "", "Gamepad RT", 0.0f);
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp("Gamepad RT"));
    EXPECT_TRUE(input.keysDown().empty());
}

}  // namespace
