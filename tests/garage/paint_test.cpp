// The paint shop: the model's own colour stored on first display, previews, unlocking a
// paint per car (diamonds, an advert, or VIP above level 2), applying, and the stored
// colour put back when the panel closes.
#include <gtest/gtest.h>

#include "garage_world.h"
#include "platform/ui/button.h"
#include "record/color_text.h"

namespace {

using garage_test::GarageWorld;

// Equal to TestCar's default colour, which the starter car keeps. The two must change together.
const platform::Color STARTER_COLOUR{0.2f, 0.4f, 0.6f, 1};
const platform::Color RACING_RED{0.8f, 0.05f, 0.05f, 1};  // paint 0 of assets/garage/paints.json

bool applyInteractable(GarageWorld& world) {
    return world.object("Apply Paint Button")->getComponent<platform::ui::Button>()->interactable();
}

// The panel is activated and counted first, as the garage expects a panel that is already open.
// Its widgets could not count as shown under an inactive parent.
void openPaint(GarageWorld& world) {
    world.openPanel("Paint Panel");
    world.shop().OnOpenPaintWindow();
}

TEST(Paint, TheModelsOwnColourIsStoredTheFirstTimeTheCarIsShown) {
    GarageWorld world;
    EXPECT_EQ(world.prefs().getString("Car Color#0", ""), record::colorEncoder(STARTER_COLOUR));
    EXPECT_EQ(world.bodyColor(), STARTER_COLOUR);
    // Car 1 has not been displayed yet, so it has no stored colour until nextCar shows it.
    EXPECT_FALSE(world.prefs().hasKey("Car Color#1"));
    world.shop().nextCar();
    // The components are joined by slashes in the order red, green, blue, alpha, here from the
    // Gold Car's colour.
    EXPECT_EQ(world.prefs().getString("Car Color#1", ""), "0.9/0.1/0.1/1");
}

TEST(Paint, APreviewIsUndoneWhenThePanelCloses) {
    GarageWorld world;
    openPaint(world);
    EXPECT_FALSE(applyInteractable(world)) << "nothing chosen yet";
    EXPECT_FALSE(world.shown("Paint Video Button"));
    EXPECT_TRUE(world.shown("Paint 0 Lock"));
    world.takeClips();
    world.shop().OnCheckPaint(0);
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::Spray});
    EXPECT_EQ(world.bodyColor(), RACING_RED);
    EXPECT_EQ(world.text("Paint Cost"), "2");
    EXPECT_TRUE(world.shown("Paint Video Button"));
    EXPECT_TRUE(applyInteractable(world));
    EXPECT_EQ(world.prefs().getString("Car Color#0", ""), record::colorEncoder(STARTER_COLOUR)) << "a preview stores nothing";

    world.menu().closePanel();
    EXPECT_EQ(world.bodyColor(), STARTER_COLOUR);
    // The panel has not been opened again, so no new restore is registered and this preview
    // outlasts the second close.
    world.shop().OnCheckPaint(3);
    world.menu().closePanel();  // another close later does not run the restore again
    EXPECT_NE(world.bodyColor(), STARTER_COLOUR);
}

TEST(Paint, UnlockingAPaintForDiamondsIsForThatCarOnly) {
    GarageWorld world([](platform::Prefs& p) {
        p.setInt("Diamonds", 5);
        // Makes the second car owned, so that its paints can be opened later in the test.
        p.setInt("CarP#1", 1);
    });
    openPaint(world);
    world.shop().OnCheckPaint(0);
    world.takeClips();
    world.shop().OnApplyPaint();
    // The sound of the preview was taken just before, so all three clips come from OnApplyPaint.
    EXPECT_EQ(world.takeClips(), (std::vector<InterfaceClips>{InterfaceClips::Spray, InterfaceClips::Reward, InterfaceClips::Spray}));
    // The paint costs 2, so 5 diamonds leave 3.
    EXPECT_EQ(world.prefs().getInt("Diamonds", -1), 3);
    // The key holds the car index, then the paint index, which is what keeps unlocks separate for
    // each car.
    EXPECT_EQ(world.prefs().getInt("CarPaint0P0", 0), 1);
    EXPECT_EQ(world.prefs().getString("Car Color#0", ""), record::colorEncoder(RACING_RED));
    EXPECT_EQ(world.text("Paint Cost"), "0");
    EXPECT_FALSE(world.shown("Paint 0 Lock"));
    EXPECT_FALSE(world.shown("Paint Video Button"));
    world.menu().closePanel();
    EXPECT_EQ(world.bodyColor(), RACING_RED) << "the applied colour stays";

    world.shop().nextCar();
    openPaint(world);
    EXPECT_TRUE(world.shown("Paint 0 Lock")) << "the other car has its own unlocks";
    world.shop().OnCheckPaint(0);
    EXPECT_EQ(world.text("Paint Cost"), "2");
}

TEST(Paint, AnUnlockedPaintIsAppliedFree) {
    GarageWorld world([](platform::Prefs& p) { p.setInt("CarPaint0P5", 1); });
    openPaint(world);
    EXPECT_FALSE(world.shown("Paint 5 Lock"));
    world.shop().OnCheckPaint(5);
    EXPECT_EQ(world.text("Paint Cost"), "0");
    world.takeClips();
    world.shop().OnApplyPaint();
    EXPECT_EQ(world.takeClips(), std::vector<InterfaceClips>{InterfaceClips::Spray});
    // The player starts with 1 diamond, too few for a paint at 2, so the colour stored below can
    // only have been applied free.
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 1);
    EXPECT_EQ(world.prefs().getString("Car Color#0", ""), record::colorEncoder({0.35f, 0.7f, 1.0f, 1}));
}

TEST(Paint, TooFewDiamondsOpensTheShopAndKeepsThePreview) {
    GarageWorld world;  // 1 diamond
    openPaint(world);
    world.shop().OnCheckPaint(0);
    // The price of 2 is more than the single diamond held, so nothing is unlocked or stored and
    // only the preview stays on the model.
    world.shop().OnApplyPaint();
    EXPECT_EQ(world.menu().shopOpened, 1);
    EXPECT_EQ(world.prefs().getInt("CarPaint0P0", 0), 0);
    EXPECT_EQ(world.prefs().getString("Car Color#0", ""), record::colorEncoder(STARTER_COLOUR));
    EXPECT_EQ(world.bodyColor(), RACING_RED);
    world.menu().closePanel();
    EXPECT_EQ(world.bodyColor(), STARTER_COLOUR);
}

TEST(Paint, VipAboveLevelTwoUnlocksEveryPaintOfTheCarOnDisplay) {
    struct Case { int vip; bool allFree; };
    // Levels 2 and 3 sit on either side of the limit, which shows that level 2 itself is not
    // enough.
    for (auto c : {Case{2, false}, Case{3, true}}) {
        GarageWorld world([&](platform::Prefs& p) {
            p.setInt("Vip Level", c.vip);
            p.setInt("CarPaint0P2", 1);  // one paint bought earlier
        });
        openPaint(world);
        for (int i = 0; i < 14; ++i) {
            bool unlocked = c.allFree || i == 2;
            EXPECT_EQ(world.shown("Paint " + std::to_string(i) + " Lock"), !unlocked) << "VIP " << c.vip << " paint " << i;
            // The VIP unlock is written to the prefs for each paint, and not just shown by hiding
            // the locks.
            EXPECT_EQ(world.prefs().getInt("CarPaint0P" + std::to_string(i), 0), unlocked ? 1 : 0);
        }
        EXPECT_FALSE(world.prefs().hasKey("CarPaint1P0")) << "only the car on display";
    }
}

TEST(Paint, AWatchedAdvertUnlocksTheChosenPaintForNothing) {
    GarageWorld world;
    openPaint(world);
    world.shop().OnWatchAddForPaint();  // nothing chosen yet: nothing unlocked
    EXPECT_FALSE(world.prefs().hasKey("CarPaint0P0"));
    world.shop().OnCheckPaint(7);
    world.shop().OnWatchAddForPaint();
    EXPECT_EQ(world.prefs().getInt("CarPaint0P7", 0), 1);
    EXPECT_EQ(world.prefs().getInt("Diamonds", 1), 1);
    EXPECT_EQ(world.text("Paint Cost"), "0");
    EXPECT_FALSE(world.shown("Paint 7 Lock"));
    // The advert also applies the paint: its colour is stored without a call to OnApplyPaint.
    EXPECT_EQ(world.prefs().getString("Car Color#0", ""), record::colorEncoder({0.4f, 0.1f, 0.6f, 1}));
}

TEST(Paint, TheRestoreHandedToTheMenuIsHarmlessAfterTheGarageIsGone) {
    GarageWorld world;
    openPaint(world);
    world.shop().OnCheckPaint(1);
    // A copy, because the fake menu lives in the garage scene and its own list goes away with it.
    auto events = world.menu().closeEvents;  // the menu keeps them across scene loads
    world.leave();
    for (auto& e : events) e();  // must not touch the garage that is gone
    world.comeBack();
    // The preview was never stored, so the rebuilt garage shows the saved colour again.
    EXPECT_EQ(world.bodyColor(), STARTER_COLOUR);
    // The paints run from 0 to 13, so 99 must be reported in the log and not used as an index.
    world.shop().OnCheckPaint(99);
    EXPECT_TRUE(world.game().logContains("there is no paint 99"));
}

}  // namespace
