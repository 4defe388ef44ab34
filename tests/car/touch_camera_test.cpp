// The showroom's touch orbit: drag surfaces publish the drag offset, the camera rig turns
// its pivot by it every frame like a joystick, plus an idle turn, within its limits.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "asset_folder.h"
#include "car/camera_touch_rotation.h"
#include "car/touch_interface.h"
#include "headless_game.h"

namespace {

using car::CameraTouchRotation;
using car::TouchInterface;
using platform::PointerPhase;
using platform::Vec2;

class TouchCamera : public ::testing::Test {
protected:
    // Two drag surfaces share the screen: "Left" and "Right" halves. The rig's speeds and
    // limits come from `rig` (JSON fields of CameraTouchRotation).
    void boot(const std::string& rig) {
        assets.write("build.json", R"({"scenes": ["A"]})");
        assets.write("scenes/A.json", R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Left", "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0], "color": [1, 1, 1, 0]}, {"type": "TouchInterface"}]},
            {"name": "Right", "components": [{"type": "Image", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0], "color": [1, 1, 1, 0]}, {"type": "TouchInterface"}]}
          ]},
          {"name": "Rig", "components": [{"type": "CameraTouchRotation", )" + rig + R"(}],
           "children": [{"name": "Pivot", "children": [{"name": "Camera"}]}, {"name": "Second"}]}
        ]})");
        game = std::make_unique<testing_support::HeadlessGame>(
            testing_support::HeadlessOptions{.assetsDir = assets.path()});
        game->frames(1);
    }
    CameraTouchRotation& rig() { return *game->scene().find("Rig")->getComponent<CameraTouchRotation>(); }
    void pointer(PointerPhase phase, Vec2 at, int finger = 1) { game->engine().input().pointer(phase, at, finger); }
    // A finger goes down at `from` and moves by `by` in ten steps, one per frame; it stays down.
    void dragAndHold(Vec2 from, Vec2 by, int finger = 1) {
        pointer(PointerPhase::Down, from, finger);
        game->frames(1);
        for (int i = 1; i <= 10; ++i) {
            pointer(PointerPhase::Move, from + by * (float(i) / 10), finger);
            game->frames(1);
        }
    }
    float x() { return TouchInterface::_touchPosition.at("X"); }
    float y() { return TouchInterface::_touchPosition.at("Y"); }

    testing_support::AssetFolder assets;
    std::unique_ptr<testing_support::HeadlessGame> game;
};

TEST_F(TouchCamera, AHeldDragTurnsByItsOffsetEveryFrameWithTheRightSigns) {
    struct Case {
        const char* what;
        Vec2 drag;
        float yawPerFrame, pitchPerFrame;
    };
    // Idle turn 0.5 per frame, 1.5 yaw and 2 pitch degrees per frame per unit of offset
    // (a unit is 100 pixels).
    const Case cases[] = {
        {"200 px right: default - 2 x xSpeed", {200, 0}, 0.5f - 2 * 1.5f, 0},
        {"100 px left turns the other way", {-100, 0}, 0.5f + 1.5f, 0},
        {"150 px up raises the pitch", {0, 150}, 0.5f, 1.5f * 2},
        {"50 px down lowers it", {0, -50}, 0.5f, -0.5f * 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        boot(R"("_defaultRotationSpeed": 0.5, "_xRotationSpeed": 1.5, "_yRotationSpeed": 2,
                "_minXAngle": -1000, "_maxXAngle": 1000, "_minYAngle": -80, "_maxYAngle": 80, "_rotationalSmoothing": 5)");
        dragAndHold({300, 300}, c.drag);
        EXPECT_FLOAT_EQ(x(), c.drag.x / 100);
        EXPECT_FLOAT_EQ(y(), c.drag.y / 100);
        // The finger stays still: the turn goes on at the same speed every frame.
        for (int frame = 0; frame < 3; ++frame) {
            float yaw = rig()._localX, pitch = rig()._localY;
            game->frames(1);
            EXPECT_NEAR(rig()._localX - yaw, c.yawPerFrame, 1e-4);
            EXPECT_NEAR(rig()._localY - pitch, c.pitchPerFrame, 1e-4);
        }
        pointer(PointerPhase::Up, Vec2(300, 300) + c.drag);
        game->frames(1);
        EXPECT_EQ(x(), 0) << "lifting the finger ends the touch turn";
        float yaw = rig()._localX;
        game->frames(1);
        EXPECT_NEAR(rig()._localX - yaw, 0.5f, 1e-4) << "only the idle turn remains";
    }
}

TEST_F(TouchCamera, TheIdleTurnStopsAtTheLimit) {
    boot(R"("_defaultRotationSpeed": 3, "_minXAngle": -30, "_maxXAngle": 10, "_localX": -20)");
    std::vector<float> yaws;
    for (int frame = 0; frame < 16; ++frame) {
        yaws.push_back(rig()._localX);
        game->frames(1);
    }
    // The boot frames have turned it already; from there 3 degrees a frame up to 10.
    float first = yaws.front();
    ASSERT_LT(first, 10);
    for (size_t i = 1; i < yaws.size(); ++i) EXPECT_FLOAT_EQ(yaws[i], std::min(10.0f, first + 3 * float(i)));
    EXPECT_FLOAT_EQ(yaws.back(), 10) << "it stays at the limit";
}

TEST_F(TouchCamera, AnglesWrapByOneTurnAtMostBeforeTheLimits) {
    struct Case { float in, min, max, out; };
    const Case cases[] = {
        {370, -1000, 1000, 10},  {-370, -1000, 1000, -10},
        {750, -1000, 1000, 390},  // one turn per frame only
        {-750, -1000, 1000, -390},
        {360, -1000, 1000, 360},  // exactly one turn is kept
        {370, 20, 90, 20},        // wrapped to 10, then limited
        {200, -360, 90, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(CameraTouchRotation::limitAngle(c.in, c.min, c.max), c.out);
    }
}

TEST_F(TouchCamera, EverySurfaceFeedsTheSameOffsets) {
    boot(R"("_minXAngle": -1000, "_maxXAngle": 1000)");
    dragAndHold({300, 300}, {100, 0}, 1);
    EXPECT_FLOAT_EQ(x(), 1);
    // A second finger on the other surface begins a drag: the shared offsets start again,
    // and both fingers move them.
    dragAndHold({900, 300}, {0, 50}, 2);
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(y(), 0.5f);
    pointer(PointerPhase::Move, {500, 300}, 1);
    game->frames(1);
    EXPECT_FLOAT_EQ(x(), 1) << "the first finger, 100 px further, moves the offset the second one began";
}

TEST_F(TouchCamera, ThePivotIsTheFirstChildAndTurnsTowardsTheTarget) {
    boot(R"("_localX": 90, "_localY": 20, "_rotationalSmoothing": 1000)");
    auto& pivot = game->scene().find("Rig/Pivot")->transform();
    EXPECT_EQ(rig()._cameraPivot, &pivot);
    // Smoothing times the frame time above 1: the pivot is at the target at once.
    platform::Quat target = platform::quatFromEuler(platform::Vec3(20, 90, 0));
    EXPECT_NEAR(std::abs(glm::dot(pivot.rotation(), target)), 1.0f, 1e-5);
    EXPECT_EQ(game->scene().find("Rig/Second")->transform().rotation(), platform::identityRotation());

    // Smoothing 30 at 60 frames a second: half way each frame.
    boot(R"("_localX": 90, "_rotationalSmoothing": 30)");
    auto& next = game->scene().find("Rig/Pivot")->transform();
    float turned = glm::degrees(glm::angle(next.rotation()));
    EXPECT_NEAR(turned, 45, 0.5);
}

}  // namespace
