/*
 * Checks how a button's onClick data turns into calls. A scene written as JSON is booted, a button
 * is pressed by its path, and the calls noted by the Recorder components, the active flags or the
 * logged error lines are compared with what the data asked for. The cases cover order and argument
 * types, bindings that cannot be resolved, showing and hiding objects, and which object a repeated
 * name means. A second fixture boots malformed data of its own.
 */
#include "ui_scene.h"

namespace {

using Calls = std::vector<std::string>;

// Each test boots this scene afresh, so the recorded calls and log counts start from nothing and
// exact comparisons hold.
class ButtonBindings : public ui_test::UiScene {
protected:
    void SetUp() override {
        // Sibling order matters here: Card A and Card B hold identical Counter and Press children,
        // and A comes first, so a plain first-match search for "Counter" would give A's. Shop
        // starts inactive and Settings active, so Close has a visible effect on both.
        boot(R"([
          {"name": "Main UI System", "components": [{"type": "Recorder"}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Repair", "components": [{"type": "Button", "onClick": [
                {"target": "Main UI System", "component": "Recorder", "operation": "OnPlain"},
                {"target": "Main UI System", "component": "Recorder", "operation": "OnInt", "arg": 3},
                {"target": "Main UI System", "component": "Recorder", "operation": "OnFloat", "arg": 2.5},
                {"target": "Main UI System", "component": "Recorder", "operation": "OnText", "arg": "14,15,16"},
                {"target": "Main UI System", "component": "Recorder", "operation": "OnBool", "arg": true}]}]},
            {"name": "Broken", "components": [{"type": "Button", "onClick": [
                {"target": "Nobody", "component": "Recorder", "operation": "OnPlain"},
                {"target": "Main UI System", "component": "Recorder", "operation": "OnMissing"},
                {"target": "Main UI System", "component": "Image", "operation": "OnPlain"},
                {"target": "Main UI System", "operation": "OnPlain"},
                {"target": "Main UI System", "component": "Recorder", "operation": "OnInt", "arg": 7}]}]},
            {"name": "Close", "components": [{"type": "Button", "onClick": [
                {"target": "Canvas/Settings", "setActive": false},
                {"target": "Shop", "setActive": true}]}]},
            {"name": "Settings"},
            {"name": "Shop", "active": false},
            {"name": "Card A", "children": [
                {"name": "Counter", "components": [{"type": "Recorder"}]},
                {"name": "Press", "components": [{"type": "Button", "onClick": [
                    {"target": "Counter", "component": "Recorder", "operation": "OnPlain"}]}]}]},
            {"name": "Card B", "children": [
                {"name": "Counter", "components": [{"type": "Recorder"}]},
                {"name": "Press", "components": [{"type": "Button", "onClick": [
                    {"target": "Counter", "component": "Recorder", "operation": "OnPlain"}]}]}]}
          ]}])");
    }
};

TEST_F(ButtonBindings, ClickCallsEachBindingInOrderWithItsArgument) {
    game->press("Canvas/Repair");
    // One list compares order, count and argument together. The float 2.5 is noted with six
    // decimals, and the text "14,15,16" must arrive whole, not split at its commas.
    EXPECT_EQ(calls("Main UI System"), (Calls{"OnPlain", "OnInt 3", "OnFloat 2.500000", "OnText 14,15,16", "OnBool true"}));
}

TEST_F(ButtonBindings, UnresolvedBindingsLogOneErrorEachAndTheOthersStillRun) {
    game->press("Canvas/Broken");
    // The good binding is placed last on purpose: it runs only if the four failures before it do
    // not end the loop over the list.
    EXPECT_EQ(calls("Main UI System"), (Calls{"OnInt 7"}));
    // Indices count from 0 in data order. Entry 3 names no component, which is why its message
    // shows nothing before ".OnPlain".
    const char* expected[] = {
        "Button 'Broken': onClick[0] (target 'Nobody', Recorder.OnPlain) not run: no object named 'Nobody'",
        "Button 'Broken': onClick[1] (target 'Main UI System', Recorder.OnMissing) not run: Recorder has no operation 'OnMissing'",
        "Button 'Broken': onClick[2] (target 'Main UI System', Image.OnPlain) not run: 'Main UI System' has no Image",
        "Button 'Broken': onClick[3] (target 'Main UI System', .OnPlain) not run: it needs a component and an operation, or setActive",
    };
    // A count of exactly 1 catches a repeated message as well as a missing one.
    for (auto* line : expected) EXPECT_EQ(logCount(line), 1) << line;
}

TEST_F(ButtonBindings, SetActiveBindingsShowAndHideObjectsEvenInactiveOnes) {
    game->press("Canvas/Close");
    EXPECT_FALSE(object("Canvas/Settings").activeSelf());
    EXPECT_TRUE(object("Canvas/Shop").activeSelf()) << "an inactive target is found too";
}

TEST_F(ButtonBindings, TargetsNearTheButtonComeFirst) {
    // Pressing B's button is the telling case, since A's Counter was created earlier and would win
    // a search by creation order.
    game->press("Canvas/Card B/Press");
    EXPECT_EQ(calls("Canvas/Card B/Counter"), (Calls{"OnPlain"}));
    EXPECT_TRUE(calls("Canvas/Card A/Counter").empty()) << "the first-created object of that name is not the one meant";
}

// Has no scene of its own, so that the test can boot one with faulty data.
class BindingData : public ui_test::UiScene {};

TEST_F(BindingData, MalformedArgumentIsADataErrorAndTheSceneStillLoads) {
    // The argument is an array, which fits none of the accepted kinds. The button is never
    // pressed, so the error has to come from loading.
    boot(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Odd", "components": [{"type": "Button", "onClick": [
            {"target": "Canvas", "component": "Canvas", "operation": "X", "arg": [1, 2]}]}]}]}])");
    EXPECT_EQ(logCount("field 'onClick[0].arg' should be a number, a text or true/false"), 1);
    EXPECT_NE(game->scene().find("Canvas/Odd"), nullptr);
}

}  // namespace
