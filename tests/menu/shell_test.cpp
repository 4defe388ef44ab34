// The menu shell: the splash window, the window stack and the back button, the quit
// dialog, the settings dialog and the gift offers.
#include "menu_game.h"
#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/ui/toggle.h"

namespace {

using menu_test::MenuTest;
using Clip = InterfaceClips;

class Shell : public MenuTest {};

TEST_F(Shell, TheFirstMenuLoadWaitsOnTheSplashAndTheBackKeyTogglesTheQuitDialog) {
    // Tests that look at the splash store "Set Splash" as 0 and pass false as the second argument;
    // tests that leave the argument out find the splash already gone.
    open([](platform::Prefs& p) { p.setInt("Set Splash", 0); }, false);
    EXPECT_TRUE(shown("Splash Window"));
    // The splash is not on the window stack while it waits for the tap. It is counted there only
    // after the tap, so a waiting title has a stack of 0.
    EXPECT_EQ(shell().windowStackCount(), 0u);
    EXPECT_FALSE(shown("Quit Dialog"));
    game->run("key Escape");
    EXPECT_TRUE(shown("Quit Dialog"));
    EXPECT_TRUE(MainMenuManager::isQuit);
    game->run("key Escape");
    EXPECT_FALSE(shown("Quit Dialog"));
    // Escape opened and then closed the dialog above, so this third press opens it again to give
    // the No button something to answer.
    game->run("key Escape");
    press("Quit No");
    EXPECT_FALSE(shown("Quit Dialog"));
    EXPECT_FALSE(MainMenuManager::isQuit);
    game->run("key Escape");
    press("Quit Yes");
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(Shell, TappingTheSplashStartsTheMenuAfterOneAndAHalfSeconds) {
    struct Case { bool nameSet; size_t stack; bool nameWindow; };
    // Without a saved name the name window lies on top of the splash entry, which makes 2. With
    // one, the splash entry is alone, which makes 1.
    for (auto c : {Case{false, 2, true}, Case{true, 1, false}}) {
        SCOPED_TRACE(c.nameSet ? "name saved before" : "no name yet");
        open([&](platform::Prefs& p) {
            p.setInt("Set Splash", 0);
            if (c.nameSet) p.setInt("Player Name Set", 1);
        }, false);
        press("Splash Tap");
        // This is checked before any time is advanced, so the tap itself stores the flag, not the
        // end of the delay.
        EXPECT_EQ(prefs().getInt("Set Splash", 0), 1) << "later menu loads skip the splash";
        EXPECT_TRUE(MainMenuManager::is_Shop);
        EXPECT_EQ(newSounds(), std::vector<Clip>{Clip::Tap});
        EXPECT_TRUE(component<platform::audio::AudioSource>("Menu Music").isPlaying()) << "the menu music starts";
        press("Splash Tap");  // an impatient second tap
        // The two steps bracket the delay: 1.3 s is still short of 1.5 s, and 1.3 + 0.3 = 1.6 s is
        // just past it. A changed delay needs both numbers changed.
        advance(1.3);
        EXPECT_TRUE(shown("Splash Window"));
        advance(0.3);
        EXPECT_FALSE(shown("Splash Window"));
        EXPECT_EQ(shell().windowStackCount(), c.stack) << "the splash is pushed once, under the name window if any";
        EXPECT_EQ(shown("Name Window"), c.nameWindow);
        game->run("key Escape");
        EXPECT_FALSE(shown("Quit Dialog")) << "the back key does nothing once the menu runs";
    }
}

TEST_F(Shell, AGameOpenedAgainInOneProcessStartsItsTitleAndQuitDialogAfresh) {
    // The first game leaves its title tapped and its quit dialog open when it closes.
    open([](platform::Prefs& p) { p.setInt("Set Splash", 0); }, false);
    game->run("key Escape");
    ASSERT_TRUE(shown("Quit Dialog"));
    press("Splash Tap");
    ASSERT_TRUE(MainMenuManager::is_Shop);
    // Destroying the game does not end the process, and isQuit and is_Shop are static members of
    // MainMenuManager. The next open must therefore start from fresh values, whatever the first
    // game left in them.
    game.reset();

    open([](platform::Prefs& p) { p.setInt("Set Splash", 0); }, false);
    EXPECT_TRUE(shown("Splash Window"));
    EXPECT_FALSE(shown("Quit Dialog"));
    // A leftover isQuit could make this press close the dialog instead of opening it, and a
    // leftover is_Shop could make it do nothing.
    game->run("key Escape");
    EXPECT_TRUE(shown("Quit Dialog")) << "the title's back key asks to quit until the title is tapped";
}

TEST_F(Shell, AMenuLoadAfterARaceSkipsTheSplash) {
    struct Case { int nameSet; size_t stack; };
    // The stack counts match those after a tap on the splash: 1 for the splash entry alone, 2 when
    // the name window is on top of it.
    for (auto c : {Case{1, 1}, Case{0, 2}}) {
        open([&](platform::Prefs& p) { p.setInt("Player Name Set", c.nameSet); });
        EXPECT_FALSE(shown("Splash Window"));
        EXPECT_EQ(shell().windowStackCount(), c.stack);
        EXPECT_EQ(shown("Name Window"), c.nameSet == 0);
    }
}

TEST_F(Shell, BackClosesTheTopWindowThenReturnsToTheSplash) {
    open();
    shell().OnOpenShop();
    EXPECT_TRUE(shown("Shop Window"));
    shell().OnOpenProfile();
    EXPECT_FALSE(shown("Shop Window")) << "opening a window closes the one above the splash";
    EXPECT_TRUE(shown("Profile Window"));
    // The two entries are the splash and the profile. The shop was taken off before the profile
    // went on, otherwise the count would be 3.
    EXPECT_EQ(shell().windowStackCount(), 2u);
    // newSounds() returns what was played since its last call, so calling it and dropping the
    // result keeps the opening sounds out of the check below.
    newSounds();
    press("Profile Back Button");
    EXPECT_FALSE(shown("Profile Window"));
    EXPECT_FALSE(shown("Splash Window"));
    // The first back removed the profile and left only the splash entry. This one removes that
    // entry too, which shows the splash and clears is_Shop.
    press("Menu Back Button");
    EXPECT_TRUE(shown("Splash Window")) << "the menu is back at its tap-to-start state";
    EXPECT_FALSE(MainMenuManager::is_Shop);
    EXPECT_TRUE(game->logContains("back to menu : False"));
    EXPECT_EQ(newSounds(), (std::vector<Clip>{Clip::Close, Clip::Close}));
    shell().OnBack();
    EXPECT_TRUE(shown("Splash Window")) << "back on an empty stack only plays its sound";
    EXPECT_EQ(newSounds(), std::vector<Clip>{Clip::Close});
}

TEST_F(Shell, SavingANameClosesTheNameWindowAndAnEmptyNameKeepsItOpen) {
    open([](platform::Prefs& p) { p.setInt("Player Name Set", 0); });
    ASSERT_TRUE(shown("Name Window"));
    newSounds();
    press("Save Name Button");
    EXPECT_TRUE(shown("Name Window"));
    EXPECT_TRUE(newSounds().empty()) << "an empty name plays nothing";
    EXPECT_FALSE(prefs().hasKey("Player Name"));
    // The rest of the line after the quoted object name is the value, so a name with a space in it
    // needs no quotes.
    game->run("set-value \"Name Input\" Vera Nox");
    press("Save Name Button");
    EXPECT_FALSE(shown("Name Window"));
    EXPECT_EQ(shell().windowStackCount(), 1u);
    EXPECT_EQ(prefs().getString("Player Name", ""), "Vera Nox");
    EXPECT_EQ(prefs().getInt("Player Name Set", 0), 1);
    EXPECT_EQ(newSounds(), std::vector<Clip>{Clip::UnlockCars});
}

TEST_F(Shell, SpecialPanelCloseCallbacksRunOnceAtTheNextClose) {
    open();
    int calls = 0;
    MenuShell& menuShell = shell();
    // The callback is registered before any panel opens. It is not tied to a particular panel but
    // waits for whichever special panel closes next.
    menuShell.addSpecialStackEvent([&] { ++calls; });
    shell().OnCarUpdate();
    EXPECT_EQ(menuShell.specialStackCount(), 1u);
    EXPECT_TRUE(menuShell.specialPanelStatus());
    shell().OnBack();
    EXPECT_EQ(calls, 1) << "a callback registered while no panel was open runs at the next close";
    EXPECT_FALSE(menuShell.specialPanelStatus());
    // A second panel is opened and closed to show that the first close emptied the list of
    // callbacks. If the list were kept, calls would reach 2 here.
    shell().OnRepairPanel();
    shell().OnBack();
    EXPECT_EQ(calls, 1) << "and only once";
}

TEST_F(Shell, TheSettingsTogglesActOnlyWhileTheDialogIsShown) {
    open([](platform::Prefs& p) {
        p.setInt("Blur", 1);
        p.setInt("Graphics Quality", 1);
    });
    auto& blur = component<platform::ui::Toggle>("Blur Toggle");
    auto& high = component<platform::ui::Toggle>("High Quality Toggle");
    auto& low = component<platform::ui::Toggle>("Low Quality Toggle");
    EXPECT_TRUE(blur.isOn());
    EXPECT_TRUE(high.isOn());
    EXPECT_FALSE(low.isOn());
    EXPECT_EQ(prefs().getInt("Blur", 0), 1) << "restoring the toggles at load stores nothing";

    blur.setIsOn(false);
    EXPECT_EQ(prefs().getInt("Blur", 0), 1) << "a toggle changed with the dialog hidden is ignored";
    // The toggle is put back on while the dialog is still hidden, so that the press further down
    // turns it off and moves the stored value from 1 to 0.
    blur.setIsOn(true);

    press("Settings Button");
    EXPECT_TRUE(shown("Settings Dialog"));
    EXPECT_TRUE(shown("Settings Backdrop"));
    newSounds();
    press("Blur Toggle");
    // The default given to getInt is the opposite of the expected value, here and in the two
    // quality checks below, so a missing key fails the check instead of passing by its default.
    EXPECT_EQ(prefs().getInt("Blur", 1), 0);
    press("Low Quality Toggle");
    EXPECT_EQ(prefs().getInt("Graphics Quality", 1), 0);
    EXPECT_FALSE(high.isOn());
    press("High Quality Toggle");
    EXPECT_EQ(prefs().getInt("Graphics Quality", 0), 1);
    // Each quality press changes two toggles, one going on and the other off. The three presses
    // therefore change five toggles but may play only three clicks.
    EXPECT_EQ(newSounds(), (std::vector<Clip>{Clip::Click, Clip::Click, Clip::Click}))
        << "the toggle going off in the group makes no sound of its own";
    press("Settings Close Button");
    EXPECT_FALSE(shown("Settings Backdrop"));
}

TEST_F(Shell, GiftOffersNeedThePriceInDiamondsAndUnlockTheirCars) {
    // The first two cases stand on either side of the price: 999 diamonds are one short of 1000,
    // so no question is asked and nothing changes, while exactly 1000 is enough and leaves 0.
    struct Case { const char* offer; int diamonds; std::vector<int> cars; int left; bool asks; };
    const Case cases[] = {
        {"2nd Offer", 999, {}, 999, false},
        {"2nd Offer", 1000, {14, 15, 16}, 0, true},
        {"1st Offer", 200, {10}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.offer) + " with " + std::to_string(c.diamonds));
        open([&](platform::Prefs& p) { p.setInt("Diamonds", c.diamonds); });
        shell().OnOpenShop();
        press("Shop Gift Tab");
        press(c.offer);
        EXPECT_EQ(shown("Spend Dialog"), c.asks) << "diamonds are spent after a confirmation";
        if (c.asks) press("Spend Confirm Button");
        EXPECT_EQ(prefs().getInt("Diamonds", 0), c.left);
        // All four gift cars are checked in each case, so an offer that also gave the other
        // offer's car would fail. For the 2nd Offer with 1000 diamonds, cars 14, 15 and 16 must
        // read 1 and car 10 must read 0.
        for (int car : {10, 14, 15, 16}) {
            bool bought = std::find(c.cars.begin(), c.cars.end(), car) != c.cars.end();
            EXPECT_EQ(prefs().getInt("CarP#" + std::to_string(car), 0), bought ? 1 : 0) << "car " << car;
        }
    }
}

TEST_F(Shell, AGiftOfferCalledFromAnotherButtonDoesNothing) {
    // 5000 diamonds are far more than the 200 that car 10 costs as a gift, so a lack of diamonds
    // cannot be the reason that nothing is bought.
    open([](platform::Prefs& p) { p.setInt("Diamonds", 5000); });
    shell().OnOpenShop();
    press("Shop Gift Tab");  // the selected object is now the tab
    shell().shopSpecialGifts("10");
    EXPECT_EQ(prefs().getInt("Diamonds", 0), 5000);
    EXPECT_EQ(prefs().getInt("CarP#10", 0), 0);
}

TEST_F(Shell, ADamagedFirstRunStampDoesNotStopTheMenu) {
    open([](platform::Prefs& p) {
        p.setInt("TimeSet", 1);
        // The stamp has the usual six fields, but 13, 45 and 99 are out of range for a month, a
        // day and an hour.
        p.setString("Game Start Time", "2024/13/45/99/0/0");
    });
    EXPECT_TRUE(game->logContains("\"Game Start Time\" holds \"2024/13/45/99/0/0\""));
    EXPECT_EQ(prefs().getString("Game Start Time", ""), "2025/1/1/0/0/0") << "the day count starts again from now";
    EXPECT_EQ(prefs().getInt("Current Days", -1), 0);
    // This shows that the load went on to its later work after it met the bad stamp.
    EXPECT_NE(MainMenuManager::_localRewards, nullptr) << "the menu published its components";
}

}  // namespace
