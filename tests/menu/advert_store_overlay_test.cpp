// The advert overlay and the store's dialog in the shipped menu scene: what a player sees
// and presses, and what it pays. Both live under "Ads Manager", so they outlive the menu.
#include "menu/ads_manager.h"
#include "menu/store_dialog.h"
#include "menu_game.h"

namespace {

using menu_test::MenuTest;

// Works through the visible panels and buttons, with videos running their real length in game
// time, so countdown, cool-down and hourly cap all take part.
class Overlays : public MenuTest {
protected:
    int diamonds() { return prefs().getInt("Diamonds", 1); }
    // Takes the player's whole path from shop to offer to "Yes". The last frame gives the overlay
    // time to appear, or the notice if no video is ready.
    void askForDiamondVideo() {
        shell().OnOpenShop();
        press("Video Diamonds Offer");
        press("Video Diamond Popup Yes");
        game->frames(1);
    }
};

TEST_F(Overlays, AVideoPlaysWithACountdownAndPaysOnlyWhenWatchedToTheEnd) {
    open();
    int before = diamonds();
    askForDiamondVideo();
    ASSERT_TRUE(shown("Advert Overlay Panel"));
    EXPECT_EQ(text("Advert Overlay Title"), "Rewarded video");
    EXPECT_EQ(text("Advert Overlay Countdown"), "Reward in 30 s");
    advance(10);
    EXPECT_EQ(text("Advert Overlay Countdown"), "Reward in 20 s");
    EXPECT_EQ(diamonds(), before) << "nothing before the end";
    EXPECT_TRUE(shown("Video Diamond Popup")) << "the pop-up waits under the advert";
    // With the 10 s before, this makes 30.1 s, just past the end of the video.
    advance(20.1);
    EXPECT_FALSE(shown("Advert Overlay Panel"));
    EXPECT_EQ(diamonds(), before + 50);
    EXPECT_FALSE(shown("Video Diamond Popup"));
    advance(5);
    EXPECT_EQ(diamonds(), before + 50) << "paid once";
}

TEST_F(Overlays, ClosingTheVideoEarlySkipsItAndPaysNothing) {
    open();
    int before = diamonds();
    askForDiamondVideo();
    advance(12);
    press("Advert Close Button");
    game->frames(2);
    EXPECT_FALSE(shown("Advert Overlay Panel"));
    // Waits past the moment when the video would have ended by itself, so a reward still pending
    // after the close would show up.
    advance(30);
    EXPECT_EQ(diamonds(), before);
    EXPECT_TRUE(shown("Video Diamond Popup")) << "a skipped video leaves the pop-up as it was";
}

TEST_F(Overlays, ThePopupSaysWhenNoVideoIsReady) {
    open();
    askForDiamondVideo();
    // Lets the first video finish, which starts the placement's cool-down.
    advance(31);
    shell().show_videoPanel_Diamonds();
    EXPECT_EQ(text("Video Diamond Popup Text"), "Watch a video for 50 diamonds?");
    press("Video Diamond Popup Yes");
    game->frames(1);
    EXPECT_FALSE(shown("Advert Overlay Panel")) << "the placement cools down after a show";
    EXPECT_TRUE(shown("Video Diamond Popup"));
    // A find at position 0 tests how the text begins. The seconds are left open, because they
    // depend on how many frames have run since the show.
    EXPECT_EQ(text("Video Diamond Popup Text").rfind("No video is ready. Try again in 2:", 0), 0u)
        << text("Video Diamond Popup Text");
    shell().noVideoFunc_diamonds();
    shell().show_videoPanel_Diamonds();
    EXPECT_EQ(text("Video Diamond Popup Text"), "Watch a video for 50 diamonds?") << "asked again, it asks afresh";
}

TEST_F(Overlays, AtMostThreeVideosAnHourPay) {
    open();
    int before = diamonds();
    for (int i = 0; i < 5; ++i) {
        // Each round takes about 211 s, so all five fall within 20 minutes and the cool-down is
        // over every time. Only the hourly cap can refuse the last two, leaving 150 diamonds and
        // not 250.
        askForDiamondVideo();
        advance(31);
        advance(180);  // past the cool-down
    }
    EXPECT_EQ(diamonds(), before + 3 * 50) << "the hourly cap of assets/menu/adverts.json";
}

TEST_F(Overlays, AVideoStartedInTheMenuPlaysOnAndPaysInTheRace) {
    open();
    int before = diamonds();
    askForDiamondVideo();
    // The load comes while the video is playing, so both the countdown and the amount owed have to
    // survive the change of scene.
    game->run("load-scene Gameplay");
    ASSERT_EQ(game->sceneName(), "Gameplay");
    EXPECT_TRUE(shown("Advert Overlay Panel")) << "the overlay is kept with the advert manager";
    advance(31);
    EXPECT_EQ(diamonds(), before + 50);
    EXPECT_FALSE(shown("Advert Overlay Panel"));
}

TEST_F(Overlays, APackIsGrantedOnlyOnConfirmAndOnce) {
    open();
    int before = diamonds();
    shell().OnOpenShop();
    press("Pack 100");
    game->frames(1);
    ASSERT_TRUE(shown("Store Dialog Panel"));
    EXPECT_EQ(text("Store Dialog Product"), "100 Diamonds");
    EXPECT_EQ(text("Store Dialog Price"), "1.99 EUR");
    press("Store Cancel Button");
    // The answer is handled over the following frames, not inside the press, so the dialog and the
    // balance are read only after these.
    game->frames(2);
    EXPECT_FALSE(shown("Store Dialog Panel"));
    EXPECT_EQ(diamonds(), before);

    press("Pack 100");  // an answered purchase never blocks the next one
    game->frames(1);
    ASSERT_TRUE(shown("Store Dialog Panel"));
    press("Store Confirm Button");
    component<StoreDialog>("Store Dialog").OnConfirmPurchase();  // a second press
    game->frames(2);
    EXPECT_EQ(diamonds(), before + 100);
    EXPECT_EQ(text("Diamond Text"), std::to_string(before + 100));
    // Further frames would reveal a purchase that is granted again each time the store is polled.
    game->frames(5);
    EXPECT_EQ(diamonds(), before + 100) << "granted exactly once";
}

TEST_F(Overlays, APendingPurchaseSurvivesASceneLoad) {
    open();
    int before = diamonds();
    shell().OnOpenShop();
    press("Pack 50");
    // Loaded with the question unanswered. The dialog stays because it hangs under the kept advert
    // manager, while the shop that grants the diamonds goes with the menu.
    game->run("load-scene Gameplay");
    game->frames(1);
    ASSERT_TRUE(shown("Store Dialog Panel")) << "still waiting for the answer in the race";
    press("Store Confirm Button");
    game->frames(2);
    // The confirmation was given in the race, but the diamonds are checked only after the menu has
    // returned, since the grant waits for the shop.
    game->run("load-scene \"Main Menu\"");
    game->frames(2);
    EXPECT_EQ(diamonds(), before + 50) << "granted when the shop is back";
    press("Shop Button");
    // Checks that the delivered purchase was also closed; one left open would keep the next dialog
    // from showing its own product.
    press("Pack 220");
    game->frames(1);
    EXPECT_EQ(text("Store Dialog Product"), "220 Diamonds") << "the next pack is not blocked";
}

}  // namespace
