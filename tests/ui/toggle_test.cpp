/*
 * Checks how toggles behave alone and under a ToggleGroup, through presses, calls from code and
 * scene data. A change in one toggle can switch another off through the group, and each toggle
 * reports its own change to the Recorder on its object. The group also settles the starting states
 * when a scene loads, so tests pick the initial flags with that in mind. Booting again inside a
 * test gives fresh toggles and empty call lists.
 */
#include "platform/ui/image.h"
#include "platform/ui/toggle.h"
#include "platform/ui/toggle_group.h"
#include "ui_scene.h"

namespace {

using Calls = std::vector<std::string>;
using platform::ui::Toggle;

// Three toggles in a group, each reporting its new value to its own recorder; the
// third also calls with a fixed argument.
std::string groupScene(bool allowSwitchOff, bool firstOn, bool secondOn) {
    // Pastes the pieces into one JSON object. The extra text follows directly after the first
    // binding, so it must be empty or begin with a comma. The leading std::string makes each plus
    // a string join, since two literals cannot be added.
    auto toggle = [](const char* name, bool on, const char* extra) {
        return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "Recorder"}, {"type": "Toggle", "group": "Quality", "isOn": )" +
               (on ? "true" : "false") + R"(, "graphic": ")" + name + R"(/Check", "onValueChanged": [
                   {"target": ")" + name + R"(", "component": "Recorder", "operation": "OnBool", "dynamic": true})" + extra +
               R"(]}], "children": [{"name": "Check", "components": [{"type": "Image"}]}]})";
    };
    // The order High, Low, Blur matters: when the group has to choose a toggle at the start, it
    // takes the first.
    return std::string(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Quality", "components": [{"type": "ToggleGroup", "allowSwitchOff": )") +
           (allowSwitchOff ? "true" : "false") + "}]}," + toggle("High", firstOn, "") + "," + toggle("Low", secondOn, "") + "," +
           toggle("Blur", false, R"(, {"target": "Blur", "component": "Recorder", "operation": "OnInt", "arg": 9})") + "]}]";
}

class Toggles : public ui_test::UiScene {
protected:
    Toggle& toggle(const char* name) { return widget<Toggle>(std::string("Canvas/") + name); }
    // Listed as High, Low, Blur, the order in which the expected vectors must be read.
    std::vector<bool> states() { return {toggle("High").isOn(), toggle("Low").isOn(), toggle("Blur").isOn()}; }
};

TEST_F(Toggles, GroupKeepsOneOnAndReportsBothChanges) {
    boot(groupScene(false, true, false));
    game->press("Canvas/Low");
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(calls("Canvas/Low"), (Calls{"OnBool true"}));
    EXPECT_EQ(calls("Canvas/High"), (Calls{"OnBool false"})) << "the toggle turned off by the group reports it";
    EXPECT_FLOAT_EQ(widget<platform::ui::Image>("Canvas/High/Check").displayColor().a, 0.0f) << "its checkmark fades out";
    EXPECT_FLOAT_EQ(widget<platform::ui::Image>("Canvas/Low/Check").displayColor().a, 1.0f);

    // Low is on at this point, so switching High on has to turn Low off without any press.
    toggle("High").setIsOn(true);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false})) << "setting from code goes through the group too";
}

TEST_F(Toggles, OnToggleCannotBeClickedOffUnlessTheGroupAllowsIt) {
    boot(groupScene(false, true, false));
    game->press("Canvas/High");
    EXPECT_TRUE(toggle("High").isOn());
    EXPECT_TRUE(calls("Canvas/High").empty()) << "no change, no event";

    // The same press on the same starting state now goes through, as the group allows all of its
    // toggles to be off.
    boot(groupScene(true, true, false));
    game->press("Canvas/High");
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(calls("Canvas/High"), (Calls{"OnBool false"}));
}

TEST_F(Toggles, GroupStartRepairsTheScenesSetting) {
    boot(groupScene(false, false, false));
    // Nothing was pressed, so these states come from loading alone. The group does not allow all
    // off, and High is its first toggle.
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false})) << "none on: the first goes on";
    boot(groupScene(false, true, true));
    EXPECT_EQ(states(), (std::vector<bool>{true, false, false})) << "several on: only the first stays";
}

TEST_F(Toggles, ToggleOutlivesItsGroup) {
    boot(groupScene(false, true, false));
    // Low is made inactive before the group is destroyed, so it must lose its group while it is
    // out of play. The frame lets the destruction finish before Low comes back; a pointer left
    // behind would refer to a destroyed group.
    object("Canvas/Low").setActive(false);
    game->scene().destroy(object("Canvas/Quality"));
    game->frames(1);
    object("Canvas/Low").setActive(true);
    EXPECT_EQ(toggle("Low").group(), nullptr) << "a toggle that was inactive when its group went is let go too";
    game->press("Canvas/Low");
    // High was on from the start, and with the group gone pressing Low no longer turns it off.
    EXPECT_EQ(states(), (std::vector<bool>{true, true, false})) << "without a group, toggles are independent";
}

TEST_F(Toggles, FixedArgumentBindingIgnoresTheNewValue) {
    boot(groupScene(true, false, false));
    game->press("Canvas/Blur");
    // Both bindings run on the one change, in the order the data lists them: the dynamic one gets
    // true, the other its own 9.
    EXPECT_EQ(calls("Canvas/Blur"), (Calls{"OnBool true", "OnInt 9"}));
}

}  // namespace

namespace {

// Kept apart from Toggles because its scene does not follow the three-toggle layout that the
// helpers there expect.
class ToggleData : public ui_test::UiScene {};

TEST_F(ToggleData, GroupNamingAnObjectWithoutAGroupIsLoggedAndTheToggleStandsAlone) {
    boot(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel"},
        {"name": "Blur", "components": [{"type": "Toggle", "group": "Canvas/Panel", "isOn": true}]}]}])");
    EXPECT_EQ(logCount("Toggle 'Blur': group 'Panel' has no ToggleGroup; ignored"), 1);
    auto& blur = widget<platform::ui::Toggle>("Canvas/Blur");
    EXPECT_EQ(blur.group(), nullptr);
    // A group that forbids switching off would have kept the toggle on, so going off shows that it
    // stands alone.
    game->press("Canvas/Blur");
    EXPECT_FALSE(blur.isOn());
}

}  // namespace
