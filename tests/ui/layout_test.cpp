/*
 * Boots small JSON scenes and checks the pixel rectangles that screenRect works out for their
 * widgets, along with the canvas factor that scales offsets and sizes. The tests load their own
 * scene through boot, find objects by path and pass the screen size as an argument, so one scene
 * can be measured at several sizes without a restart. The expected numbers count y upwards from
 * the bottom left corner.
 */
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen_rect.h"
#include "ui_scene.h"

namespace {

using platform::Vec2;
using platform::ui::ScreenRect;

class Layout : public ui_test::UiScene {};

TEST_F(Layout, RectanglesFollowAnchorsPivotAndStretchAtTwoScreenSizes) {
    // Between spread anchors sizeDelta is added to the span: Stretch is 1280 - 40 = 1240 wide and
    // runs from 20 to 1260. Corner hangs on that rectangle, not on the canvas, so its right edge
    // is 1260 - 5 = 1255. Gauge's scale of 0.5 works about its left pivot, so its 200 units cover
    // only 100 to 200. Group has no component of its own, yet Inner still lands in the middle of
    // the canvas.
    boot(R"([{"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}], "children": [
        {"name": "Centre", "components": [{"type": "Image", "sizeDelta": [200, 100]}]},
        {"name": "BottomLeft", "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [0, 0],
            "pivot": [0, 0], "anchoredPosition": [20, 30], "sizeDelta": [100, 50]}]},
        {"name": "TopRight", "components": [{"type": "Image", "anchorMin": [1, 1], "anchorMax": [1, 1],
            "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 40]}]},
        {"name": "Stretch", "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -20]}],
         "children": [{"name": "Corner", "components": [{"type": "Image", "anchorMin": [1, 0], "anchorMax": [1, 0],
            "pivot": [1, 0], "anchoredPosition": [-5, 5], "sizeDelta": [50, 50]}]}]},
        {"name": "Bar", "components": [{"type": "Image", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
            "anchoredPosition": [0, 10], "sizeDelta": [0, 60]}]},
        {"name": "Gauge", "scale": [0.5, 1, 1], "components": [{"type": "RawImage", "anchorMin": [0, 1], "anchorMax": [0, 1],
            "pivot": [0, 0.5], "anchoredPosition": [100, -50], "sizeDelta": [200, 20]}]},
        {"name": "Group", "children": [{"name": "Inner", "components": [{"type": "Text", "sizeDelta": [10, 10]}]}]}
    ]}])");

    struct Case { const char* path; ScreenRect at1280; ScreenRect at2560; };
    // The second screen is twice the reference resolution both ways, so its rectangles are the
    // first ones doubled. TopRight starts from its anchor at 1280, 720, moves by -10, -10 and puts
    // its top right pivot there; 100 by 40 units back from 1270, 710 gives 1170, 670.
    const Case cases[] = {
        {"Canvas/Centre", {{540, 310}, {740, 410}}, {{1080, 620}, {1480, 820}}},
        {"Canvas/BottomLeft", {{20, 30}, {120, 80}}, {{40, 60}, {240, 160}}},
        {"Canvas/TopRight", {{1170, 670}, {1270, 710}}, {{2340, 1340}, {2540, 1420}}},
        {"Canvas/Stretch", {{20, 10}, {1260, 710}}, {{40, 20}, {2520, 1420}}},
        {"Canvas/Stretch/Corner", {{1205, 15}, {1255, 65}}, {{2410, 30}, {2510, 130}}},
        {"Canvas/Bar", {{0, 10}, {1280, 70}}, {{0, 20}, {2560, 140}}},
        {"Canvas/Gauge", {{100, 660}, {200, 680}}, {{200, 1320}, {400, 1360}}},
        {"Canvas/Group/Inner", {{635, 355}, {645, 365}}, {{1270, 710}, {1290, 730}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto small = platform::ui::screenRect(object(c.path), {1280, 720});
        auto large = platform::ui::screenRect(object(c.path), {2560, 1440});
        // Either result may hold no rectangle, so both are checked before they are dereferenced.
        ASSERT_TRUE(small && large);
        EXPECT_EQ(*small, c.at1280);
        EXPECT_EQ(*large, c.at2560);
    }
    EXPECT_EQ(platform::ui::screenRect(object("Canvas"), {2560, 1440}), (ScreenRect{{0, 0}, {2560, 1440}}));
}

TEST_F(Layout, CanvasScaleMatchesWidthHeightOrABlend) {
    boot(R"([
        {"name": "Width", "components": [{"type": "Canvas", "matchWidthOrHeight": 0}]},
        {"name": "Height", "components": [{"type": "Canvas", "matchWidthOrHeight": 1}]},
        {"name": "Blend", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}]},
        {"name": "Fixed", "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "scaleFactor": 1.5}]}
    ])");
    struct Case { const char* canvas; float expected; };
    // At 2560 by 720 the width asks for 2 and the height for 1, which fits a default reference of
    // 1280 by 720. Blend is their geometric mean, the square root of 2 * 1, about 1.414, and not
    // the average of 1.5.
    const Case cases[] = {{"Width", 2.0f}, {"Height", 1.0f}, {"Blend", std::sqrt(2.0f)}, {"Fixed", 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvas);
        EXPECT_NEAR(widget<platform::ui::Canvas>(c.canvas).scaleFactor({2560, 720}), c.expected, 1e-5);
    }
}

TEST_F(Layout, WidgetOutsideAnyCanvasHasNoRectangle) {
    boot(R"([{"name": "Loose", "components": [{"type": "Image"}]}])");
    EXPECT_FALSE(platform::ui::screenRect(object("Loose"), {1280, 720}).has_value());
    EXPECT_EQ(platform::ui::hiddenReason(object("Loose")), "not under a canvas");
}

TEST_F(Layout, SecondWidgetOnAnObjectSharesTheFirstOnesLayout) {
    boot(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Repair", "components": [{"type": "Image", "sizeDelta": [300, 80]},
                                          {"type": "Button", "sizeDelta": [10, 10]}]}]}])");
    // The Image is listed first, so its 300 by 80 holds for the Button too, and the Button's own
    // 10 by 10 costs one log line.
    EXPECT_EQ(widget<platform::ui::Button>("Canvas/Repair").layout().sizeDelta, Vec2(300, 80));
    EXPECT_EQ(logCount("'Repair': the layout given on its Button is ignored"), 1);
}

}  // namespace
