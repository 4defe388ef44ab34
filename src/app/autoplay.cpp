#include "app/autoplay.h"

#include "car/nos_handler.h"
#include "platform/engine.h"
#include "platform/ui/ui_actions.h"
#include "race/computer_driver.h"
#include "race/demo_gameplay.h"
#include "race/gamemanager.h"
#include "vehicle/trelk_car_controller.h"

namespace app {
namespace {

constexpr double kReactionSeconds = 0.5;
constexpr float kNosToFire = 0.6f;  // share of a full tank
constexpr float kNosFromSpeed = 60;  // km/h: below it the boost only spins the wheels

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
    if (auto* tutorial = demoTutorial(*manager)) {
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
    if (manager->gameDecision() || manager->paused()) {
        manager->confirmOpenDialog();
        return;
    }
    if (manager->gameplayStarted()) useNos();
}

Demogameplay* Autoplay::demoTutorial(const Gamemanager& manager) {
    // Only the demo race has one; it is looked up once a race, not at every action (a search
    // through every object of the scene).
    if (!manager.demoRace()) return nullptr;
    if (tutorialRace_ != manager.gameObject().id()) {
        tutorialRace_ = manager.gameObject().id();
        tutorial_ = scene().findComponent<Demogameplay>();
    }
    return tutorial_;
}

// Like a player, it fires the NOS (both levels) once the car is rolling and the tank holds
// enough for a good boost. It presses the HUD's NOS control, so a locked or hidden control
// (the demo race before its NOS hint, the pause) is left alone.
void Autoplay::useNos() {
    auto* car = Gamemanager::_player;
    auto* nos = car ? car->getComponent<car::NosHandler>() : nullptr;
    auto* controller = car ? car->getComponent<vehicle::Trelk_CarControllerV3>() : nullptr;
    if (!nos || !controller || nos->_nosLevel >= 2) return;
    const bool worthIt = controller->NoS >= kNosToFire * controller->MaxNoSAmmount && controller->speed >= kNosFromSpeed;
    if (nos->_nosLevel == 0 && !worthIt) return;
    press(scene(), "NOS Button");
}

}  // namespace app
