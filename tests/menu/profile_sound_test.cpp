// The player profile's texts and renaming; the menu's volume sliders and the mixer.
#include "menu_game.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/slider.h"

namespace {

using menu_test::MenuTest;

// Checks the profile window's counters and renaming, then the path from volume slider to store and
// mixer. Values seeded before the boot show how stored numbers reach the texts, and set-value
// commands act as the player's input. A slider writes through to both the store and the mixer, so
// after a restart the store has to bring the level back.
class Profile : public MenuTest {};

TEST_F(Profile, AFreshPlayerHasTheDefaultNameAndOneCar) {
    open({}, false);
    shell().OnOpenProfile();
    EXPECT_EQ(text("Profile Name Text"), "Player A");
    EXPECT_EQ(text("Profile Career Text"), "0/12");
    EXPECT_EQ(text("Profile Stars Text"), "0/36");
    EXPECT_EQ(text("Profile Cars Text"), "1/17");
    EXPECT_EQ(text("Profile Achievements Text"), "0/13");
    EXPECT_EQ(text("Profile Star Count"), "X0");
}

TEST_F(Profile, StoredCountsShowAsTheyAreEvenAboveTheTotal) {
    open([](platform::Prefs& p) {
        p.setInt("Total Stars", 40);
        p.setInt("Player Career", 3);
        p.setInt("Car Count", 2);
        p.setInt("Player Achievements", 4);
    });
    shell().OnOpenProfile();
    EXPECT_EQ(text("Profile Stars Text"), "40/36");
    EXPECT_EQ(text("Profile Career Text"), "3/12");
    EXPECT_EQ(text("Profile Cars Text"), "2/17");
    EXPECT_EQ(text("Profile Achievements Text"), "4/13");
    EXPECT_EQ(text("Profile Star Count"), "X40");
}

TEST_F(Profile, RenamingShowsTheNameAtOnceAndClearsTheField) {
    // Setup runs after the fixture stores 1 under this key, so the 0 here wins.
    open([](platform::Prefs& p) { p.setInt("Player Name Set", 0); });
    shell().OnOpenProfile();
    // Discards the sounds so far, so that the later checks see this test's own presses.
    newSounds();
    press("Change Name Button");
    EXPECT_TRUE(newSounds().empty()) << "an empty field changes nothing";
    game->run("set-value \"Profile Name Input\" Ada Quill");
    press("Change Name Button");
    EXPECT_EQ(text("Profile Name Text"), "Ada Quill");
    EXPECT_EQ(text("Profile Name Input"), "");
    EXPECT_EQ(prefs().getString("Player Name", ""), "Ada Quill");
    // One click for two presses: the press on the empty field was silent.
    EXPECT_EQ(newSounds(), std::vector<InterfaceClips>{InterfaceClips::Click});
    EXPECT_EQ(prefs().getInt("Player Name Set", -1), 0) << "the first-time name window still comes";
}

class MenuSound : public MenuTest {
protected:
    // Looked up anew on each call, so after restart() it comes from the engine now running.
    platform::audio::AudioMixer& mixer() {
        return engine().service<platform::audio::AudioSystem>().mixer("Audio\\Menu Mixer");
    }
};

TEST_F(MenuSound, TheSlidersStartFromTheStoreAndDriveTheMixer) {
    open();
    // The -1 default would show through if the menu had not stored its starting 0.
    EXPECT_EQ(prefs().getFloat("Sound", -1), 0.0f);
    EXPECT_EQ(prefs().getFloat("Music", -1), 0.0f);
    EXPECT_EQ(mixer().getFloat("UISound"), 0.0f);
    EXPECT_EQ(mixer().getFloat("Music"), 0.0f);
    press("Settings Button");
    game->run("set-value \"Music Slider\" -25");
    EXPECT_EQ(prefs().getFloat("Music", 0), -25.0f);
    EXPECT_EQ(mixer().getFloat("Music"), -25.0f);
    // The Sound slider drives the mixer parameter named "UISound", whereas the music parameter
    // shares its name with its store key.
    game->run("set-value \"Sound Slider\" -80");
    EXPECT_EQ(mixer().getFloat("UISound"), -80.0f);

    restart();
    EXPECT_EQ(component<platform::ui::Slider>("Music Slider").value(), -25.0f);
    EXPECT_EQ(mixer().getFloat("Music"), -25.0f);
}

TEST_F(MenuSound, TheMenuMusicPlaysAlsoWhenTheMenuComesBackFromARace) {
    open();  // "Set Splash" 1: no tap starts it
    EXPECT_TRUE(component<platform::audio::AudioSource>("Menu Music").isPlaying());
}

TEST_F(MenuSound, InterfaceClipsPlayOnTheInterfaceSource) {
    open();
    press("Settings Button");
    // Checked straight after the press, as isPlaying() holds just while the clip lasts.
    auto& source = component<platform::audio::AudioSource>("Interface Sound");
    EXPECT_TRUE(source.isPlaying()) << "the click of the settings button";
    EXPECT_EQ(source.output()->name(), "Interface");
}

}  // namespace
