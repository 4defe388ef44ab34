/*
 * Exercises the functions that press widgets, set their values and read their text, as scripts and
 * tests do in place of a real pointer. The actions return an optional error: empty when the action
 * was carried out, otherwise the reason it was refused. Successful actions go on to the widget's
 * bindings, and these report to the single Recorder on Profile, so its list shows the order of
 * events across widgets.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_actions.h"
#include "ui_scene.h"

namespace {

using Calls = std::vector<std::string>;
namespace ui = platform::ui;

class WidgetActions : public ui_test::UiScene {
protected:
    // Each refusal has its own object: Inside is inactive through its parent, Pause sits under a
    // disabled canvas, Loose has no canvas, Locked is not interactable and Off Button is itself
    // disabled. The input field reports changes as text but the end of an edit as a fixed 1, which
    // keeps the two apart in the list.
    void SetUp() override {
        boot(R"([
          {"name": "Profile", "components": [{"type": "Recorder"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Save", "components": [{"type": "Button", "onClick": [
                {"target": "Profile", "component": "Recorder", "operation": "OnPlain"}]}]},
            {"name": "Other", "components": [{"type": "Button"}]},
            {"name": "Locked", "components": [{"type": "Button", "interactable": false}]},
            {"name": "Off Button", "components": [{"type": "Button", "enabled": false}]},
            {"name": "Window", "active": false, "children": [{"name": "Inside", "components": [{"type": "Button"}]}]},
            {"name": "Title", "components": [{"type": "Text", "text": "GARAGE"}]},
            {"name": "Name", "components": [{"type": "InputField", "characterLimit": 5, "textComponent": "Canvas/Name/Shown",
                "placeholder": "Canvas/Name/Hint",
                "onValueChanged": [{"target": "Profile", "component": "Recorder", "operation": "OnText", "dynamic": true}],
                "onEndEdit": [{"target": "Profile", "component": "Recorder", "operation": "OnInt", "arg": 1}]}],
             "children": [{"name": "Shown", "components": [{"type": "Text"}]},
                          {"name": "Hint", "components": [{"type": "Text", "text": "Your name"}]}]}
          ]},
          {"name": "HUD", "components": [{"type": "Canvas", "enabled": false}], "children": [
            {"name": "Pause", "components": [{"type": "Button"}]},
            {"name": "Volume", "components": [{"type": "Slider"}]}]},
          {"name": "Loose", "components": [{"type": "Button"}]}
        ])");
    }
};

TEST_F(WidgetActions, UnusableWidgetsAreRefusedWithTheReason) {
    struct Case { const char* path; const char* error; };
    const Case cases[] = {
        {"Canvas/Window/Inside", "is hidden (inactive)"},
        {"HUD/Pause", "is hidden (canvas 'HUD' is disabled)"},
        {"Loose", "is hidden (not under a canvas)"},
        {"Canvas/Locked", "is not interactable"},
        {"Canvas/Off Button", "is not interactable (its Button is disabled)"},
        {"Canvas/Title", "is not a button, toggle, slider or input field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto& o = object(c.path);
        // Press, down and up must give the same wording, so the reason does not depend on which of
        // them was tried.
        EXPECT_EQ(ui::pressWidget(o), c.error);
        EXPECT_EQ(ui::pointerDownOn(o), c.error);
        EXPECT_EQ(ui::pointerUpOn(o), c.error);
    }
    EXPECT_EQ(ui::setWidgetValue(object("Canvas/Save"), "3"), "is not a slider, input field or toggle");
    // The canvas has to be on here, or the slider would be refused as hidden and its text never
    // judged as a number. Once it is off again, even the valid "0.5" is refused.
    widget<ui::Canvas>("HUD").setEnabled(true);
    EXPECT_EQ(ui::setWidgetValue(object("HUD/Volume"), "loud"), "slider value 'loud' is not a number");
    widget<ui::Canvas>("HUD").setEnabled(false);
    EXPECT_EQ(ui::setWidgetValue(object("HUD/Volume"), "0.5"), "is hidden (canvas 'HUD' is disabled)");
}

TEST_F(WidgetActions, UpIsAClickOnlyOnTheWidgetThatWasPressed) {
    int releases = 0;
    // The handler holds a reference to the local counter, so it must not run after this test's
    // body ends.
    widget<ui::Button>("Canvas/Save").released.add([&] { ++releases; });
    EXPECT_FALSE(ui::pointerDownOn(object("Canvas/Save")));
    // The pointer goes up over Other, yet Save is told of the release, as it was the one pressed.
    // No click follows on either button, so the Recorder stays empty until down and up both fall
    // on Save.
    EXPECT_FALSE(ui::pointerUpOn(object("Canvas/Other")));
    EXPECT_EQ(releases, 1);
    EXPECT_TRUE(calls("Profile").empty());
    EXPECT_FALSE(ui::pointerDownOn(object("Canvas/Save")));
    EXPECT_FALSE(ui::pointerUpOn(object("Canvas/Save")));
    EXPECT_EQ(calls("Profile"), (Calls{"OnPlain"}));
}

TEST_F(WidgetActions, PressSelectsTheObject) {
    EXPECT_FALSE(ui::pressWidget(object("Canvas/Other")));
    EXPECT_EQ(ui().selected(), &object("Canvas/Other"));
    // Title is plain text and cannot be pressed, but selection set from code has no such limit.
    ui().setSelected(&object("Canvas/Title"));
    EXPECT_EQ(ui().selected(), &object("Canvas/Title")) << "components may select any object";
}

TEST_F(WidgetActions, InputFieldTextIsLimitedShownAndReported) {
    auto& name = object("Canvas/Name");
    // "Alexander" has 9 characters and the limit is 5, so "Alexa" is stored, shown and reported.
    // Setting a value this way counts as a whole edit, which is why the end event follows the
    // change at once.
    EXPECT_FALSE(ui::setWidgetValue(name, "Alexander"));
    EXPECT_EQ(ui::widgetText(name), "Alexa");
    EXPECT_EQ(ui::widgetText(object("Canvas/Name/Shown")), "Alexa");
    EXPECT_FALSE(widget<ui::Text>("Canvas/Name/Hint").enabled()) << "the placeholder hides once there is text";
    EXPECT_EQ(calls("Profile"), (Calls{"OnText Alexa", "OnInt 1"}));
}

TEST_F(WidgetActions, InputFieldEditEndsWhenItLosesTheSelection) {
    auto& field = widget<ui::InputField>("Canvas/Name");
    EXPECT_FALSE(ui::pressWidget(object("Canvas/Name")));
    ASSERT_TRUE(field.isEditing());
    field.typeText("Bo");
    // "Bo" leaves room for 3 more characters, so "bby" is kept and both exclamation marks are
    // dropped. Each typeText call reports once with the full text so far, not with the part added.
    field.typeText("bby!!");
    EXPECT_EQ(field.text(), "Bobby");
    // Pressing another widget takes the selection away, and only then does the end event come, as
    // the last entry.
    EXPECT_FALSE(ui::pressWidget(object("Canvas/Other")));
    EXPECT_FALSE(field.isEditing());
    EXPECT_EQ(calls("Profile"), (Calls{"OnText Bo", "OnText Bobby", "OnInt 1"}));
}

TEST_F(WidgetActions, TextsAndVisibility) {
    EXPECT_EQ(ui::widgetText(object("Canvas/Title")), "GARAGE");
    // A button without text gives no value at all, which differs from an empty string.
    EXPECT_FALSE(ui::widgetText(object("Canvas/Save")).has_value());
    EXPECT_TRUE(ui::isShown(object("Canvas/Title")));
    EXPECT_FALSE(ui::isShown(object("Canvas/Window/Inside")));
    EXPECT_FALSE(ui::isShown(object("HUD/Pause")));
    // Pause itself is untouched; switching its canvas on is enough to show it.
    widget<ui::Canvas>("HUD").setEnabled(true);
    EXPECT_TRUE(ui::isShown(object("HUD/Pause")));
}

TEST_F(WidgetActions, ScriptPressReachesTheBindings) {
    // Two script lines in one run, parted by the line break. The second checks the title inside
    // the script, and the quotes mark off the object paths.
    game->run("press \"Canvas/Save\"\nexpect-text \"Canvas/Title\" GARAGE");
    EXPECT_EQ(calls("Profile"), (Calls{"OnPlain"}));
}

}  // namespace
