/*
 * Checks how platform::Input turns raw key, tilt and pointer events into what the game reads. The
 * tests post events, call beginFrame() to make them the current frame's key and pointer state,
 * then query it. Key edges last until the next beginFrame(), while held state lasts until the
 * release.
 */
#include <gtest/gtest.h>

#include "platform/input.h"

namespace {

using platform::Input;
using platform::PointerPhase;

TEST(Input, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Input input;
    input.keyDown("Escape");
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("Escape"));
    EXPECT_TRUE(input.getKey("Escape"));
    input.beginFrame();
    EXPECT_FALSE(input.getKeyDown("Escape"));
    EXPECT_TRUE(input.getKey("Escape"));
    input.keyUp("Escape");
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp("Escape"));
    EXPECT_FALSE(input.getKey("Escape"));

    // Pressed and released between two frames still counts as a press in the next frame.
    input.keyDown("Escape");
    input.keyUp("Escape");
    input.beginFrame();
    EXPECT_TRUE(input.getKeyDown("Escape"));
    EXPECT_FALSE(input.getKey("Escape"));
}

TEST(Input, HorizontalAxisJoinsTiltAndArrowKeys) {
    Input input;
    input.setAxis("Horizontal", -0.4f);
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), -0.4f);
    // A held Right adds 1 to the tilt already set: -0.4 + 1 = 0.6.
    input.keyDown("Right");
    input.beginFrame();
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.6f);
    // Read with no beginFrame() in between, so a new axis value counts at once: 0.9 + 1 = 1.9, cut
    // to 1.
    input.setAxis("Horizontal", 0.9f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1.0f) << "clamped";
    EXPECT_FLOAT_EQ(input.getAxis("Unknown"), 0.0f);
}

TEST(Input, DragMovesOnlyAHeldPointer) {
    Input input;
    input.pointer(PointerPhase::Move, {100, 100});
    input.beginFrame();
    EXPECT_EQ(input.pointerDelta(), platform::Vec2(0, 0)) << "hovering is no drag";
    input.pointer(PointerPhase::Down, {100, 100});
    // Press and move fall in the same frame, and the delta is still measured from the press: (130
    // - 100, 90 - 100).
    input.pointer(PointerPhase::Move, {130, 90});
    input.beginFrame();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerDelta(), platform::Vec2(30, -10));
    input.pointer(PointerPhase::Up, {130, 90});
    input.beginFrame();
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
