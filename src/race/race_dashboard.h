#pragma once
// What the race's standings, lap counting, modes and demo tutorial need from the race HUD:
// the race clock, the position, lap and best-lap texts, the wrong-way warning, the
// position animation and the demo's control-select panel. The HUD object is tagged
// "Dash Board"; `CarDashBoardLink` presents the car side's `car::CarDashBoard` so.
#include <string>

namespace platform {
class GameObject;
namespace ui {
class Text;
}
}  // namespace platform

class RaceDashboard {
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
    // A lap time as text, with the lap sound.
    virtual std::string getTimeRepresentation(float seconds) = 0;
    // The same text without the sound.
    virtual std::string getTimeRepresentationClassic(float seconds) = 0;
    // `_isDemoMode`, set by the demo race's tutorial.
    virtual void setDemoMode(bool demo) = 0;
    // Opens the control-select panel (the demo race, 2 s after the start).
    virtual void enableControlSelectPanel() = 0;

protected:
    ~RaceDashboard() = default;
};
