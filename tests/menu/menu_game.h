#pragma once
// The menu scene booted straight from a store the test prepares, with the shortcuts the
// menu tests share: the components on "Main UI System", what is shown, which interface
// sounds played.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless_game.h"
#include "menu/main_menu_manager.h"
#include "menu/sound_manager.h"
#include "platform/prefs/prefs.h"

namespace menu_test {

inline constexpr double kDay = 86400;

class MenuTest : public ::testing::Test {
protected:
    using Setup = std::function<void(platform::Prefs&)>;

    // Boots "Main Menu" on a fresh store that `setup` prepared; by default the menu comes
    // back from a race ("Set Splash" 1) for a player who has a name.
    void open(const Setup& setup = {}, bool returningPlayer = true) {
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessOptions{.boot = false});
        soundsSeen_ = 0;
        if (returningPlayer) {
            prefs().setInt("Set Splash", 1);
            prefs().setInt("Player Name Set", 1);
        }
        if (setup) setup(prefs());
        ASSERT_TRUE(game->engine().boot("Main Menu"));
        game->frames(2);
    }
    // Closes the game and opens it again on the same store, clock and scene.
    void restart() {
        game->restart();
        soundsSeen_ = 0;
        ASSERT_TRUE(game->engine().boot("Main Menu"));
        game->frames(2);
    }

    platform::Prefs& prefs() { return game->prefs(); }
    platform::Engine& engine() { return game->engine(); }
    platform::GameObject& object(const std::string& name) { return game->object(name); }
    bool shown(const std::string& name) { return game->shown(name); }
    template <class T>
    T& component(const std::string& objectName = "Main UI System") {
        auto* c = object(objectName).getComponent<T>();
        if (!c) throw std::runtime_error("'" + objectName + "' has no such component");
        return *c;
    }
    MainMenuManager& shell() { return component<MainMenuManager>(); }
    void press(const std::string& name) { game->press(name); }
    std::string text(const std::string& name) { return game->text(name); }
    void advance(double seconds) { game->advance(seconds); }

    // Interface sounds played since the last call.
    std::vector<InterfaceClips> newSounds() {
        auto& all = component<SoundManager>().playedClips();
        std::vector<InterfaceClips> fresh(all.begin() + long(soundsSeen_), all.end());
        soundsSeen_ = all.size();
        return fresh;
    }

    std::unique_ptr<testing_support::HeadlessGame> game;

private:
    size_t soundsSeen_ = 0;
};

}  // namespace menu_test
