/*
 * Registers the script commands that check, drive or wait on a race. Each is a lambda that holds
 * the engine by reference and returns nothing on success or a message on failure. Those that need
 * a race look it up through race() when they run, and look again after running frames, because the
 * scene may have changed meanwhile. Steering, handbrake and NOS go through the race manager's own
 * handlers, while autoplay and effects work on the scene and an engine service and need no race.
 */
#include "app/race_script_commands.h"

#include "app/autoplay.h"
#include "app/script_runner.h"
#include "platform/render/effects/effects_list.h"
#include "race/gamemanager.h"
#include "race/local_way_point_manager.h"
#include "race/track_points.h"

namespace app {
namespace {

using Result = std::optional<std::string>;
constexpr auto number = scriptNumber;

// The race of the running scene; nothing outside the race scene.
Gamemanager* race(platform::Engine& engine) {
    // The pointer is static and says nothing about which scene is running, so the manager counts
    // only when its scene is the engine's current one.
    auto* manager = Gamemanager::_gameManagerInstantce;
    if (!manager || &manager->scene() != &engine.scene()) return nullptr;
    return manager;
}

const char* const kNoRace = "no race is running (the scene is not the race)";

}  // namespace

void addRaceScriptCommands(ScriptRunner& runner) {
    auto& e = runner.engine();
    runner.addCommand("expect-race-position", [&e](const ScriptRunner::Args& a) -> Result {
        if (a.size() < 2) return std::string("usage: expect-race-position N");
        auto want = number(a[1]);
        if (!want) return "expect-race-position needs a place, not '" + a[1] + "'";
        auto* manager = race(e);
        if (!manager) return std::string(kNoRace);
        // The live place comes from the track manager, and is 0 while there is none. Once the race
        // is decided the stored finishing place is used, so later movement of the cars can't alter
        // the answer.
        int have = manager->gameDecision() ? manager->decidedPosition()
                                           : (Gamemanager::_trackManager ? Gamemanager::_trackManager->playerPosition() : 0);
        if (have != int(*want)) return "expected the player in place " + a[1] + ", the player is in place " + std::to_string(have);
        return std::nullopt;
    });
    runner.addCommand("expect-lap", [&e](const ScriptRunner::Args& a) -> Result {
        if (a.size() < 2) return std::string("usage: expect-lap N");
        auto want = number(a[1]);
        if (!want) return "expect-lap needs a lap count, not '" + a[1] + "'";
        if (!race(e)) return std::string(kNoRace);
        auto* laps = Gamemanager::_playerWaypointManager;
        // Without a waypoint manager for the player the count is taken as 0, so "expect-lap 0"
        // passes then.
        const int have = laps ? laps->_lapCount : 0;
        if (have != int(*want)) return "expected " + a[1] + " laps completed, the player has " + std::to_string(have);
        return std::nullopt;
    });
    runner.addCommand("expect-race-decided", [&e](const ScriptRunner::Args& a) -> Result {
        if (a.size() < 2 || (a[1] != "true" && a[1] != "false")) return std::string("usage: expect-race-decided true|false");
        auto* manager = race(e);
        if (!manager) return std::string(kNoRace);
        const bool want = a[1] == "true";
        if (manager->gameDecision() != want)
            return std::string("expected the race ") + (want ? "decided" : "still running") + ", it is " +
                   (manager->gameDecision() ? "decided" : "still running");
        return std::nullopt;
    });
    runner.addCommand("wait-race-decided", [&e](const ScriptRunner::Args& a) -> Result {
        const double limit = a.size() > 1 ? number(a[1]).value_or(900) : 900;
        auto* manager = race(e);
        if (!manager) return std::string(kNoRace);
        // The deadline is on realtimeSinceStartup, unlike wait-scene, which counts the engine's
        // game time.
        const double until = e.time().realtimeSinceStartup + limit;
        while (race(e) && !race(e)->gameDecision() && e.time().realtimeSinceStartup < until) e.runFrames(1);
        // The manager fetched before the loop may be gone by now. This test has to come before the
        // next line, which calls through the result of race().
        if (!race(e)) return std::string("the race scene went before the race was decided");
        if (!race(e)->gameDecision()) return "the race was not decided within " + std::to_string(int(limit)) + " s";
        return std::nullopt;
    });
    runner.addCommand("autoplay", [&e](const ScriptRunner::Args& a) -> Result {
        if (a.size() < 2 || (a[1] != "on" && a[1] != "off")) return std::string("usage: autoplay on|off");
        // The state is whether an object of this name exists, active or not. "on" with one present
        // and "off" with none change nothing and still pass.
        auto* playing = e.scene().findIncludingInactive("Autoplay");
        if (a[1] == "on" && !playing) Autoplay::attach(e);
        if (a[1] == "off" && playing) e.scene().destroy(*playing);
        return std::nullopt;
    });
    runner.addCommand("drive", [&e](const ScriptRunner::Args& a) -> Result {
        const char* usage = "usage: drive left|right|handbrake|nos SECONDS";
        if (a.size() < 3) return std::string(usage);
        auto seconds = number(a[2]);
        if (!seconds || *seconds < 0) return "drive needs a number of seconds, not '" + a[2] + "'";
        auto* manager = race(e);
        if (!manager) return std::string(kNoRace);
        // The press and its release are picked first as member pointers, so an unknown control is
        // refused before anything is pressed. For nos, up stays null, as it has no release.
        void (Gamemanager::*down)() = nullptr;
        void (Gamemanager::*up)() = nullptr;
        if (a[1] == "left") down = &Gamemanager::OnSteerDownLeft, up = &Gamemanager::OnSteerUpLeft;
        else if (a[1] == "right") down = &Gamemanager::OnSteerDownRight, up = &Gamemanager::OnSteerUpRight;
        else if (a[1] == "handbrake") down = &Gamemanager::handBrakeDown, up = &Gamemanager::handBrakeUp;
        else if (a[1] == "nos") down = &Gamemanager::OnNos;
        else return std::string(usage);
        (manager->*down)();
        e.runFor(*seconds);
        // The race can end while the control is held. The release goes to the race running now,
        // and is skipped if there is none.
        if (up && race(e)) (race(e)->*up)();
        return std::nullopt;
    });
    // Presses without releasing and runs no frames itself, so the control stays down for the
    // commands that follow. A later "drive" of the same control ends with its release.
    runner.addCommand("hold", [&e](const ScriptRunner::Args& a) -> Result {
        const char* usage = "usage: hold left|right|handbrake";
        if (a.size() != 2) return std::string(usage);
        auto* manager = race(e);
        if (!manager) return std::string(kNoRace);
        if (a[1] == "left") manager->OnSteerDownLeft();
        else if (a[1] == "right") manager->OnSteerDownRight();
        else if (a[1] == "handbrake") manager->handBrakeDown();
        else return std::string(usage);
        return std::nullopt;
    });
    runner.addCommand("effects", [&e](const ScriptRunner::Args& a) -> Result {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return std::string("usage: effects on|off");
        e.service<platform::fx::EffectsList>().setShown(a[1] == "on");
        return std::nullopt;
    });
}

}  // namespace app
