// The settings dialog's display choices: flipped by the player, stored, and shown as stored
// at the next start.
#include <gtest/gtest.h>

#include "menu_game.h"
#include "platform/render/display_options.h"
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

}  // namespace
