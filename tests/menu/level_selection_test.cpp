// Level selection: locks by stars, car demands, the damage a chosen level will do, and the
// hand-over to the race.
#include "garage/shop_manager.h"
#include "menu/level_selection_handler.h"
#include "menu_game.h"
#include "platform/ui/image.h"
#include "platform/ui/key_shortcut.h"

namespace {

using menu_test::MenuTest;

// Boots the menu on a store with a chosen star total, opens the level window and reads back what
// selection did to tiles, texts and stored keys. Input comes from button presses or straight from
// selectLevel(), which skips the tiles and category panels. Choosing a level stores its damage
// under "Inflict Demage#", and the Race button stores "Level" before the Gameplay scene loads.
// Indices here count from 0, so level(4, "Button") gives "Level 5 Button".
class LevelSelection : public MenuTest {
protected:
    // Extra setup runs after the star total, so it can add to it or override it. OnNext() then
    // brings up the level window.
    void openWith(int totalStars, const Setup& more = {}) {
        open([&](platform::Prefs& p) {
            p.setInt("Total Stars", totalStars);
            if (more) more(p);
        });
        shell().OnNext();
    }
    LevelSelectionHandler& levels() { return component<LevelSelectionHandler>(); }
    // Level numbers in object names count from 1.
    std::string level(int index, const char* part) { return "Level " + std::to_string(index + 1) + " " + part; }
    const std::string& starSprite(int index) { return component<platform::ui::Image>(level(index, "Stars")).sprite(); }
    platform::Color tint(int index) { return component<platform::ui::Image>(level(index, "Button")).color(); }
    // Writes the shop's fields directly, which by itself re-checks nothing; a test must call
    // selectLevel() afterwards to have the new car judged.
    void carOnDisplay(const std::string& carClass, int carIndex) {
        auto& shop = component<ShopManager>();
        shop._selectedCarClass = carClass;
        shop._realCarIndex = carIndex;
    }
};

TEST_F(LevelSelection, WithNoStarsOnlyTheFreeLevelsAreOpenAndLevelZeroIsChosen) {
    // The star key counts from 0, so "Level Stars2" belongs to the third tile, "Level 3 Stars".
    openWith(0, [](platform::Prefs& p) { p.setInt("Level Stars2", 2); });
    EXPECT_TRUE(shown("Level Selection Window"));
    for (int i = 0; i < 12; ++i) {
        bool free = levels().levels()[size_t(i)]._unlockStarsCount == 0;
        // The category panels are still closed here, so the lock's own flag is read instead of its
        // visibility on screen.
        EXPECT_EQ(object(level(i, "Lock")).activeSelf(), !free) << "level " << i;
    }
    EXPECT_EQ(starSprite(0), "UI/Stars/Zero");
    EXPECT_EQ(starSprite(2), "UI/Stars/Two");
    EXPECT_EQ(levels().currentSelectedLevel(), 0);
    EXPECT_EQ(prefs().getInt("Inflict Demage#", -1), levels().levels()[0]._inflictDemage);
    for (const char* panel : {"Amateur Panel", "Urban Rivals Panel", "Club League Panel"})
        EXPECT_FALSE(shown(panel)) << "categories open only when asked";
    press("Urban Rivals Button");
    EXPECT_TRUE(shown("Urban Rivals Panel"));
}

// Until the player chooses a level the details read a prompt (they showed level 1's goal and
// "Any Car" before anything was chosen); the Race button races the level chosen by default.
TEST_F(LevelSelection, TheDetailsWaitForTheChoiceOfALevel) {
    const std::string prompt = "Race level 1, or choose a league and a race.";
    openWith(0);
    EXPECT_EQ(text("Level Goal Text"), prompt);
    EXPECT_EQ(text("Level Special Note"), "");
    EXPECT_TRUE(shown("Race Button")) << "level 1, chosen as the window opens";
    press("Urban Rivals Button");
    EXPECT_EQ(text("Level Goal Text"), prompt) << "a league is not a race";
    // This tile lies in a category panel, so the Urban Rivals panel has to be open before the
    // press.
    press(level(4, "Button"));
    EXPECT_EQ(text("Level Goal Text"), levels().levels()[4]._description);
    EXPECT_EQ(text("Level Special Note"), levels().levels()[4]._anyCondition);
    shell().OnBack();
    shell().OnNext();
    EXPECT_EQ(text("Level Goal Text"), prompt) << "again at the next opening";
}

// One way back, by the top bar's Back: a click and Escape both leave the level choice.
TEST_F(LevelSelection, TheTopBarsBackIsTheOneWayBack) {
    openWith(0);
    int backs = 0;
    for (auto& object : game->scene().objects())
        if (object->activeInHierarchy() && object->getComponent<platform::ui::KeyShortcut>() &&
            object->getComponent<platform::ui::KeyShortcut>()->key() == "Escape")
            ++backs;
    EXPECT_EQ(backs, 1) << "buttons on Escape on the level choice";
    press("Menu Back Button");
    EXPECT_FALSE(shown("Level Selection Window"));
    shell().OnNext();
    // Stops the test if the window did not reopen; otherwise the last check would pass without
    // Escape doing anything.
    ASSERT_TRUE(shown("Level Selection Window"));
    game->run("key Escape");
    EXPECT_FALSE(shown("Level Selection Window"));
}

TEST_F(LevelSelection, CategoryProgressIsTheTotalUpToEachTarget) {
    // Stars count towards the categories cumulatively, each figure being the total capped at its
    // target: 14 against 12, 24 and 36 gives 12, 14 and 14.
    openWith(14);
    EXPECT_EQ(text("Amateur Stars Text"), "12/12");
    EXPECT_EQ(text("Urban Rivals Stars Text"), "14/24");
    EXPECT_EQ(text("Club League Stars Text"), "14/36");
}

TEST_F(LevelSelection, ALockedLevelStillShowsItsDetailsAndStoresItsDamage) {
    openWith(9);  // level 5 needs 10 stars
    press("Urban Rivals Button");
    press(level(5, "Button"));
    EXPECT_TRUE(shown(level(5, "Lock")));
    EXPECT_FALSE(shown("Race Button"));
    EXPECT_EQ(text("Level Goal Text"), levels().levels()[5]._description);
    EXPECT_EQ(text("Level Special Note"), "Class C cars only");
    EXPECT_EQ(prefs().getInt("Inflict Demage#", -1), 20);
}

TEST_F(LevelSelection, TheRaceButtonFollowsTheCarDemands) {
    // Level 5 wants class "C"; level 7 wants car 3 and no class.
    struct Case { int level; std::string carClass; int carIndex; bool raceable; };
    const Case cases[] = {
        {5, "C", 0, true},    // the class is enough, whichever car
        {5, "D", 5, false},
        {7, "D", 3, true},    // the car index, when no class is asked
        {7, "D", 2, false},
        {0, "S", 16, true},   // no demand
    };
    // Enough stars for the levels used, as the raceable rows for 5 and 7 confirm, so a hidden Race
    // button can be blamed on the car.
    openWith(36);
    for (const auto& c : cases) {
        carOnDisplay(c.carClass, c.carIndex);
        levels().selectLevel(c.level);
        EXPECT_EQ(shown("Race Button"), c.raceable) << "level " << c.level << " with a class " << c.carClass
                                                    << " car " << c.carIndex;
    }
}

TEST_F(LevelSelection, TheStoredDamageIsReducedByTheVipBonus) {
    struct Case { int vip; int stored; };
    // The bonus is a percentage off level 8's 30, with the fraction dropped: 15% leaves 25.5,
    // stored as 25, and 100% leaves 0.
    for (auto c : {Case{0, 30}, Case{10, 27}, Case{15, 25}, Case{100, 0}}) {
        openWith(0, [&](platform::Prefs& p) { p.setInt("Car Demage VIP", c.vip); });
        levels().selectLevel(8);  // damage 30
        EXPECT_EQ(prefs().getInt("Inflict Demage#", -1), c.stored) << "VIP " << c.vip << "%";
    }
}

TEST_F(LevelSelection, OpeningAgainResetsTheLastTintAndChoosesLevelZero) {
    openWith(36);
    levels().selectLevel(3);
    platform::Color selected{1, 0.8f, 0.2f, 1};
    EXPECT_EQ(tint(3), selected);
    EXPECT_EQ(tint(0), platform::Color::white());
    // The game is not booted again between Back and Next, so the tint of level 3 would remain if
    // opening did not clear it.
    shell().OnBack();
    shell().OnNext();
    EXPECT_EQ(tint(3), platform::Color::white());
    EXPECT_EQ(tint(0), selected);
    EXPECT_EQ(levels().currentSelectedLevel(), 0);
}

TEST_F(LevelSelection, StartingStoresTheLevelAndLoadsTheRaceTwoSecondsLater) {
    openWith(8);
    press("Urban Rivals Button");
    press(level(4, "Button"));
    press("Race Button");
    EXPECT_TRUE(shown("Loading Screen"));
    EXPECT_EQ(prefs().getInt("Level", -1), 4);
    EXPECT_EQ(prefs().getInt("Inflict Demage#", -1), 20);
    EXPECT_EQ(component<SoundManager>().playedClips().back(), InterfaceClips::Nos);
    // Just under the two-second delay the menu must still be there; the 0.3 seconds allowed next
    // reach to 2.2, past the end of the delay.
    advance(1.9);
    EXPECT_EQ(game->sceneName(), "Main Menu");
    EXPECT_TRUE(game->waitForScene("Gameplay", 0.3));
}

TEST_F(LevelSelection, ALevelTheListDoesNotHaveIsRefused) {
    openWith(0);
    // Level 2 is chosen first because opening already chose 0; a refused call that fell back to 0
    // would otherwise go unnoticed.
    levels().selectLevel(2);
    int stored = prefs().getInt("Inflict Demage#", -1);
    levels().selectLevel(99);
    levels().selectLevel(-1);
    EXPECT_EQ(prefs().getInt("Inflict Demage#", -1), stored);
    EXPECT_EQ(levels().currentSelectedLevel(), 2);
    EXPECT_TRUE(game->logContains("Level selection: no level 99"));
}

}  // namespace
