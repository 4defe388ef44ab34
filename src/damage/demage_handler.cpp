/*
 * Shows one car's damage in the garage and runs its repair, either timed and paid in gold or
 * finished at once for diamonds. checkRepairStatus selects the car and reads from the preferences
 * whether a repair is running; the damage then gives the bar, cost and repair time, and
 * updateDemageVisuals shows what is on offer. A repeating step re-checks a running repair until it
 * is due. The other steps work on the car last passed to checkRepairStatus, so that call must come
 * first.
 */
#include "damage/demage_handler.h"

#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "menu/menu_links.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "record/clock_stamp.h"
#include "record/date_handler.h"

namespace {

const char* const REPAIR_STEP = "repairing";
constexpr double REPAIR_STEP_SECONDS = 5;

}  // namespace

void DemageHandler::RepairingPanel::fields(platform::FieldVisitor& v) {
    v.ref("repairNotificationPanel", repairNotificationPanel);
    v.ref("_repairTimer", _repairTimer);
    v.ref("_demageBar", _demageBar);
}

void DemageHandler::fields(platform::FieldVisitor& v) {
    v.ref("_repairCostObject", _repairCostObject);
    v.ref("_repairCostText", _repairCostText);
    v.ref("_demageBar", _demageBar);
    v.ref("_repairTimer", _repairTimer);
    v.ref("_repairButton", _repairButton);
    v.ref("_repairNowButton", _repairNowButton);
    v.record("_repairNotificationPanel", _repairNotificationPanel);
    v.ref("_nextButton", _nextButton);
    v.field("_coin", _coin);
    v.field("_diamond", _diamond);
    v.ref("_costImage", _costImage);
    v.ref("_demageNotification", _demageNotification);
    v.ref("_demageArrow", _demageArrow);
}

void DemageHandler::load() { takeReferences(); }

// The garage may show its first car (and ask for its repair state) before this component's
// own load step has run, so the references are also taken on first use.
void DemageHandler::takeReferences() {
    // Set whatever the lookups find, so checkRepairStatus does not search again; an absent
    // component stays null and is checked where it is used.
    _referencesTaken = true;
    auto& self = gameObject();
    _localDateHandler = self.getComponent<DateHandler>();
    _localSoundManager = self.getComponent<InterfaceSound>();
    _localMainMenuManager = self.getComponent<MenuShell>();
    _spendConfirmation = self.getComponent<SpendConfirmation>();
    _localShopManager = self.getComponent<ShopManager>();
}

void DemageHandler::playSound(InterfaceClips clip) {
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(clip);
}

void DemageHandler::setNotificationShown(bool shown) {
    garage::setShown(_repairNotificationPanel.repairNotificationPanel, shown);
}

void DemageHandler::updateDemageValues() {
    // Damage of 40 gives a bar scale of 0.4. Cost and repair time come from the same reading, so
    // they match the bar.
    _localDemage = damage::carDemage(engine().prefs(), REAL_INDEX);
    _demageAmmountVisual = float(_localDemage) / 100.0f;
    // A bar wider than full shows damage above 100 as it is.
    platform::Vec3 barScale{_demageAmmountVisual, 1, 1};
    if (_demageBar) _demageBar->transform().setLocalScale(barScale);
    if (_repairNotificationPanel._demageBar) _repairNotificationPanel._demageBar->transform().setLocalScale(barScale);
    _demageRepairCost = damage::repairCost(_localDemage);
    REPAIR_TIME = damage::garageRepairMinutes(_localDemage);
}

// Picks one of three states: no damage hides the arrow, cost and both buttons; a running repair
// offers the instant finish at its fixed diamond price; otherwise the timed repair is offered for
// gold. Whether a repair is running comes from the last checkRepairStatus, not from a fresh read.
void DemageHandler::updateDemageVisuals() {
    updateDemageValues();
    if (_localDemage <= 0) {
        garage::setShown(_demageArrow, false);
        garage::setShown(_repairButton, false);
        garage::setShown(_repairCostObject, false);
        garage::setShown(_repairNowButton, false);
    } else if (_repairingStatus) {
        if (_costImage) _costImage->setTexture(_diamond);
        garage::setText(_repairCostText, std::to_string(damage::INSTANT_REPAIR_COST));
        garage::setShown(_demageArrow, true);
        garage::setShown(_repairCostObject, true);
        garage::setShown(_repairNowButton, true);
        garage::setShown(_repairButton, false);
    } else {
        if (_costImage) _costImage->setTexture(_coin);
        garage::setText(_repairCostText, std::to_string(_demageRepairCost));
        garage::setShown(_repairNowButton, false);
        garage::setShown(_demageArrow, false);
        garage::setShown(_repairCostObject, true);
        garage::setShown(_repairButton, true);
    }
}

void DemageHandler::OnOpenDemage() { updateDemageVisuals(); }

void DemageHandler::checkRepairStatus(int _selectedIndex, int _realCarIndex) {
    if (!_referencesTaken) takeReferences();
    auto& prefs = engine().prefs();
    SELECTED_INDEX = _selectedIndex;
    REAL_INDEX = _realCarIndex;
    // The repeating step works on REAL_INDEX, which may just have changed, so a step left from the
    // previous car is stopped here. If this car is under repair, its own step starts below.
    if (LAST_SELECTED_INDEX != SELECTED_INDEX) cancelInvoke(REPAIR_STEP);
    updateDemageValues();
    // The stored key marks a running repair, so one begun earlier is picked up again when its car
    // is shown.
    if (prefs.hasKey(damage::repairingKey(REAL_INDEX))) {
        _repairingStatus = true;
        garage::setShown(_nextButton, false);
        activateNotificationPanel();
        // The repeating step itself calls this method, so without the check it would be scheduled
        // anew on each tick.
        if (!isInvoking(REPAIR_STEP)) startRepairing();
    } else {
        _repairingStatus = false;
        // An undamaged car says so (its bar is then all condition) instead of a bare heading.
        garage::setText(_repairTimer, _localDemage <= 0 ? "No damage" : "Condition");
        cancelInvoke(REPAIR_STEP);
        setNotificationShown(false);
        bool panelOpen = _localMainMenuManager && _localMainMenuManager->specialPanelStatus();
        bool owned = prefs.getInt("CarP#" + std::to_string(REAL_INDEX), 0) == 1;
        // At exactly UNRACEABLE_DEMAGE the button is already hidden and the notification below
        // already shows.
        garage::setShown(_nextButton, owned && !panelOpen && _localDemage < damage::UNRACEABLE_DEMAGE);
        garage::setShown(_demageNotification, _localDemage >= damage::UNRACEABLE_DEMAGE);
    }
    LAST_SELECTED_INDEX = _selectedIndex;
    LAST_REAL_INDEX = _realCarIndex;
}

void DemageHandler::OnRepair() {
    if (!_localShopManager) return;
    auto& prefs = engine().prefs();
    if (_repairingStatus || _localDemage <= 0) return;  // nothing to pay for: the button is not offered
    if (ShopManager::getGoldAmmount(prefs) < _demageRepairCost) {
        if (_localMainMenuManager) _localMainMenuManager->OnOpenShopShortOf(ShortOf::Gold);
        return;
    }
    _localShopManager->deduceGold(_demageRepairCost);
    playSound(InterfaceClips::Click);
    startRepairing();
}

void DemageHandler::startRepairing() {
    damage::beginRepair(engine().prefs(), engine().clock(), REAL_INDEX);
    // The zero delay makes the first step due at once instead of after 5 s, so the timer text and
    // _repairingStatus catch up quickly.
    invokeRepeating(REPAIR_STEP, 0, REPAIR_STEP_SECONDS);
}

void DemageHandler::finishRepair() {
    damage::completeRepair(engine().prefs(), REAL_INDEX);
    garage::setText(_repairTimer, "No damage");
}

void DemageHandler::repairing() {
    if (damage::repairDue(engine().prefs(), engine().clock(), REAL_INDEX, REPAIR_TIME, TIME_LEFT_TILL_REPAIR)) {
        finishRepair();
        garage::setShown(_nextButton, true);
        setNotificationShown(false);
        playSound(InterfaceClips::Repair);
    } else {
        garage::setText(_repairTimer, "Repairing " + TIME_LEFT_TILL_REPAIR);
        garage::setText(_repairNotificationPanel._repairTimer, TIME_LEFT_TILL_REPAIR);
        garage::setShown(_nextButton, false);
    }
    // Reads the key again: while it is there the step goes on; once it is gone the other branch
    // cancels the step and decides the next button by ownership, open panel and damage, overriding
    // the plain show above. It must precede updateDemageVisuals, which relies on the refreshed
    // _repairingStatus.
    checkRepairStatus(SELECTED_INDEX, REAL_INDEX);
    updateDemageVisuals();
}

void DemageHandler::OnRepairNow() { repairNow(false); }

void DemageHandler::repairNow(bool confirmed) {
    if (!_localShopManager) return;
    if (!_repairingStatus) return;  // only offered while a timed repair runs
    if (ShopManager::getDiamondAmmount(engine().prefs()) < damage::INSTANT_REPAIR_COST) {
        if (_localMainMenuManager) _localMainMenuManager->OnOpenShopShortOf(ShortOf::Diamonds);
        return;
    }
    if (!confirmed && _spendConfirmation) {
        int car = REAL_INDEX;
        // The answer may come after another car is shown, so the callback goes on only for the car
        // that was asked about. It re-enters with confirmed set, which skips the question but
        // repeats the running-repair and balance checks before diamonds are taken.
        _spendConfirmation->askToSpendDiamonds("Finish the repair now?", damage::INSTANT_REPAIR_COST, [this, car] {
            if (REAL_INDEX == car) repairNow(true);
        });
        return;
    }
    _localShopManager->deduceDiamonds(damage::INSTANT_REPAIR_COST);
    finishRepair();
    checkRepairStatus(SELECTED_INDEX, REAL_INDEX);
    playSound(InterfaceClips::Repair);
    updateDemageVisuals();
}

void DemageHandler::activateNotificationPanel() {
    platform::GameObject* panel = _repairNotificationPanel.repairNotificationPanel;
    if (!_repairingStatus) {
        setNotificationShown(false);
        return;
    }
    bool panelOpen = _localMainMenuManager && _localMainMenuManager->specialPanelStatus();
    // An open panel is left alone, since checkRepairStatus calls this on each repair tick, and it
    // is not opened while a special panel is up.
    if (panel && !panel->activeSelf() && !panelOpen) {
        garage::setShown(_nextButton, false);
        setNotificationShown(true);
    }
}

void DemageHandler::dActivateNotificationPanel() { setNotificationShown(false); }
