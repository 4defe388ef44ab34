/*
 * Pauses the demo race at an alert volume, shows the matching hint and resumes once the hint is
 * dismissed. A `DemoNotifier` finds the tutorial on its parent at start and calls it when its
 * trigger is entered. The alert methods collect the tagged buttons and show each one's first
 * child; the `DActivate` methods hide those same children and resume the race.
 */
#include "race/demo_gameplay.h"

#include "car/car_dash_board.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/selectable.h"
#include "race/gamemanager.h"
#include "race/race_dashboard.h"

namespace {
// Null when there is no object or no child; `setShown` ignores null, so a button without a child
// is passed over.
platform::GameObject* firstChild(platform::GameObject* object) {
    if (!object || object->transform().children().empty()) return nullptr;
    return &object->transform().children().front()->gameObject();
}
void setShown(platform::GameObject* object, bool shown) {
    if (object) object->setActive(shown);
}
}  // namespace

void Demogameplay::load() {
    // The tutorial belongs to the demo race; the demo track raced from the menu has none.
    if (auto* manager = Gamemanager::_gameManagerInstantce; manager && !manager->demoRace()) {
        // Reached only when a manager exists and says this is not the demo race; without a manager
        // the tutorial stays active.
        gameObject().setActive(false);
        return;
    }
    if (auto* board = scene().findWithTag("Dash Board")) _dashBoard = board->getComponent<car::CarDashBoard>();
    if (auto* manager = scene().findWithTag("Gamemanager")) _gameManager = manager->getComponent<Gamemanager>();
    if (_dashBoard) {
        _dashBoard->_isDemoMode = true;
        car::CarDashBoard* board = _dashBoard;
        // The panel waits for the start event instead of opening at load. The callback captures
        // the board, not this component.
        Gamemanager::_startGame.add([board] { board->enableControlSelectPanel(); });
    }
}

void Demogameplay::OnDriftAlert() {
    platform::log::info("demo alert: steer");
    if (_gameManager) _gameManager->OnDemoPause();
    // Kept in a member so that dismissing the hint hides the buttons that were shown.
    _demoButton = scene().findAllWithTag("Demo Button");
    _demoButtonFound = true;
    _hint = Hint::Steer;
    for (auto* button : _demoButton) setShown(firstChild(button), true);
}

void Demogameplay::OnNosAlert() {
    platform::log::info("demo alert: nos");
    if (_gameManager) _gameManager->OnDemoPause();
    _demoNos = scene().findAllWithTag("Demo Nos");
    _hint = Hint::Nos;
    for (auto* button : _demoNos) {
        // Stays switched on after the hint is hidden; only the child is hidden again.
        if (auto* selectable = button->getComponent<platform::ui::Selectable>()) selectable->setInteractable(true);
        setShown(firstChild(button), true);
    }
}

bool Demogameplay::DActivateDemoButton() {
    // Before the first steer alert nothing is hidden or resumed. The flag stays set afterwards, so
    // later calls return true.
    if (!_demoButtonFound) {
        platform::log::info("Demo still empty");
        return false;
    }
    for (auto* button : _demoButton) setShown(firstChild(button), false);
    _hint = Hint::None;
    if (_gameManager) _gameManager->OnDemoResume();
    return true;
}

void Demogameplay::DActivateDemoNosButton() {
    for (auto* button : _demoNos) setShown(firstChild(button), false);
    _hint = Hint::None;
    if (_gameManager) _gameManager->OnDemoResume();
}

void DemoNotifier::fields(platform::FieldVisitor& v) {
    v.field("_driftAlert", _driftAlert);
    v.field("_nosAlert", _nosAlert);
}

void DemoNotifier::start() {
    if (auto* parent = transform().parent()) _demo = parent->gameObject().getComponent<Demogameplay>();
    if (!_demo) platform::log::error("race: the demo alert \"" + gameObject().name() + "\" is not under the demo tutorial");
}

// The two flags are tested separately: with both set, both alerts run and the hint ends as `Nos`.
void DemoNotifier::onTriggerEnter(const platform::TriggerEvent&) {
    if (!_demo) return;
    if (_driftAlert) _demo->OnDriftAlert();
    if (_nosAlert) _demo->OnNosAlert();
}

void DemoLoad::start() { invoke("LoadDemoScene", 2.0); }

void DemoLoad::LoadDemoScene() { engine().scenes().loadSceneAsync("Gameplay"); }
