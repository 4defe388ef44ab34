#pragma once
// The race scene booted from a store the test prepares, with the shortcuts race tests
// share: the central object, the standings, the player's car and its lap counting.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "headless_game.h"
#include "platform/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "race/game_mode_manger.h"
#include "race/gamemanager.h"
#include "race/local_way_point_manager.h"
#include "race/track_points.h"

namespace race_test {

// Level records of assets/race/levels.json the tests lean on.
inline constexpr int kTimeAttack = 0;    // 2 laps, no opponents
inline constexpr int kClassicTwo = 1;    // 3 laps, two opponents, a circuit
inline constexpr int kClassic = 2;       // point to point, three opponents, _winScore 1000, "Fence West"
inline constexpr int kElimination = 3;   // three opponents
inline constexpr int kBothFences = 4;    // time attack with both fences

class RaceTest : public ::testing::Test {
protected:
    using Setup = std::function<void(platform::Prefs&)>;

    // A level race ("Demo" 1) of record `level`, loaded and started.
    void openLevel(int level, const Setup& setup = {}) {
        open([&](platform::Prefs& p) {
            p.setInt("Demo", 1);
            p.setInt("Level", level);
            if (setup) setup(p);
        });
    }
    // The race scene on a store `setup` prepared (the demo race when it sets no "Demo").
    void open(const Setup& setup = {}) {
        game = std::make_unique<testing_support::HeadlessGame>(testing_support::HeadlessOptions{.boot = false});
        if (setup) setup(prefs());
        ASSERT_TRUE(game->engine().boot("Gameplay"));
        game->frames(1);
    }

    platform::Prefs& prefs() { return game->prefs(); }
    platform::Engine& engine() { return game->engine(); }
    platform::GameObject& object(const std::string& name) { return game->object(name); }
    bool shown(const std::string& name) { return game->shown(name); }
    Gamemanager& manager() { return *Gamemanager::_gameManagerInstantce; }
    GameModeManger& modes() { return *Gamemanager::_localGameModeManager; }
    TrackPoints& track() { return *Gamemanager::_trackManager; }
    LocalWayPointManager& laps() { return *Gamemanager::_playerWaypointManager; }
    platform::GameObject& player() { return *Gamemanager::_player; }
    const std::vector<platform::GameObject*>& points() { return track()._trackPoints; }

    // Tap, then run through the intro until the controls are on.
    void startRace() {
        manager().tapStartCanvas();
        game->advance(18.5);
        ASSERT_TRUE(manager().gameplayStarted());
    }
    // The player's car passes track points `from` .. `to` (indexes, wrapping) in order.
    void pass(int from, int to) {
        const int n = int(points().size());
        for (int i = from; i <= to; ++i) laps().OnWaypointTrigger(*points()[size_t(i % n)]);
    }
    // A whole lap from the start: points 1 .. n-1, then point 0.
    void driveLap() { pass(1, int(points().size())); }

    std::unique_ptr<testing_support::HeadlessGame> game;
};

}  // namespace race_test
