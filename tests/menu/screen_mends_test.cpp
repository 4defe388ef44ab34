// Faults a player met on screen, each with the check that keeps it mended: the title's
// answer to a tap and its Quit button, the calendar car's price box, the level tiles'
// numbers, the paint priced when applied, a colour text that does not decode, the car
// arrows at narrow and wide screens, and the splash band's picture.
#include <cctype>
#include <filesystem>

#include "menu_game.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace {

using menu_test::MenuTest;

// Boots the menu, presses buttons as the player would and reads texts, colours and rectangles from
// the live scene. Tests that need a special state seed the store before the boot. The layout test
// works out rectangles for several screen sizes without changing the window, and the last test
// leaves the fixture aside to boot the Splash scene itself.
class ScreenMends : public MenuTest {
protected:
    // Steps from the car shown at opening, position 0, so the count of presses is the car's index.
    void showCar(int position) {
        for (int i = 0; i < position; ++i) press("Next Car Button");
    }
    void collectLabels(platform::GameObject& o, std::vector<std::string>& out) {
        const std::string& name = o.name();
        // "Level " and " Label" take 6 characters each, so a length over 12 leaves at least one
        // between them and makes name[6] the first of those. The digit test then keeps names such
        // as "Level Goal Label" out.
        bool tileLabel = name.size() > 12 && name.rfind("Level ", 0) == 0 && name.ends_with(" Label") &&
                         std::isdigit((unsigned char)name[6]);
        if (tileLabel)
            out.push_back(o.getComponent<platform::ui::Text>()->text());
        // Children are visited in the order their parent lists them, which gives the labels their
        // order in the check.
        for (auto* child : o.transform().children()) collectLabels(child->gameObject(), out);
    }
};

TEST_F(ScreenMends, TheTitleAnswersATapWhileTheMenuWaitsAndOffersQuit) {
    // Overrides the fixture's 1, which would skip the title.
    open([](platform::Prefs& p) { p.setInt("Set Splash", 0); });
    ASSERT_TRUE(shown("Splash Window"));
    press("Title Quit Button");
    EXPECT_TRUE(shown("Quit Dialog"));
    press("Quit No");
    EXPECT_FALSE(shown("Quit Dialog"));
    EXPECT_TRUE(shown("Splash Window"));

    auto& hint = *object("Tap To Start Text").getComponent<platform::ui::Text>();
    press("Splash Tap");
    EXPECT_EQ(hint.text(), "Starting...");
    // 0.75 and then 1 second put the two looks on either side of the moment the menu opens; the
    // hint's alpha is given a range because it is caught mid-fade.
    advance(0.75);
    EXPECT_TRUE(shown("Splash Window")) << "the menu still waits";
    EXPECT_GT(hint.color().a, 0.2f);
    EXPECT_LT(hint.color().a, 0.8f) << "the hint fades while the menu waits";
    advance(1);
    EXPECT_FALSE(shown("Splash Window"));
}

TEST_F(ScreenMends, TheCalendarCarShowsItsDayAndBuyOpensTheCalendar) {
    open();
    showCar(7);
    // Stops here if the arrows led to another car, as the checks below hold for car 7.
    ASSERT_EQ(text("Garage Car Name"), "Tempest Coupe");
    EXPECT_TRUE(shown("Unlock Day Text"));
    EXPECT_EQ(text("Unlock Day Text"), "Day 7 reward");
    EXPECT_FALSE(shown("Unlock Price Text")) << "no empty price box";
    press("Unlock Button");
    EXPECT_TRUE(shown("Reward Window")) << "on any other day Buy opens the calendar";
    EXPECT_EQ(prefs().getInt("CarP#7", 0), 0);
    press("Previous Car Button");
    EXPECT_FALSE(shown("Unlock Day Text"));
    // Car 6 has an ordinary price, so the price must return once the calendar car is left.
    EXPECT_EQ(text("Unlock Price Text"), "120");
}

TEST_F(ScreenMends, LevelTilesAreNumberedAsThePlayerSeesThem) {
    open();
    std::vector<std::string> labels;
    collectLabels(object("Level Selection Window"), labels);
    // The fifth tile is Practice and uses up no number, so the sixth reads 5 and the twelfth 11.
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4", "Practice", "5", "6", "7", "8", "9", "10", "11"}));
}

TEST_F(ScreenMends, AnUndamagedCarSaysNoDamage) {
    open();
    press("Repair Car Button");
    EXPECT_EQ(text("Repair Timer"), "No damage");
}

TEST_F(ScreenMends, APaintOnTrialIsPricedWhenAppliedAfterAVipLevelMadeItFree) {
    open([](platform::Prefs& p) {
        // Enough for the VIP level at 250, leaving 50; a paint still charged at its old price of 2
        // would leave 48.
        p.setInt("Diamonds", 300);
        p.setInt("Vip Level", 2);
    });
    press("Paint Car Button");
    press("Paint 0");
    EXPECT_EQ(text("Paint Cost"), "2");
    press("Vip Button");
    press("Vip Buy Button");
    press("Spend Confirm Button");
    ASSERT_EQ(prefs().getInt("Vip Level", 0), 3);
    EXPECT_EQ(text("Paint Cost"), "0") << "the trial shows the price of now";
    press("Shop Back Button");
    press("Apply Paint Button");
    EXPECT_FALSE(shown("Spend Dialog")) << "nothing left to pay";
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 50);
    EXPECT_EQ(prefs().getString("Car Color#0", ""), "0.8/0.05/0.05/1");
}

TEST_F(ScreenMends, AColourTextThatDoesNotDecodeLeavesTheModelsOwnColour) {
    open([](platform::Prefs& p) { p.setString("Car Color#0", "red please"); });
    auto* body = game->scene().findWithTag("Car Body");
    ASSERT_NE(body, nullptr);
    platform::Color shownColour = body->getComponent<platform::MeshRenderer>()->material().color;
    EXPECT_NE(shownColour, platform::Color::magenta());
    EXPECT_EQ(shownColour, (platform::Color{0.85f, 0.85f, 0.8f, 1}));
}

TEST_F(ScreenMends, TheCarArrowsClearTheGarageAtEveryAspect) {
    open();
    const platform::Vec2 screens[] = {{1024, 768}, {1280, 720}, {2560, 1080}, {1280, 400}};
    const char* others[] = {"Garage Car Info", "Garage Meters", "Garage Buttons", "Next", "Unlock Panel", "Damage Warning"};
    // Strict comparisons: rectangles that just share an edge do not overlap.
    auto overlaps = [](const platform::ui::ScreenRect& a, const platform::ui::ScreenRect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    for (auto screen : screens) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        for (auto* arrow : {"Previous Car Button", "Next Car Button"}) {
            auto arrowRect = platform::ui::screenRect(object(arrow), screen);
            ASSERT_TRUE(arrowRect.has_value());
            std::vector<platform::GameObject*> pending;
            for (auto* name : others) pending.push_back(&object(name));
            while (!pending.empty()) {
                auto* o = pending.back();
                pending.pop_back();
                // Children are queued before the Graphic check, so a bare container still has its
                // contents tested. Active state is not looked at, so hidden parts count too.
                for (auto* child : o->transform().children()) pending.push_back(&child->gameObject());
                if (!o->getComponent<platform::ui::Graphic>()) continue;
                auto rect = platform::ui::screenRect(*o, screen);
                ASSERT_TRUE(rect.has_value()) << o->name();
                EXPECT_FALSE(overlaps(*arrowRect, *rect)) << arrow << " covers " << o->name();
            }
        }
    }
}

TEST(SplashBand, TheBandDrawsThePictureItNames) {
    testing_support::HeadlessGame game{{.boot = false}};
    ASSERT_TRUE(game.engine().boot("Splash"));
    auto* band = game.scene().find("Chequer Band");
    ASSERT_NE(band, nullptr);
    const std::string& sprite = band->getComponent<platform::ui::Image>()->sprite();
    // An empty name would make the next check look for "/sprites/.png" and report a missing file
    // instead of a missing name.
    ASSERT_FALSE(sprite.empty()) << "a band without a picture is a plain bar";
    EXPECT_TRUE(std::filesystem::exists(std::string(GRIDLINE_ASSETS_DIR) + "/sprites/" + sprite + ".png")) << sprite;
}

}  // namespace
