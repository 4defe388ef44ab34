/*
 * Checks which widget the pointer reaches and what a press then does to it. Most tests share a
 * scene of two overlapping canvases whose widgets sit at known rectangles, so a point in canvas
 * units has one expected answer. Points are first asked of the hit test directly, then again after
 * hiding, disabling or reordering things. The last tests send pointer events through the input and
 * the UI, and follow the button's signals, selection and tint.
 */
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "ui_scene.h"

namespace {

using platform::Vec2;

// A widget placed by its bottom-left corner and size, in canvas units.
std::string box(const char* name, const char* components, int x, int y, int w, int h, const char* children = "[]") {
    // Anchors and pivot are all at zero, so anchoredPosition is the widget's bottom-left corner
    // measured from its parent's. Child at (50, 50) in Parent at (200, 520) therefore covers x 250
    // to 350 and y 570 to 670.
    std::string place = R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [)" +
                        std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " +
                        std::to_string(h) + "]";
    std::string list = components;
    // The component text must contain PLACE: without it find gives npos and replace throws
    // std::out_of_range. Only the first occurrence is filled in.
    list.replace(list.find("PLACE"), 5, place);
    return std::string(R"({"name": ")") + name + R"(", "components": )" + list + R"(, "children": )" + children + "}";
}

// The four kinds differ in one property each, so a changed hit result can be traced to it:
// clickable, not interactable, image without a button, and image that is no raycast target.
const char* kButton = R"([{"type": "Image", PLACE}, {"type": "Button"}])";
const char* kLocked = R"([{"type": "Image", PLACE}, {"type": "Button", "interactable": false}])";
const char* kImage = R"([{"type": "Image", PLACE}])";
const char* kShyImage = R"([{"type": "Image", "raycastTarget": false, PLACE}])";

// Floor fills the whole 1280 x 720 area behind the rest of Main, so "Floor" as an answer means the
// pointer passed through whatever was above it, while "(nothing)" means something stopped it.
class HitTesting : public ui_test::UiScene {
protected:
    void SetUp() override {
        std::string front = R"({"name": "Front", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [)" +
                            box("Popup", kButton, 0, 0, 200, 200) + "]}";
        // The label stretches over all of Second, so a hit at Second's middle meets the text first
        // and has to be passed up to the button.
        std::string label = R"([{"name": "Label", "components": [{"type": "Text", "text": "Go", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]}])";
        std::string main = R"({"name": "Main", "components": [{"type": "Canvas", "sortOrder": 0}], "children": [)" +
                           box("Floor", kButton, 0, 0, 1280, 720) + "," + box("First", kButton, 440, 160, 400, 400) + "," +
                           box("Second", kButton, 540, 260, 200, 200, label.c_str()) + "," +
                           box("Locked", kLocked, 900, 0, 200, 200) + "," + box("Backdrop", kImage, 1080, 520, 200, 200) + "," +
                           box("Shy", kShyImage, 0, 520, 200, 200) + "," +
                           box("Parent", kButton, 200, 520, 200, 200, ("[" + box("Child", kButton, 50, 50, 100, 100) + "]").c_str()) +
                           "]}";
        // The front canvas comes first in the data: sort order, not creation, puts it on top.
        boot("[" + front + "," + main + "]");
    }

    std::string hitAt(Vec2 point) {
        auto* hit = ui().hitTest(point);
        return hit ? hit->name() : "(nothing)";
    }
};

TEST_F(HitTesting, TopmostInteractableWidgetInDrawOrder) {
    struct Case { Vec2 point; const char* expected; const char* why; };
    // Each point lies where the rule in question decides. For example (450, 170) is inside First,
    // which spans 440 to 840 by 160 to 560, but left of and below Second, which starts at (540,
    // 260).
    const Case cases[] = {
        {{100, 100}, "Popup", "a higher sort order canvas is on top"},
        {{450, 170}, "First", "inside First, outside the later sibling"},
        {{640, 360}, "Second", "the later sibling is on top, and its label hands the pointer to it"},
        {{1000, 100}, "Floor", "a locked button lets the pointer through"},
        {{1180, 620}, "(nothing)", "a backdrop image stops the pointer"},
        {{100, 620}, "Floor", "an image that does not catch the pointer is passed over"},
        {{300, 620}, "Child", "a child is on top of its parent"},
        {{210, 530}, "Parent", "the parent outside its child"},
    };
    for (const auto& c : cases) EXPECT_EQ(hitAt(c.point), c.expected) << c.why;
}

TEST_F(HitTesting, HiddenWidgetsAreSkipped) {
    // The steps build on each other and are not undone, except that Front is enabled again before
    // its button is disabled; otherwise the last check would still see Floor.
    object("Main/Second").setActive(false);
    EXPECT_EQ(hitAt({640, 360}), "First") << "an inactive widget is not hit";
    widget<platform::ui::Canvas>("Front").setEnabled(false);
    EXPECT_EQ(hitAt({100, 100}), "Floor") << "nothing under a disabled canvas is hit";
    widget<platform::ui::Canvas>("Front").setEnabled(true);
    widget<platform::ui::Button>("Front/Popup").setEnabled(false);
    // Unlike a locked button, which lets the pointer through to Floor, a disabled one leaves a
    // plain image that behaves like Backdrop.
    EXPECT_EQ(hitAt({100, 100}), "(nothing)") << "a disabled button leaves its image, which stops the pointer";
}

TEST_F(HitTesting, SortOrderChangesAreHonoured) {
    // Main has order 0, so -1 puts Front beneath it and Floor now covers Popup.
    widget<platform::ui::Canvas>("Front").setSortOrder(-1);
    EXPECT_EQ(hitAt({100, 100}), "Floor");
}

TEST_F(HitTesting, PointerEventsPressReleaseAndClickTheWidgetUnderThem) {
    auto& second = widget<platform::ui::Button>("Main/Second");
    auto& first = widget<platform::ui::Button>("Main/First");
    int presses = 0, releases = 0, secondClicks = 0, firstClicks = 0;
    // The handlers hold references to the local counters, so the counts are read straight from
    // them after each frame.
    second.pressed.add([&] { ++presses; });
    second.released.add([&] { ++releases; });
    second.clicked.add([&] { ++secondClicks; });
    first.clicked.add([&] { ++firstClicks; });
    auto& input = game->engine().input();

    input.pointer(platform::PointerPhase::Down, {640, 360});
    // A frame is run after every pointer event, before its effects are checked.
    game->frames(1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(ui().selected(), &object("Main/Second")) << "pressing selects";
    EXPECT_EQ(second.state(), platform::ui::SelectionState::Pressed);
    input.pointer(platform::PointerPhase::Up, {640, 360});
    game->frames(1);
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(secondClicks, 1);

    // Down on one widget, up on another: both the release and no click.
    input.pointer(platform::PointerPhase::Down, {640, 360});
    game->frames(1);
    input.pointer(platform::PointerPhase::Up, {450, 170});
    game->frames(1);
    // Second gets the release although the pointer went up over First, so its count goes from 1 to
    // 2 while both click counts stay as they were.
    EXPECT_EQ(releases, 2);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_EQ(firstClicks, 0);

    // This point is on Backdrop, which stops the pointer without being a button.
    input.pointer(platform::PointerPhase::Down, {1180, 620});
    game->frames(1);
    EXPECT_EQ(ui().selected(), nullptr) << "a press over nothing interactable clears the selection";
}

TEST_F(HitTesting, StateColoursTintTheTargetGraphic) {
    auto& button = widget<platform::ui::Button>("Main/First");
    auto& image = widget<platform::ui::Image>("Main/First");
    // Read through lambdas so that every check asks the image for its current colour.
    auto tintAlpha = [&] { return image.displayColor().a; };
    auto tintRed = [&] { return image.displayColor().r; };
    EXPECT_FLOAT_EQ(tintRed(), 1.0f) << "normal";
    // Calls the UI directly, without a hit test or a frame. Down and up carry the same number, 3,
    // so that they belong to one press.
    ui().pointerDown(button, 3);
    EXPECT_FLOAT_EQ(tintRed(), 0.78f) << "pressed";
    ui().pointerUp(3, &button);
    // Ending the press over the same button leaves it selected, so the tint goes to 0.96 and not
    // back to the normal 1.0.
    EXPECT_FLOAT_EQ(tintRed(), 0.96f) << "selected after the click";
    button.setInteractable(false);
    EXPECT_FLOAT_EQ(tintAlpha(), 0.5f) << "disabled";
}

}  // namespace
