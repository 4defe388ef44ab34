// The garage's special panels (upgrade, paint, repair): a stack of its own, apart from the
// window stack, closed by back only once no window is open.
#include "damage/demage_handler.h"
#include "garage/shop_manager.h"
#include "menu/main_menu_manager.h"
#include "menu/scene_helpers.h"

namespace {
constexpr const char* kNextButtonName = "Next";
// A car this damaged (or more) cannot be taken to level selection.
constexpr int kUnfitDamage = 60;
}  // namespace

void MainMenuManager::addSpecialStackEvent(std::function<void()> callback) { _specialStackevents.add(std::move(callback)); }

void MainMenuManager::specialStackOpenModule(SpecialPanels panel) {
    size_t i = size_t(panel);
    if (i >= _specialPanels.size()) return;
    SpecialPanelModule& module = _specialPanels[i];
    _specialPanelStatus = true;
    if (_localDemageHandler) _localDemageHandler->dActivateNotificationPanel();
    _localSpecialStack.push_back(&module);
    for (auto* o : module._toDActivateModule) menu::setShown(o, false);
    for (auto* o : module._toActivateModule) menu::setShown(o, true);
}

void MainMenuManager::specialStackCloseModule() {
    if (_localSpecialStack.empty()) return;
    _specialPanelStatus = false;
    if (_localDemageHandler) _localDemageHandler->activateNotificationPanel();
    SpecialPanelModule& module = *_localSpecialStack.back();
    _localSpecialStack.pop_back();
    for (auto* o : module._toActivateModule) menu::setShown(o, false);
    for (auto* o : module._toDActivateModule) {
        if (o && o->name() == kNextButtonName) {
            bool carFit = _localDemageHandler && !_localDemageHandler->_repairingStatus &&
                          _localDemageHandler->_localDemage < kUnfitDamage;
            if (!carFit) continue;
        }
        menu::setShown(o, true);
    }
    if (!_specialStackevents.empty()) {
        // Cleared before raising: a callback that registers another one gets the next close.
        OnBackEvents pending = _specialStackevents;
        _specialStackevents.clear();
        pending.raise();
    }
}

void MainMenuManager::OnCarUpdate() {
    playSound(InterfaceClips::Open);
    specialStackOpenModule(SpecialPanels::UpgradePanel);
    if (_localShopManager) _localShopManager->UpdateUpgradePanels();
}

void MainMenuManager::OnPaintPanel() {
    playSound(InterfaceClips::Open);
    specialStackOpenModule(SpecialPanels::PaintPanel);
    if (_localShopManager) _localShopManager->OnOpenPaintWindow();
}

void MainMenuManager::OnRepairPanel() {
    playSound(InterfaceClips::Open);
    specialStackOpenModule(SpecialPanels::RepairPanel);
    if (_localDemageHandler) _localDemageHandler->OnOpenDemage();
}
