// The settings dialog's display choices: flipped by the player, stored, and shown as stored
// at the next start.
#include <gtest/gtest.h>

#include "menu_game.h"
#include "platform/audio/audio_system.h"
#include "platform/render/display_options.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace {

using menu_test::MenuTest;
using platform::DisplayOptions;

class DisplaySettingsPanel : public MenuTest {};

TEST_F(DisplaySettingsPanel, TheTogglesStoreTheChoiceAndShowItAfterARestart) {
    open();
    EXPECT_TRUE(component<platform::ui::Toggle>("Camera Shake Toggle").isOn()) << "shake is on by default";
    EXPECT_FALSE(component<platform::ui::Toggle>("Fullscreen Toggle").isOn());
    press("Settings Button");
    press("Camera Shake Toggle");
    press("Fullscreen Toggle");
    EXPECT_FALSE(DisplayOptions::cameraShake(prefs()));
    EXPECT_TRUE(DisplayOptions::fullscreen(prefs()));

    restart();
    EXPECT_FALSE(component<platform::ui::Toggle>("Camera Shake Toggle").isOn());
    EXPECT_TRUE(component<platform::ui::Toggle>("Fullscreen Toggle").isOn());
    press("Settings Button");
    press("Camera Shake Toggle");
    EXPECT_TRUE(DisplayOptions::cameraShake(prefs()));
}

// The master volume, the 3D view's resolution and the text size: changed in the panel,
// stored, applied, and shown as stored after a restart.
TEST_F(DisplaySettingsPanel, TheVolumeResolutionAndTextSizeSurviveARestart) {
    open();
    auto& audio = engine().service<platform::audio::AudioSystem>();
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 1.0f);
    EXPECT_EQ(text("Resolution Scale Text"), "100 %");
    EXPECT_EQ(text("Text Size Button Label"), "Text size: Normal");
    press("Settings Button");
    component<platform::ui::Slider>("Master Volume Slider").setValue(-20);
    component<platform::ui::Slider>("Resolution Scale Slider").setValue(0.75f);
    press("Text Size Button");
    press("Text Size Button");
    EXPECT_NEAR(audio.listenerVolume(), 0.1f, 1e-4) << "-20 dB is a tenth, at once";
    EXPECT_EQ(text("Resolution Scale Text"), "75 %");
    EXPECT_EQ(text("Text Size Button Label"), "Text size: Larger");

    restart();
    EXPECT_NEAR(engine().service<platform::audio::AudioSystem>().listenerVolume(), 0.1f, 1e-4)
        << "the stored level is applied when the menu starts";
    EXPECT_FLOAT_EQ(component<platform::ui::Slider>("Master Volume Slider").value(), -20);
    EXPECT_FLOAT_EQ(component<platform::ui::Slider>("Resolution Scale Slider").value(), 0.75f);
    EXPECT_FLOAT_EQ(DisplayOptions::resolutionScale(prefs()), 0.75f);
    EXPECT_EQ(text("Text Size Button Label"), "Text size: Larger");
    press("Settings Button");
    press("Text Size Button");
    EXPECT_EQ(DisplayOptions::textSize(prefs()), 0) << "after the largest, the normal size again";
}

TEST_F(DisplaySettingsPanel, StoredValuesOutOfRangeGiveTheNearestAndALogLine) {
    struct Case {
        const char* key;
        std::function<void(platform::Prefs&)> store;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"Text Size", [](platform::Prefs& p) { p.setInt("Text Size", 7); },
         [this] { EXPECT_EQ(text("Text Size Button Label"), "Text size: Larger"); }},
        {"Master Volume", [](platform::Prefs& p) { p.setFloat("Master Volume", 12.0f); },
         [this] { EXPECT_FLOAT_EQ(engine().service<platform::audio::AudioSystem>().listenerVolume(), 1.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        open(c.store);
        c.check();
        EXPECT_TRUE(game->logContains(std::string("stored \"") + c.key + "\""));
    }
}

// The race camera's view and the steering mode are chosen in the menu's settings too: each
// press goes on to the next, and the race reads them as stored. A stored view the race does
// not have shows as the first; any steering mode but 0 is tilt, as the race takes it.
TEST_F(DisplaySettingsPanel, TheCameraViewAndSteeringModeCycleAndSurviveARestart) {
    open();
    EXPECT_EQ(text("Camera Mode Button Label"), "Camera: Normal");
    EXPECT_EQ(text("Steering Mode Button Label"), "Steering: Buttons");
    press("Settings Button");
    press("Camera Mode Button");
    press("Camera Mode Button");
    press("Steering Mode Button");
    EXPECT_EQ(prefs().getInt("Camera Mode", -1), 2);
    EXPECT_EQ(prefs().getInt("ControlMode", -1), 1);

    restart();
    EXPECT_EQ(text("Camera Mode Button Label"), "Camera: Close");
    EXPECT_EQ(text("Steering Mode Button Label"), "Steering: Tilt");
    press("Settings Button");
    press("Camera Mode Button");
    press("Steering Mode Button");
    EXPECT_EQ(prefs().getInt("Camera Mode", -1), 0) << "after the last view, the first";
    EXPECT_EQ(text("Camera Mode Button Label"), "Camera: Normal");
    EXPECT_EQ(prefs().getInt("ControlMode", -1), 0);

    open([](platform::Prefs& p) {
        p.setInt("Camera Mode", 9);
        p.setInt("ControlMode", 5);
    });
    EXPECT_EQ(text("Camera Mode Button Label"), "Camera: Normal");
    EXPECT_EQ(text("Steering Mode Button Label"), "Steering: Tilt");
    press("Settings Button");
    press("Steering Mode Button");
    EXPECT_EQ(prefs().getInt("ControlMode", -1), 0) << "tilt's other mode is buttons";
}

}  // namespace
