#pragma once
// What the player's car, the race HUD and the race's repair dialog need from the race
// scene, as small interfaces they can include without linking the race library (the race
// links the car and damage libraries, not the other way round).
//
//   RaceCentral   the race scene's central object, `Gamemanager`, on the object tagged
//                 "Gamemanager". A component finds it with `car::findRaceCentral(scene())`
//                 in its load step; in a scene without one (a test fixture, the drive tool)
//                 it gets nothing and must cope.
//   DemoTutorial  the demo race's tutorial, `Demogameplay`, on the object tagged "Demo".
//
// And the other way, `RaceHud`: what the race's standings, laps, modes and tutorial ask of the
// HUD on the object tagged "Dash Board". `CarDashBoard` implements it, so the race finds it with
// `getComponent<car::RaceHud>()` on that object.
//
// The race calls the car side directly through its real headers (custom_inputs.h,
// car_dash_board.h, nos_handler.h, nospickups.h and damage/gameplay_demage_handler.h).
//
// The car templates carry `NosHandler` but not `CustomInputs` (a template driven by a tool
// or a computer driver keeps its own inputs). The race adds `CustomInputs` to the player's
// car as it makes it, before the car loads, so the controller takes it as its input source:
//
//   scene.beginBatch();
//   auto* car = engine.instantiate(path, position, rotation);
//   car->addComponent<car::CustomInputs>();
//   scene.endBatch();
#include <string>

#include "platform/event.h"

namespace platform {
class GameObject;
class Scene;
namespace ui {
class Text;
}
namespace audio {
class MixerGroup;
}
}  // namespace platform

namespace vehicle {
class Trelk_Camera;
}

namespace car {

class CarDashBoard;
class Nospickups;

// The race's interface clips, by the number that indexes `Gamemanager`'s clip list.
enum class UIClips {
    GPButtonClick = 0,
    GPMenuButtonClick = 1,
    Others = 2,
    InstantRepair = 3,
    Error = 4,
    Coin = 5,
};

// The race's mixer groups, by the number that indexes `Gamemanager`'s group list.
enum class AudioGroups { Cars = 0, Music = 1, Others = 2 };

// A race event: a list of callbacks without arguments, called in order of subscription.
using RaceEvent = platform::Event<>;

class RaceCentral {
public:
    // --- the events every race component subscribes to ---
    // `_startGame`: raised when the controls are enabled after the intro. The reset step of
    // the next race scene empties it.
    virtual RaceEvent& startGameEvent() = 0;
    // `_graphicsQualityEvent`: raised when the player changes the graphics quality while
    // paused. The reset step of the next race scene must empty it too, so that no handler
    // of an unloaded race is ever called.
    virtual RaceEvent& graphicsQualityEvent() = 0;

    // --- published references (filled by the bootstrap; nothing before that) ---
    // `_player`: the player's car, the object tagged "Player".
    virtual platform::GameObject* player() const = 0;
    // `_camera`: the chase camera.
    virtual vehicle::Trelk_Camera* chaseCamera() const = 0;
    // `_nosManager`: the `Nospickups` on the object tagged "Nos Manager".
    virtual Nospickups* nosManager() const = 0;
    // `_carDashBoard`: the `CarDashBoard` on the object tagged "Dash Board".
    virtual CarDashBoard* carDashBoard() const = 0;
    // Entry `group` of `_globalMixerGroups`; nothing when the scene has none.
    virtual platform::audio::MixerGroup* mixerGroup(AudioGroups group) const = 0;

    // --- race state ---
    // `_tapCanvasPressed`: the tap-to-start screen was tapped.
    virtual bool tapCanvasPressed() const = 0;
    // `_gameplayStarted`: the controls were enabled.
    virtual bool gameplayStarted() const = 0;
    // `_gameDecision`: the race is decided (the result shows).
    virtual bool gameDecision() const = 0;
    // The pause dialog is open (`OnPause()` without `OnResume()` since).
    virtual bool paused() const = 0;

    // --- operations ---
    // `playClip`: entry `clip` of the race's interface clips, once on the interface source.
    virtual void playClip(UIClips clip) = 0;
    // `OnDemoPause()` / `OnDemoResume()`: the demo race's stop and go (time scale 0 / 1).
    virtual void OnDemoPause() = 0;
    virtual void OnDemoResume() = 0;
    // The same operations the on-screen buttons call, for the keyboard and the gamepad:
    // `tapStartCanvas()` (tap-to-start), `playerRespawner()` (respawn button), `OnPause()`
    // and `OnResume()` (pause button and the pause dialog's resume).
    virtual void tapStartCanvas() = 0;
    virtual void playerRespawner() = 0;
    virtual void OnPause() = 0;
    virtual void OnResume() = 0;
    // The confirm key (Enter, or the gamepad's A) on an open race dialog: the pause
    // dialog's resume, the result dialog's next, the repair dialog's next (leave without
    // repairing). Returns false when no race dialog is open, so the key does nothing.
    virtual bool confirmOpenDialog() = 0;

protected:
    ~RaceCentral() = default;
};

// The demo race's tutorial (`Demogameplay`), told when the player did what a hint asked.
class DemoTutorial {
public:
    // Releases the steering hint: true when it was showing and the game resumes; false
    // when no hint has been shown yet (the driving inputs ask again next frame).
    virtual bool DActivateDemoButton() = 0;
    // Releases the NOS hint and resumes the game.
    virtual void DActivateDemoNosButton() = 0;

protected:
    ~DemoTutorial() = default;
};

// The race HUD as the race's standings, lap counting, modes and demo tutorial use it.
class RaceHud {
public:
    // `_generalSeconds`: seconds on the race clock (it stands still while paused).
    virtual float generalSeconds() const = 0;
    // `_playerPosition`, `_playerLapCount`, `_bestTime`: nothing when the HUD has none.
    virtual platform::ui::Text* playerPositionText() const = 0;
    virtual platform::ui::Text* lapCountText() const = 0;
    virtual platform::ui::Text* bestTimeText() const = 0;
    // `_wrongWayObject`.
    virtual platform::GameObject* wrongWayObject() const = 0;
    // The player gained a place.
    virtual void playPlayerPositionAnimation(int position) = 0;
    // A lap time as text, with the lap sound; the same text without the sound.
    virtual std::string getTimeRepresentation(float seconds) = 0;
    virtual std::string getTimeRepresentationClassic(float seconds) = 0;
    // `_isDemoMode`, set by the demo race's tutorial.
    virtual void setDemoMode(bool demo) = 0;
    // Opens the control-select panel 2 s later (the demo race, at the start signal).
    virtual void enableControlSelectPanel() = 0;

protected:
    ~RaceHud() = default;
};

// The `RaceCentral` on the object tagged "Gamemanager"; nothing when there is none.
RaceCentral* findRaceCentral(const platform::Scene& scene);
// The `DemoTutorial` on the object tagged "Demo"; nothing when there is none.
DemoTutorial* findDemoTutorial(const platform::Scene& scene);

}  // namespace car
