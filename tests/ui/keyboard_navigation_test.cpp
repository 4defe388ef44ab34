// Menus without a pointer: Tab and the arrows move the selection over the widgets a
// player could click, Return presses it, and key shortcuts press the shown back buttons.
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "ui_scene.h"

namespace {

using Calls = std::vector<std::string>;
namespace ui = platform::ui;

// A button at (x, y) from the screen's middle, 100 x 60, noting its name when clicked.
std::string button(const char* name, int x, int y, const char* extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Image", "sizeDelta": [100, 60], "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(]}, {"type": "Button", "onClick": [{"target": "Profile", "component": "Recorder", "operation": "OnText", "arg": ")" +
           name + R"("}]})" + extra + "]}";
}

// C notes its click and opens "Dialog" over itself.
const std::string kOpensTheDialog =
    R"({"name": "C", "components": [{"type": "Image", "sizeDelta": [100, 60], "anchoredPosition": [300, 200]},)"
    R"( {"type": "Button", "onClick": [{"target": "Profile", "component": "Recorder", "operation": "OnText", "arg": "C"},)"
    R"( {"target": "Menu/Dialog", "setActive": true}]}]})";

// Close notes its click and closes "Dialog"; Escape presses it.
const std::string kClosesTheDialog =
    R"({"name": "Close", "components": [{"type": "Image", "sizeDelta": [100, 60]},)"
    R"( {"type": "Button", "onClick": [{"target": "Profile", "component": "Recorder", "operation": "OnText", "arg": "Close"},)"
    R"( {"target": "Menu/Dialog", "setActive": false}]}, {"type": "KeyShortcut", "key": "Escape"}]})";

class KeyboardNavigation : public ui_test::UiScene {
protected:
    void SetUp() override {
        // Two rows: A B C along the top (B a little lower, still the same row), D E below.
        // "Locked" and "Hidden" cannot be clicked; "Dialog" starts closed and, when open,
        // covers the top row's right part with its own close button. The HUD canvas does
        // not navigate. Back buttons answer Escape.
        boot("[" R"({"name": "Profile", "components": [{"type": "Recorder"}]},)"
             R"({"name": "Menu", "components": [{"type": "Canvas", "keyboardNavigation": true}], "children": [)" +
             kOpensTheDialog + "," + button("A", -300, 200) + "," + button("B", 0, 190) + "," +
             button("E", 250, 0) + "," + button("D", -250, 0) + "," +
             button("Back", -560, 320, R"(, {"type": "KeyShortcut", "key": "Escape"})") + "," +
             R"({"name": "Locked", "components": [{"type": "Image", "sizeDelta": [100, 60], "anchoredPosition": [0, -200]}, {"type": "Button", "interactable": false}]},)"
             R"({"name": "Hidden", "active": false, "components": [{"type": "Image", "sizeDelta": [100, 60], "anchoredPosition": [0, -300]}, {"type": "Button"}]},)"
             R"({"name": "Dialog", "active": false, "components": [{"type": "Image", "sizeDelta": [500, 300], "anchoredPosition": [300, 200]}], "children": [)" +
             kClosesTheDialog + "]}"
             "]},"
             R"({"name": "HUD", "components": [{"type": "Canvas", "sortOrder": -1}], "children": [)" + button("Pause", 0, -320) + "]}"
             "]");
    }
    std::string selectedName() {
        auto* o = ui().selected();
        return o ? o->name() : "nothing";
    }
    std::vector<std::string> walk(const std::vector<std::string>& keys) {
        std::vector<std::string> seen;
        for (const auto& k : keys) {
            if (k == "+Shift") game->engine().input().keyDown("Shift");
            else if (k == "-Shift") game->engine().input().keyUp("Shift");
            else {
                game->run("key " + k);
                seen.push_back(selectedName());
            }
        }
        return seen;
    }
};

TEST_F(KeyboardNavigation, TabWalksTheClickableWidgetsInReadingOrder) {
    EXPECT_EQ(walk({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab"}), (Calls{"Back", "A", "B", "C", "D", "E", "Back"}))
        << "rows from the top, left to right, wrapping; locked, hidden and non-navigating widgets are skipped";
    EXPECT_EQ(walk({"+Shift", "Tab", "Tab", "-Shift"}), (Calls{"E", "D"}));
}

TEST_F(KeyboardNavigation, ArrowsGoToTheNearestWidgetThatWay) {
    struct Case { const char* from; const char* key; const char* to; };
    const Case cases[] = {
        {"A", "Right", "B"}, {"B", "Right", "C"}, {"C", "Down", "E"}, {"B", "Down", "D"},
        {"D", "Right", "E"}, {"E", "Up", "C"}, {"D", "Up", "A"},
        {"C", "Right", "C"},  // nothing further right: the selection stays
        {"D", "Down", "D"},   // the locked button below is no target
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.key);
        ui().setSelected(&object(std::string("Menu/") + c.from));
        EXPECT_EQ(walk({c.key}), (Calls{c.to}));
    }
}

TEST_F(KeyboardNavigation, WithNothingUsableSelectedTheKeysStartWhereThePlayerIs) {
    EXPECT_EQ(walk({"Down"}), (Calls{"Back"})) << "at first, the first widget";
    walk({"Tab", "Tab", "Tab"});
    ASSERT_EQ(selectedName(), "C");
    game->run("key Return");  // C opens the dialog over itself
    EXPECT_EQ(walk({"Tab"}), (Calls{"Close"})) << "into the dialog that has just opened";
    game->run("key Escape");  // the dialog's close button
    EXPECT_EQ(walk({"Down"}), (Calls{"C"})) << "back to the button that opened the dialog";
    game->run("key Return");
    walk({"Tab"});
    game->run("key Return");  // Close, pressed with the keys
    EXPECT_EQ(walk({"Tab"}), (Calls{"C"})) << "again back to the opener";
    ui().setSelected(nullptr);
    EXPECT_EQ(walk({"Tab"}), (Calls{"C"})) << "after a click on nothing, the latest pressed button";
    EXPECT_EQ(calls("Profile"), (Calls{"OnText C", "OnText Close", "OnText C", "OnText Close"}));
}

TEST_F(KeyboardNavigation, ReturnAndSpacePressTheSelectedWidget) {
    walk({"Tab", "Tab"});
    game->run("key Return");
    walk({"Tab"});
    game->run("key Space");
    EXPECT_EQ(calls("Profile"), (Calls{"OnText A", "OnText B"}));
}

TEST_F(KeyboardNavigation, OnlyASelectionMadeWithKeysIsOutlined) {
    EXPECT_FALSE(ui().keyboardHighlight());
    walk({"Tab", "Tab"});
    auto outline = ui().keyboardHighlight();
    ASSERT_TRUE(outline);
    EXPECT_EQ(*outline, *ui().screenRectOf(object("Menu/A")));
    game->run("press Menu/D");
    EXPECT_FALSE(ui().keyboardHighlight()) << "a click selects without the outline";
    walk({"Right"});
    EXPECT_TRUE(ui().keyboardHighlight());
}

TEST_F(KeyboardNavigation, ADialogHidesWhatItCoversAndTakesTheBackKey) {
    object("Menu/Dialog").setActive(true);
    EXPECT_EQ(walk({"Tab", "Tab", "Tab", "Tab", "Tab"}), (Calls{"Back", "A", "B", "Close", "D"}))
        << "C lies under the dialog; the dialog's close button sits in the top row";
    game->run("key Escape");
    EXPECT_EQ(calls("Profile"), (Calls{"OnText Close"})) << "the close button on top answers Escape, the back button under it does not";
    object("Menu/Dialog").setActive(false);
    game->run("key Escape");
    EXPECT_EQ(calls("Profile"), (Calls{"OnText Close", "OnText Back"}));
}

TEST_F(KeyboardNavigation, ACanvasWithoutNavigationKeepsItsArrows) {
    widget<ui::Canvas>("Menu").setKeyboardNavigation(false);
    walk({"Tab", "Down", "Return"});
    EXPECT_EQ(selectedName(), "nothing");
    EXPECT_EQ(game->engine().input().keysDown().count("Return"), 1u) << "the key stays the game's";
    EXPECT_TRUE(calls("Profile").empty());
}

// Sliders answer the arrows along them, a tenth of the range at a time; the arrows across
// them move on.
class SliderKeys : public ui_test::UiScene {
protected:
    void SetUp() override {
        boot(R"([
          {"name": "Menu", "components": [{"type": "Canvas", "keyboardNavigation": true}], "children": [
            {"name": "Music", "components": [{"type": "Image", "sizeDelta": [300, 40], "anchoredPosition": [0, 100]},
                {"type": "Slider", "value": 0.5}]},
            {"name": "Level", "components": [{"type": "Image", "sizeDelta": [40, 200], "anchoredPosition": [0, -100]},
                {"type": "Slider", "direction": "TopToBottom", "wholeNumbers": true, "maxValue": 4, "value": 2}]}
          ]}
        ])");
    }
};

TEST_F(SliderKeys, ArrowsAlongASliderChangeItsValue) {
    struct Case { const char* slider; const char* key; float value; const char* selected; };
    const Case cases[] = {
        {"Menu/Music", "Right", 0.6f, "Music"},
        {"Menu/Music", "Left", 0.4f, "Music"},
        {"Menu/Music", "Down", 0.5f, "Level"},       // across: the selection moves
        {"Menu/Level", "Down", 3, "Level"},          // top to bottom: Down increases
        {"Menu/Level", "Up", 1, "Level"},            // whole numbers: at least 1
        {"Menu/Level", "Left", 2, "Level"},          // across, nothing that way: stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.slider) + " " + c.key);
        auto& slider = widget<platform::ui::Slider>(c.slider);
        slider.setValueWithoutNotify(slider.maxValue() / 2);
        ui().setSelected(&object(c.slider));
        game->run(std::string("key ") + c.key);
        EXPECT_NEAR(slider.value(), c.value, 1e-5);
        EXPECT_EQ(ui().selected()->name(), c.selected);
    }
    auto& music = widget<platform::ui::Slider>("Menu/Music");
    music.setValueWithoutNotify(0.95f);
    ui().setSelected(&object("Menu/Music"));
    game->run("key Right");
    EXPECT_FLOAT_EQ(music.value(), 1) << "held at the end of the range";
}

}  // namespace
