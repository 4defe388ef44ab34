// The garage's special panels on their own stack: back closes windows first, then the
// panels, then shows the splash; the way to level selection comes back only for a car
// fit to race; the paint panel puts the stored paint back when it closes.
#include "garage/shop_manager.h"
#include "menu_game.h"
#include "platform/render/mesh_renderer.h"

namespace {

using menu_test::MenuTest;

class SpecialPanels : public MenuTest {};

TEST_F(SpecialPanels, BackClosesTheShopThenTheUpgradePanelThenShowsTheSplash) {
    open();
    press("Upgrade Car Button");
    EXPECT_TRUE(shown("Upgrade Panel"));
    EXPECT_FALSE(shown("Garage Buttons"));
    EXPECT_FALSE(shown("Next"));
    shell().OnOpenShop();  // the upgrade panel sends a player short of gold to the shop
    EXPECT_TRUE(shown("Shop Window"));
    shell().OnBack();
    EXPECT_FALSE(shown("Shop Window"));
    EXPECT_TRUE(shown("Upgrade Panel"));
    shell().OnBack();
    EXPECT_FALSE(shown("Upgrade Panel"));
    EXPECT_TRUE(shown("Garage Buttons"));
    EXPECT_TRUE(shown("Next"));
    EXPECT_FALSE(shown("Splash Window"));
    shell().OnBack();
    EXPECT_TRUE(shown("Splash Window"));
}

TEST_F(SpecialPanels, TheWayToLevelSelectionStaysClosedForACarUnfitToRace) {
    struct Case { int damage; bool repairing; bool nextShown; };
    const Case cases[] = {{59, false, true}, {60, false, false}, {10, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("damage " + std::to_string(c.damage) + (c.repairing ? ", repairing" : ""));
        open([&](platform::Prefs& p) {
            p.setInt("Car Demage#0", c.damage);
            if (c.repairing) {
                p.setInt("Repairing#0", 1);
                p.setString("Repairing#0R", "2025/1/1/0/0/0");
            }
        });
        press("Repair Car Button");
        EXPECT_TRUE(shown("Repair Panel"));
        EXPECT_FALSE(shown("Next"));
        press("Repair Back Button");
        EXPECT_FALSE(shown("Repair Panel"));
        EXPECT_TRUE(shown("Garage Buttons"));
        EXPECT_EQ(shown("Next"), c.nextShown);
    }
}

TEST_F(SpecialPanels, ClosingThePaintPanelPutsTheStoredPaintBackOnce) {
    open();
    auto& body = *engine().scene().findWithTag("Car Body")->getComponent<platform::MeshRenderer>();
    platform::Color stored = body.material().color;
    press("Paint Car Button");
    shell().OnCheckPain(2);
    ASSERT_NE(body.material().color, stored) << "the chosen paint is previewed";
    press("Paint Back Button");
    EXPECT_EQ(body.material().color, stored);
    press("Upgrade Car Button");
    body.material().color = platform::Color::black();
    press("Upgrade Back Button");
    EXPECT_EQ(body.material().color, platform::Color::black()) << "the paint's callback ran once, at its own close";
}

}  // namespace
