#include "app/autoplay.h"

#include "platform/engine.h"
#include "platform/ui/ui_actions.h"
#include "race/computer_driver.h"
#include "race/demo_gameplay.h"
#include "race/gamemanager.h"

namespace app {
namespace {

constexpr double kReactionSeconds = 0.5;

bool shown(platform::Scene& scene, const char* name) {
    auto* object = scene.findIncludingInactive(name);
    return object && platform::ui::isShown(*object);
}

bool press(platform::Scene& scene, const char* name) {
    auto* object = scene.findIncludingInactive(name);
    return object && !platform::ui::pressWidget(*object).has_value();
}

}  // namespace

Autoplay& Autoplay::attach(platform::Engine& engine) {
    auto& object = engine.scene().createObject("Autoplay");
    engine.scene().keepOnLoad(object);
    return object.addComponent<Autoplay>();
}

void Autoplay::update() {
    auto* manager = Gamemanager::_gameManagerInstantce;
    if (!manager || &manager->scene() != &scene()) return;
    playRace();
}

void Autoplay::playRace() {
    auto* manager = Gamemanager::_gameManagerInstantce;
    auto& s = scene();
    // The driver takes the wheel before the start and goes with the start signal.
    if (auto* car = Gamemanager::_player; car && car->id() != seatedCar_ && !manager->gameplayStarted()) {
        seatedCar_ = car->id();
        ComputerDriver::attachHeld(*car, 0);
    }
    const double now = engine().time().realtimeSinceStartup;
    if (now < nextAction_) return;
    nextAction_ = now + kReactionSeconds;

    if (!manager->tapCanvasPressed()) {
        if (!press(s, "Tap To Start Button")) manager->tapStartCanvas();
        return;
    }
    if (shown(s, "Control Select Panel")) {
        press(s, "Buttons Choice Button");
        return;
    }
    if (auto* tutorial = s.findComponent<Demogameplay>()) {
        // A hint waits for its action: steer for the drift alert, the NOS for the NOS alert.
        if (tutorial->shownHint() == Demogameplay::Hint::Steer) {
            tutorial->DActivateDemoButton();
            return;
        }
        if (tutorial->shownHint() == Demogameplay::Hint::Nos) {
            tutorial->DActivateDemoNosButton();
            return;
        }
    }
    if (manager->gameDecision() || manager->paused()) manager->confirmOpenDialog();
}

}  // namespace app
