// Typing into an input field as the keyboard does it: text and editing keys arrive as
// input events, the interface routes them to the field being edited before any component
// reads keys.
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui_scene.h"

namespace {

using Calls = std::vector<std::string>;
namespace ui = platform::ui;

// Notes every press of Escape and "w" it sees, as the menu's back key and the car's
// throttle would.
class KeyWatcher : public platform::Component {
public:
    // Asks once a frame whether each key went down in that frame. If both go down together, Escape
    // is noted first, whatever the real order.
    void update() override {
        for (const char* key : {"Escape", "w"})
            if (engine().input().getKeyDown(key)) seen.push_back(key);
    }
    // Grows for as long as the scene lives and is not cleared between steps, so a test compares
    // the whole history.
    std::vector<std::string> seen;
};

class TextEditing : public ui_test::UiScene {
protected:
    // The field's onEndEdit and the Save button's onClick both report to the Recorder on Profile,
    // so one list shows which came first. The limit of 5 is what the expected texts below are cut
    // to. Image boxes with different positions keep the field and the button apart.
    void SetUp() override {
        boot(R"([
          {"name": "Profile", "components": [{"type": "Recorder"}, {"type": "KeyWatcher"}]},
          {"name": "Canvas", "components": [{"type": "Canvas", "keyboardNavigation": true}], "children": [
            {"name": "Name", "components": [{"type": "Image", "sizeDelta": [400, 60], "anchoredPosition": [0, 100]},
                {"type": "InputField", "characterLimit": 5, "textComponent": "Canvas/Name/Shown",
                 "placeholder": "Canvas/Name/Hint", "submitButton": "Canvas/Save",
                 "onEndEdit": [{"target": "Profile", "component": "Recorder", "operation": "OnText", "dynamic": true}]}],
             "children": [{"name": "Shown", "components": [{"type": "Text"}]},
                          {"name": "Hint", "components": [{"type": "Text", "text": "Your name"}]}]},
            {"name": "Save", "components": [{"type": "Image", "sizeDelta": [200, 60], "anchoredPosition": [0, -100]},
                {"type": "Button", "onClick": [{"target": "Profile", "component": "Recorder", "operation": "OnPlain"}]}]}
          ]}
        ])");
    }
    // boot calls this before the engine loads the scene, which it must, since the scene above
    // names KeyWatcher as a component type.
    void addTypes(platform::ComponentTypes& types) override { types.add<KeyWatcher>("KeyWatcher"); }
    ui::InputField& field() { return widget<ui::InputField>("Canvas/Name"); }
    std::string shown() { return widget<ui::Text>("Canvas/Name/Shown").text(); }
    // Runs script lines; "+Shift" / "-Shift" hold and let go of a key between them.
    void play(const std::vector<std::string>& steps) {
        // The first character picks the route, so a script line cannot itself begin with a plus or
        // minus sign. A held key stays down over the following steps until its minus step, and a
        // list that leaves one out would carry the key into the next case.
        for (const auto& step : steps) {
            if (step[0] == '+') game->engine().input().keyDown(step.substr(1));
            else if (step[0] == '-') game->engine().input().keyUp(step.substr(1));
            else game->run(step);
        }
    }
};

TEST_F(TextEditing, KeysEditAtTheCaretWithinTheLimit) {
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        const char* text;
        size_t caret;
    };
    // Limit and caret count characters: "Héllo" is 5 characters but 6 bytes in UTF-8, so the "!"
    // is refused. With "abcde" and two Shift+Left steps, "de" is selected; replacing it leaves 3
    // characters and room for 2, hence "abcXY". In the last case a plain Left only drops the
    // selection "cd" and puts the caret at 2, so X gives "abXcd" with the caret at 3.
    const Case cases[] = {
        {"typing appends", {"type Ab", "type c"}, "Abc", 3},
        {"backspace takes the character before the caret", {"type abc", "key Backspace"}, "ab", 2},
        {"a character of two bytes goes as one", {"type aé", "key Backspace"}, "a", 1},
        {"the limit counts characters, not bytes", {"type Héllo", "type !"}, "Héllo", 5},
        {"typing past the limit keeps what fits", {"type abcdefg"}, "abcde", 5},
        {"left moves back, typing inserts", {"type abc", "key Left", "key Left", "type X"}, "aXbc", 2},
        {"home and delete take the first", {"type abcd", "key Home", "key Delete"}, "bcd", 0},
        {"delete at the end does nothing", {"type ab", "key Delete"}, "ab", 2},
        {"end after home", {"type ab", "key Home", "key End", "type c"}, "abc", 3},
        {"left stops at the start", {"type a", "key Left", "key Left", "type b"}, "ba", 1},
        {"shift extends, typing replaces the selection", {"type abcd", "+Shift", "key Home", "-Shift", "type Z"}, "Z", 1},
        {"a replaced selection frees room under the limit",
         {"type abcde", "+Shift", "key Left", "key Left", "-Shift", "type XYZ"}, "abcXY", 5},
        {"ctrl-a and backspace empty the field", {"type abc", "+Ctrl", "key a", "-Ctrl", "key Backspace"}, "", 0},
        {"left without shift collapses a selection to its start",
         {"type abcd", "+Shift", "key Left", "key Left", "-Shift", "key Left", "type X"}, "abXcd", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one field, so what the last one typed is cleared first. This happens
        // outside an edit, because each round ends by pressing Save.
        field().setTextWithoutNotify("");
        game->press("Canvas/Name");
        ASSERT_TRUE(field().isEditing());
        play(c.steps);
        EXPECT_EQ(field().text(), c.text);
        EXPECT_EQ(shown(), c.text);
        EXPECT_EQ(field().caretCharacter(), c.caret);
        game->press("Canvas/Save");  // leaves the field
    }
}

TEST_F(TextEditing, EnterEndsTheEditAndPressesTheSaveButtonOnce) {
    game->press("Canvas/Name");
    play({"type Rook", "key Return"});
    EXPECT_FALSE(field().isEditing());
    // The end of the edit is reported before the button is pressed, so a save handler runs when
    // the new text has already been delivered.
    EXPECT_EQ(calls("Profile"), (Calls{"OnText Rook", "OnPlain"}));
    widget<ui::Button>("Canvas/Save").setInteractable(false);
    // The field is still selected after the first Enter, so no press is needed: this Return
    // reopens it, x goes in after "Rook", and the last Return closes it again.
    play({"key Return", "type x", "key Return"});
    EXPECT_EQ(field().text(), "Rookx") << "Enter on the selected field edits it again";
    EXPECT_EQ(calls("Profile"), (Calls{"OnText Rook", "OnPlain", "OnText Rookx"})) << "a locked save button is not pressed";
}

TEST_F(TextEditing, EscapeLeavesTheFieldAndTypedKeysReachNoOneElse) {
    auto& watcher = widget<KeyWatcher>("Profile");
    game->press("Canvas/Name");
    // "type" sends text and "key" sends a key press, so only the first puts a w into the field.
    // The Escape that ends the edit is used up as well and never reaches the watcher.
    play({"type w", "key w", "key Escape"});
    EXPECT_FALSE(field().isEditing());
    EXPECT_EQ(field().text(), "w") << "Escape keeps the text";
    EXPECT_TRUE(watcher.seen.empty()) << "keys typed into the field steer nothing and open no dialog";
    play({"key Escape", "key w"});
    EXPECT_EQ(watcher.seen, (Calls{"Escape", "w"})) << "once out of the field, keys are the game's again";
}

TEST_F(TextEditing, CompositionShowsAtTheCaretUntilItIsTyped) {
    game->press("Canvas/Name");
    // Left puts the caret between a and b, so the composition has to appear inside the text and
    // not at its end.
    play({"type ab", "key Left"});
    game->engine().input().composition("に");
    game->frames(1);
    EXPECT_EQ(shown(), "aにb");
    EXPECT_EQ(field().text(), "ab") << "an unfinished composition is not the text yet";
    auto view = field().editView();
    // These positions are byte offsets into the shown text, unlike caretCharacter. The composed
    // character takes 3 bytes in UTF-8, so the range is 1 to 4, with the caret at its end.
    EXPECT_EQ(view.compositionStart, 1u);
    EXPECT_EQ(view.compositionEnd, 1u + std::string("に").size());
    EXPECT_EQ(view.caret, view.compositionEnd);
    // The empty composition takes the unfinished text away and the text event brings the final
    // one. Both arrive before the same frame, and only the second changes the field's text.
    game->engine().input().composition("");
    game->engine().input().text("日");
    game->frames(1);
    EXPECT_EQ(field().text(), "a日b");
    EXPECT_EQ(field().caretCharacter(), 2u);
}

TEST_F(TextEditing, ThePlaceholderShowsOnlyWhileNothingIsShown) {
    game->press("Canvas/Name");
    auto& hint = widget<ui::Text>("Canvas/Name/Hint");
    // Starting an edit is not enough to hide the hint; the field must have something to show.
    EXPECT_TRUE(hint.enabled());
    game->engine().input().composition("k");
    game->frames(1);
    EXPECT_FALSE(hint.enabled()) << "a composition hides it";
    game->engine().input().composition("");
    game->frames(1);
    EXPECT_TRUE(hint.enabled());
}

TEST_F(TextEditing, TypedControlCharactersAndBrokenBytesAreDropped) {
    game->press("Canvas/Name");
    // The final byte opens a two-byte UTF-8 character whose second byte never comes, so it is
    // dropped along with the tab and the line break.
    field().typeText("a\tb\n\xC3");
    EXPECT_EQ(field().text(), "ab");
}

TEST_F(TextEditing, TheScriptTypesOnlyIntoAFieldBeingEdited) {
    // SetUp leaves the field unpressed. runLine hands the failure back as a value, so the wording
    // can be compared.
    auto failure = game->script().runLine("type Rook");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, "no input field is being edited; press one first");
}

}  // namespace
