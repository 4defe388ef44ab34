/*
 * Shows the stored damage of the selected car and sells its repair, for gold with a waiting time
 * or for diamonds while that time runs. The store holds the lasting state, and the members are a
 * working copy of it: checkRepairStatus rereads them and starts or stops the repeating step, and
 * updateDemageVisuals turns them into widgets. Code that changes a repair runs the two in that
 * order, because the visuals pick the currency from the _repairingStatus that checkRepairStatus
 * sets.
 */
#include "damage/gameplay_demage_handler.h"

#include "car/race_links.h"
#include "garage/garage_text.h"
#include "garage/shop_manager.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scenes.h"
#include "platform/transform.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "record/clock_stamp.h"
#include "record/date_handler.h"
#include "record/session_variables.h"

namespace {

// These strings stand for the methods repairing() and leave(). The same string starts, queries and
// cancels the repeating step, so it must stay in line with the registered name.
const char* const REPAIR_STEP = "repairing";
const char* const LEAVE_STEP = "leave";
// This sets only how often the label and the end are checked. The end itself follows from the
// start stamp, so a finished repair can go unnoticed for about 5 s.
constexpr double REPAIR_STEP_SECONDS = 5;

}  // namespace

void GameplayDemageHandler::fields(platform::FieldVisitor& v) {
    v.ref("_repairCostObject", _repairCostObject);
    v.ref("_repairCostText", _repairCostText);
    v.ref("_demageBar", _demageBar);
    v.ref("_repairTimer", _repairTimer);
    v.ref("_repairButton", _repairButton);
    v.ref("_repairNowButton", _repairNowButton);
    v.field("_coin", _coin);
    v.field("_diamond", _diamond);
    v.ref("_costImage", _costImage);
    v.ref("_demageArrow", _demageArrow);
    v.ref("_loading", _loading);
}

void GameplayDemageHandler::load() {
    _localGamemanager = car::findRaceCentral(scene());
    SELECTED_INDEX = 1;
    REAL_INDEX = SessionVariables::getSelecteCar(engine().prefs());
}

void GameplayDemageHandler::playClip(car::UIClips clip) {
    if (_localGamemanager) _localGamemanager->playClip(clip);
}

// Damage 37 gives a bar scale of 0.37, a cost of 37 x 15 = 555 gold and 4 minutes. The length of a
// running repair is worked out here again each time, so the stored damage has to stay as it is
// until the repair ends.
void GameplayDemageHandler::updateDemageValues() {
    _localDemage = damage::carDemage(engine().prefs(), REAL_INDEX);
    _demageAmmountVisual = float(_localDemage) / 100.0f;
    if (_demageBar) _demageBar->transform().setLocalScale({_demageAmmountVisual, 1, 1});
    _demageRepairCost = damage::repairCost(_localDemage);
    REPAIR_TIME = damage::raceRepairMinutes(_localDemage);
}

void GameplayDemageHandler::updateDemageVisuals() {
    updateDemageValues();
    const auto& prefs = engine().prefs();
    // No damage is tested first, so such a car offers neither repair, whatever _repairingStatus
    // says.
    if (_localDemage <= 0) {
        garage::setShown(_demageArrow, false);
        garage::setShown(_repairButton, false);
        garage::setShown(_repairCostObject, false);
        garage::setShown(_repairNowButton, false);
    } else if (_repairingStatus) {
        if (_costImage) _costImage->setTexture(_diamond);
        garage::setText(_repairCostText, std::to_string(damage::INSTANT_REPAIR_COST) + "(Owned Diamonds " +
                                             std::to_string(ShopManager::getDiamondAmmount(prefs)) + ")");
        garage::setShown(_demageArrow, true);
        garage::setShown(_repairCostObject, true);
        garage::setShown(_repairNowButton, true);
        garage::setShown(_repairButton, false);
    } else {
        if (_costImage) _costImage->setTexture(_coin);
        garage::setText(_repairCostText, std::to_string(_demageRepairCost) + "(Owned Gold " +
                                             std::to_string(ShopManager::getGoldAmmount(prefs)) + ")");
        garage::setShown(_repairNowButton, false);
        garage::setShown(_demageArrow, false);
        garage::setShown(_repairCostObject, true);
        garage::setShown(_repairButton, true);
    }
}

void GameplayDemageHandler::OnOpenDemage() { updateDemageVisuals(); }

void GameplayDemageHandler::checkRepairStatus(int _selectedIndex, int _realCarIndex) {
    SELECTED_INDEX = _selectedIndex;
    REAL_INDEX = _realCarIndex;
    // A step left over from another selection is stopped, so that the one started below fires at
    // once for the new car.
    if (LAST_SELECTED_INDEX != SELECTED_INDEX) cancelInvoke(REPAIR_STEP);
    updateDemageValues();
    if (engine().prefs().hasKey(damage::repairingKey(REAL_INDEX))) {
        _repairingStatus = true;
        // This also resumes a repair begun earlier, since beginRepair keeps an existing stamp.
        // Without the isInvoking test, repairing(), which calls this method, would schedule itself
        // anew on every step.
        if (!isInvoking(REPAIR_STEP)) startRepairing();
    } else {
        _repairingStatus = false;
        garage::setText(_repairTimer, _localDemage <= 0 ? "No damage" : "Condition");
        cancelInvoke(REPAIR_STEP);
    }
    LAST_SELECTED_INDEX = _selectedIndex;
    LAST_REAL_INDEX = _realCarIndex;
}

void GameplayDemageHandler::OnRepair() {
    auto& prefs = engine().prefs();
    if (_repairingStatus || _localDemage <= 0) return;  // nothing to pay for: the button is not offered
    if (ShopManager::getGoldAmmount(prefs) < _demageRepairCost) {
        playClip(car::UIClips::Error);
        return;
    }
    ShopManager::deduceGold(prefs, _demageRepairCost, true);
    playClip(car::UIClips::GPButtonClick);
    // The first step comes with no delay and, through checkRepairStatus, sets _repairingStatus,
    // which swaps the gold button for the diamond one.
    startRepairing();
}

void GameplayDemageHandler::startRepairing() {
    damage::beginRepair(engine().prefs(), engine().clock(), REAL_INDEX);
    invokeRepeating(REPAIR_STEP, 0, REPAIR_STEP_SECONDS);
}

void GameplayDemageHandler::finishRepair() {
    damage::completeRepair(engine().prefs(), REAL_INDEX);
    garage::setText(_repairTimer, "No damage");
}

void GameplayDemageHandler::repairing() {
    if (damage::repairDue(engine().prefs(), engine().clock(), REAL_INDEX, REPAIR_TIME, TIME_LEFT_TILL_REPAIR)) {
        finishRepair();
        playClip(car::UIClips::InstantRepair);
    } else {
        garage::setText(_repairTimer, "Repairing " + TIME_LEFT_TILL_REPAIR);
    }
    // After a finished repair the marker is gone, so this call cancels the repeating step; during
    // a repair it leaves the step running.
    checkRepairStatus(SELECTED_INDEX, REAL_INDEX);
    updateDemageVisuals();
}

void GameplayDemageHandler::OnRepairNow() {
    auto& prefs = engine().prefs();
    if (!_repairingStatus) return;  // only offered while a timed repair runs
    if (ShopManager::getDiamondAmmount(prefs) < damage::INSTANT_REPAIR_COST) {
        playClip(car::UIClips::Error);
        return;
    }
    ShopManager::deduceDiamonds(prefs, damage::INSTANT_REPAIR_COST, true);
    finishRepair();
    // finishRepair has deleted the marker, so this stops the repeating step and clears
    // _repairingStatus before the widgets are redrawn.
    checkRepairStatus(SELECTED_INDEX, REAL_INDEX);
    playClip(car::UIClips::InstantRepair);
    updateDemageVisuals();
}

void GameplayDemageHandler::OnVideoCash() {
    playClip(car::UIClips::Coin);
    if (showRewardedVideo) showRewardedVideo(engine(), kVideoGold, 0);
}

void GameplayDemageHandler::OnNext() {
    garage::setShown(_loading, true);
    invoke(LEAVE_STEP, kLeaveDelay);
}

// The first departure finds "Demo" unset, stores 1 and goes to "Splash"; later ones find the 1 and
// go to "Main Menu".
void GameplayDemageHandler::leave() {
    auto& prefs = engine().prefs();
    if (prefs.getInt("Demo", 0) == 1) {
        engine().scenes().loadSceneAsync("Main Menu");
    } else {
        prefs.setInt("Demo", 1);
        engine().scenes().loadSceneAsync("Splash");
    }
}

// Unlike OnNext this loads at once, with no delay, and leaves "Demo" alone.
void GameplayDemageHandler::OnMenu() {
    garage::setShown(_loading, true);
    engine().scenes().loadScene("Main Menu");
}
