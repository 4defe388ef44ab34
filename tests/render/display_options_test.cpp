// The desktop display choices live in the player's store: they survive a restart, and a
// stored value out of range is used at its nearest sound value, with a log line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "headless_game.h"
#include "platform/prefs/prefs.h"
#include "platform/render/display_options.h"

namespace {

using platform::DisplayOptions;

TEST(DisplayOptions, TheyDefaultToAWindowAtFullResolutionWithShakeAndSurviveARestart) {
    testing_support::HeadlessGame game({.boot = false});
    EXPECT_FALSE(DisplayOptions::fullscreen(game.prefs()));
    EXPECT_FLOAT_EQ(DisplayOptions::resolutionScale(game.prefs()), 1.0f);
    EXPECT_TRUE(DisplayOptions::cameraShake(game.prefs()));

    // Each value differs from its default, so a choice lost in the restart cannot pass as a kept
    // one.
    DisplayOptions::setFullscreen(game.prefs(), true);
    DisplayOptions::setResolutionScale(game.prefs(), 0.75f);
    DisplayOptions::setCameraShake(game.prefs(), false);
    game.restart();
    EXPECT_TRUE(DisplayOptions::fullscreen(game.prefs()));
    EXPECT_FLOAT_EQ(DisplayOptions::resolutionScale(game.prefs()), 0.75f);
    EXPECT_FALSE(DisplayOptions::cameraShake(game.prefs()));
}

TEST(DisplayOptions, AResolutionScaleOutOfRangeIsUsedAtItsNearestSoundValue) {
    struct Case {
        float stored, used;
        bool logged;
    };
    // The accepted range runs from 0.5 to 1. NaN has no nearest end, as it compares false with
    // both, and is expected to read as full size.
    const std::array<Case, 5> cases{{{0.6f, 0.6f, false}, {7.0f, 1.0f, true}, {0.1f, 0.5f, true},
                                     {-2.0f, 0.5f, true}, {NAN, 1.0f, true}}};
    for (const auto& c : cases) {
        // A new game for each case keeps a log line of one case from counting for the next.
        testing_support::HeadlessGame game({.boot = false});
        // Written straight to the store, because setResolutionScale would already bring the value
        // into range.
        game.prefs().setFloat(DisplayOptions::RESOLUTION_SCALE, c.stored);
        EXPECT_FLOAT_EQ(DisplayOptions::resolutionScale(game.prefs()), c.used) << "stored " << c.stored;
        EXPECT_EQ(game.logContains("\"Resolution Scale\""), c.logged) << "stored " << c.stored;
    }
}

TEST(DisplayOptions, SettingAScaleOutOfRangeStoresTheNearestSoundOne) {
    testing_support::HeadlessGame game({.boot = false});
    DisplayOptions::setResolutionScale(game.prefs(), 3.0f);
    // Read raw with a fallback of 0, so a key that was never written fails here instead of looking
    // like the default of 1.
    EXPECT_FLOAT_EQ(game.prefs().getFloat(DisplayOptions::RESOLUTION_SCALE, 0), 1.0f);
    DisplayOptions::setResolutionScale(game.prefs(), 0.2f);
    EXPECT_FLOAT_EQ(game.prefs().getFloat(DisplayOptions::RESOLUTION_SCALE, 0), 0.5f);
}

}  // namespace
