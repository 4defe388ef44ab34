// The advert manager: one instance for the whole run, rewarded videos that pay only when
// watched to the end, in whichever scene the result arrives.
#include "menu/ads_manager.h"
#include "menu_game.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/local_ads.h"

namespace {

using menu_test::MenuTest;

// Sets the outcome of a video with console commands, or lets it play out in game time, and then
// reads the balances.
class Adverts : public MenuTest {
protected:
    AdsManager& ads() {
        // Instance() gives a pointer; throwing on null ends the test with a clear message instead
        // of a crash at the first use.
        auto* a = AdsManager::Instance(engine());
        if (!a) throw std::runtime_error("no advert manager");
        return *a;
    }
    platform::ads::LocalAdService& service() {
        // The cast is to a reference, so a backend other than the local one throws std::bad_cast
        // instead of yielding null.
        return dynamic_cast<platform::ads::LocalAdService&>(engine().service<platform::ads::Advertising>().backend());
    }
    void goToRace() {
        game->run("load-scene Gameplay");
        ASSERT_EQ(game->sceneName(), "Gameplay");
    }
};

TEST_F(Adverts, OneManagerLivesAcrossSceneLoadsAndStartsTheServiceOnce) {
    open();
    // Keeps the address, because the later checks are about identity: an equal but newly made
    // manager would have lost its state.
    AdsManager* first = &ads();
    EXPECT_TRUE(service().isInitialized());
    EXPECT_EQ(service().gameId(), "4417023");
    goToRace();
    EXPECT_EQ(&ads(), first);
    game->run("load-scene \"Main Menu\"");
    // The reloaded menu brings its own copy of the manager; a frame runs before the copies are
    // counted, so that it can remove itself.
    game->frames(1);
    EXPECT_EQ(&ads(), first) << "the menu's second copy removed itself";
    EXPECT_EQ(engine().scene().findComponents<AdsManager>().size(), 1u);
}

TEST_F(Adverts, AFinishedVideoInTheMenuPaysAndClosesThePopups) {
    open();
    shell().OnOpenShop();
    press("Video Coins Offer");
    EXPECT_TRUE(shown("Video Coin Popup"));
    int gold = prefs().getInt("Gold", 250);
    // The outcome is set before the request and ends the video at once, which is why 0.1 s is
    // enough here instead of the full 30 s.
    game->run("ad next finished");
    press("Video Coin Popup Yes");
    advance(0.1);
    EXPECT_EQ(prefs().getInt("Gold", 0), gold + 1500);
    EXPECT_FALSE(shown("Video Coin Popup"));
    EXPECT_EQ(text("Gold Text"), std::to_string(gold + 1500)) << "the balance text is refreshed";
}

TEST_F(Adverts, OnlyAVideoWatchedToTheEndPays) {
    struct Case { const char* command; bool pays; };
    for (auto c : {Case{"ad next skipped", false}, Case{"ad next failed", false}, Case{"ad unready", false},
                   Case{"ad next finished", true}}) {
        open();
        // Must come before the request, since it decides how the next video ends or whether there
        // is one at all.
        game->run(c.command);
        int diamonds = prefs().getInt("Diamonds", 1);
        shell().yesVideoFunc_diamonds();
        advance(0.1);
        EXPECT_EQ(prefs().getInt("Diamonds", 1), diamonds + (c.pays ? 50 : 0)) << c.command;
    }
}

TEST_F(Adverts, AResultInTheRaceScenePaysWithoutTouchingTheMenu) {
    open();
    goToRace();
    int gold = prefs().getInt("Gold", 250);
    EXPECT_TRUE(ads().ShowRewardedVideo(5, 0));
    // The refused call still replaces the waiting amounts: the video started for 5 gold pays 100,
    // not 5 and not 105.
    EXPECT_FALSE(ads().ShowRewardedVideo(100, 0)) << "a second request while the first video plays shows nothing";
    // One second longer than the 30 s video, so the result has arrived.
    advance(31);
    EXPECT_EQ(prefs().getInt("Gold", 0), gold + 100) << "the one result pays the last request's amounts";
    advance(180);  // the placement's cool-down
    int before = prefs().getInt("Diamonds", 1);
    // The paint is compared as well as the diamonds, as a paint video's reward would show in the
    // car's colour and not in a balance.
    std::string colour = prefs().getString("Car Color#0", "");
    EXPECT_TRUE(ads().ShowRewardedVideoPaint());
    advance(31);
    EXPECT_EQ(prefs().getInt("Diamonds", 1), before);
    EXPECT_EQ(prefs().getString("Car Color#0", ""), colour) << "a paint video in the race changes nothing";
    EXPECT_EQ(game->sceneName(), "Gameplay");
}

TEST_F(Adverts, APaintVideoThatIsNotReadySaysSoOnItsButton) {
    open();
    shell().OnPaintPanel();
    // Selects paint 3, the one that the video offers; the key "CarPaint0P3" joins car 0 and paint
    // 3.
    shell().OnCheckPain(3);
    game->run("ad unready");
    press("Paint Video Button");
    EXPECT_EQ(text("Paint Video Button Label"), "No video yet");
    EXPECT_EQ(prefs().getInt("CarPaint0P3", 0), 0);
    // The notice stays for about three seconds, after which the button offers the video again.
    advance(3.1);
    EXPECT_EQ(text("Paint Video Button Label"), "Watch to unlock");
}

TEST_F(Adverts, APaintVideoUnlocksThePaintOnTrial) {
    open();
    shell().OnPaintPanel();
    shell().OnCheckPain(3);
    game->run("ad next finished");
    shell().OnWatchVideoAdd();
    advance(0.1);
    // Here 1 records the unlocked paint, where the unready video above left the key at 0.
    EXPECT_EQ(prefs().getInt("CarPaint0P3", 0), 1);
}

}  // namespace
