/*
 * Holds at most one spend step: askToSpendDiamonds stores it and opens the dialog, then
 * OnConfirmSpend or OnCancelSpend empties it and hides the dialog. The balance is read only for
 * display. No diamonds are deducted here, so the stored step has to do that itself.
 */
#include "menu/spend_confirm_dialog.h"

#include "garage/shop_manager.h"
#include "menu/scene_helpers.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"

void SpendConfirmDialog::fields(platform::FieldVisitor& v) {
    v.ref("_dialog", _dialog);
    v.ref("_whatText", _whatText);
    v.ref("_priceText", _priceText);
    v.ref("_balanceText", _balanceText);
}

void SpendConfirmDialog::load() {
    _sound = gameObject().getComponent<InterfaceSound>();
    menu::setShown(_dialog, false);
}

void SpendConfirmDialog::askToSpendDiamonds(const std::string& what, int price, std::function<void()> spend) {
    int balance = ShopManager::getDiamondAmmount(engine().prefs());
    // A question asked while another is open replaces its step, and the earlier one never runs.
    _spend = std::move(spend);
    menu::setText(_whatText, what);
    menu::setText(_priceText, std::to_string(price) + " diamonds");
    menu::setText(_balanceText, "You will have " + std::to_string(balance - price) + " diamonds left");
    menu::setShown(_dialog, true);
    if (_sound) _sound->OnPlayInterfaceSound(InterfaceClips::Open);
    platform::log::info("spend: asks to confirm " + std::to_string(price) + " diamonds for \"" + what + "\"");
}

void SpendConfirmDialog::OnConfirmSpend() {
    // Taken before it runs: a second press (or a spend step that asks again) finds nothing.
    auto spend = std::move(_spend);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for
    // asking() to turn false.
    _spend = nullptr;
    menu::setShown(_dialog, false);
    if (!spend) return;
    spend();
}

void SpendConfirmDialog::OnCancelSpend() {
    // Read before the step is dropped, so a cancel with nothing pending stays silent.
    bool wasAsking = bool(_spend);
    _spend = nullptr;
    menu::setShown(_dialog, false);
    if (wasAsking && _sound) _sound->OnPlayInterfaceSound(InterfaceClips::Close);
}
