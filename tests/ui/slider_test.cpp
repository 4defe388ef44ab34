/*
 * Drives sliders from code, from text values, from pointer events and from scene data, and checks
 * the value each ends up with. Whatever the route, the value is brought into the slider's range
 * before it is stored or reported. Change events land in a Recorder on the same object as the
 * slider, and the fill image's right anchor tracks the value as a fraction of the range.
 */
#include <cmath>

#include "platform/ui/rect_layout.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_actions.h"
#include "platform/ui/widget.h"
#include "ui_scene.h"

namespace {

using Calls = std::vector<std::string>;
using platform::ui::Slider;

class Sliders : public ui_test::UiScene {
protected:
    // Music covers x from 100 to 900, as its anchor and pivot are both the bottom left corner; the
    // drag test depends on these numbers. Laps has no bindings and takes whole numbers only.
    void SetUp() override {
        // The music slider runs in mixer decibels, as the settings dialogs use it.
        boot(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Music", "components": [{"type": "Recorder"}, {"type": "Slider", "minValue": -80, "maxValue": 0, "value": -20,
                "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [800, 40],
                "fillRect": "Canvas/Music/Fill",
                "onValueChanged": [{"target": "Canvas/Music", "component": "Recorder", "operation": "OnFloat", "dynamic": true}]}],
             "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
            {"name": "Laps", "components": [{"type": "Slider", "minValue": 1, "maxValue": 10, "wholeNumbers": true, "value": 3}]}
        ]}])");
    }
    Slider& music() { return widget<Slider>("Canvas/Music"); }
};

TEST_F(Sliders, ValuesAreClampedAndRoundedWhenWhole) {
    struct Case { const char* slider; float set; float expected; };
    // Halves go to the even neighbour: 6.5 becomes 6, while 7.5 becomes 8.
    const Case cases[] = {
        {"Canvas/Music", -100, -80}, {"Canvas/Music", 25, 0}, {"Canvas/Music", -12.5f, -12.5f},
        {"Canvas/Laps", 0, 1}, {"Canvas/Laps", 42, 10}, {"Canvas/Laps", 4.4f, 4},
        {"Canvas/Laps", 4.6f, 5}, {"Canvas/Laps", 6.5f, 6}, {"Canvas/Laps", 7.5f, 8},
    };
    for (const auto& c : cases) {
        auto& slider = widget<Slider>(c.slider);
        slider.setValue(c.set);
        EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.slider << " set to " << c.set;
    }
}

TEST_F(Sliders, ChangeEventsPassTheNewValueOnlyWhenItChanges) {
    // A false result means no error came back. The slider starts at -20, so the first -35 is a
    // change and the second is not; -200 is clamped first and reported as -80.
    ASSERT_FALSE(platform::ui::setWidgetValue(object("Canvas/Music"), "-35"));
    ASSERT_FALSE(platform::ui::setWidgetValue(object("Canvas/Music"), "-35"));
    ASSERT_FALSE(platform::ui::setWidgetValue(object("Canvas/Music"), "-200"));
    EXPECT_EQ(calls("Canvas/Music"), (Calls{"OnFloat -35.000000", "OnFloat -80.000000"}));
    music().setValueWithoutNotify(-10);
    EXPECT_EQ(calls("Canvas/Music").size(), 2u);
}

TEST_F(Sliders, DraggingAlongTheSliderSetsTheValueAndTheFillFollows) {
    auto& input = game->engine().input();
    input.pointer(platform::PointerPhase::Down, {300, 120});  // a quarter along 800 units from x = 100
    // Pointer events are queued as input, and a frame has to run before the value is checked. Here
    // (300 - 100) / 800 = 0.25, and a quarter of the way from -80 to 0 is -60.
    game->frames(1);
    EXPECT_FLOAT_EQ(music().value(), -60);
    input.pointer(platform::PointerPhase::Move, {1000, 120});  // past the end
    game->frames(1);
    EXPECT_FLOAT_EQ(music().value(), 0);
    input.pointer(platform::PointerPhase::Up, {1000, 120});
    game->frames(1);
    EXPECT_FLOAT_EQ(platform::ui::layoutOf(object("Canvas/Music/Fill"))->anchorMax.x, 1.0f);
    // No frame runs before the next check, so the fill must be right straight after setValue: (-40
    // + 80) / 80 = 0.5.
    music().setValue(-40);
    EXPECT_FLOAT_EQ(platform::ui::layoutOf(object("Canvas/Music/Fill"))->anchorMax.x, 0.5f);
}

TEST_F(Sliders, ValueFromDataIsClampedAtLoad) {
    // This replaces the game that SetUp booted, so references into the first scene must not be
    // used after it.
    boot(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Sound", "components": [{"type": "Slider", "minValue": -80, "maxValue": 0, "value": 12}]}]}])");
    EXPECT_FLOAT_EQ(widget<Slider>("Canvas/Sound").value(), 0);
}

}  // namespace
