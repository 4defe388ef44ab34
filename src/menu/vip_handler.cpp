/*
 * Pages through the VIP levels and sells the next one. load fills two parallel lists, benefits and
 * prices; start picks up the menu's managers and draws the page, and the arrows redraw it through
 * loadVipInfo. The page on display (_currentVipIndex) and the level owned (the "Vip Level"
 * preference) are independent. With a confirmation component present, a purchase passes through
 * purchaseVipLevel twice: first to ask, then, from the stored step, to pay.
 */
#include "menu/vip_handler.h"

#include <algorithm>

#include "garage/shop_manager.h"
#include "platform/content_file.h"
#include "menu/main_menu_manager.h"
#include "menu/scene_helpers.h"
#include "menu/sound_manager.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/text.h"

namespace {
// A benefit with its sign: "+10 %" for a reward that grows, "-5 %" for a price or damage that falls.
std::string raise(int p) { return "+" + std::to_string(p) + " %"; }
std::string cut(int p) { return "-" + std::to_string(p) + " %"; }
// Zero means the level lacks this benefit: 0 gives "-", 15 gives "+15 %".
std::string raiseOrDash(int p) { return p == 0 ? "-" : raise(p); }
}  // namespace

void VIPHandler::VIPContainer::fields(platform::FieldVisitor& v) {
    v.field("_levelReward", _levelReward);
    v.field("_upgradeFeeOff", _upgradeFeeOff);
    v.field("_carBuyOff", _carBuyOff);
    v.field("_carDemageOff", _carDemageOff);
    v.field("_taskReward", _taskReward);
    v.field("_paintForFree", _paintForFree);
    v.field("_achievementReward", _achievementReward);
}

void VIPHandler::fields(platform::FieldVisitor& v) {
    v.field("content", _contentFile);
    v.ref("_currentVipLevel", _currentVipLevel);
    v.refs("_vipTexts", _vipTexts);
    v.ref("_vipButton", _vipButton);
    v.ref("_vipCost", _vipCost);
    v.field("_vipLevelCost", _vipLevelCost);
    v.records("_vips", _vips);
}

void VIPHandler::load() {
    if (!_contentFile.empty())
        platform::readContentFile(engine(), _contentFile, [this](platform::FieldVisitor& v) {
            v.field("_vipLevelCost", _vipLevelCost);
            v.records("_vips", _vips);
        });
    // A mismatch is only logged; the bounds checks in loadVipInfo and purchaseVipLevel keep a
    // short list from being read past its end.
    if (_vips.size() != size_t(MAX_VIP) || _vipLevelCost.size() != size_t(MAX_VIP))
        platform::log::error("VIP: the levels list has " + std::to_string(_vips.size()) + " levels and " +
                             std::to_string(_vipLevelCost.size()) + " prices; it needs " + std::to_string(MAX_VIP) +
                             " of each, and levels without both are not sold");
}

void VIPHandler::start() {
    // These pointers are copied once, so MainMenuManager has to set them before this start runs.
    // The methods below check each for null before using it.
    _localSoundManager = MainMenuManager::_localSoundManager;
    _localShopManager = MainMenuManager::_localShopManager;
    _localMainMenuManager = MainMenuManager::_localMainMenuManager;
    _spendConfirmation = gameObject().getComponent<SpendConfirmation>();
    loadVipInfo(_currentVipIndex);
}

// The enum's number is the index, so _vipTexts has to be listed in the order of VIPFields; a list
// that is too short gives null.
platform::ui::Text* VIPHandler::vipText(VIPFields field) const {
    size_t i = size_t(field);
    return i < _vipTexts.size() ? _vipTexts[i] : nullptr;
}

void VIPHandler::loadVipInfo(int _index) {
    // An index outside the list leaves both the page and _currentVipIndex as they were.
    if (_index < 0 || size_t(_index) >= _vips.size()) return;
    int level = engine().prefs().getInt("Vip Level", 0);
    const VIPContainer& vip = _vips[size_t(_index)];
    menu::setText(_currentVipLevel, std::to_string(level) + "\nVIP");
    menu::setText(vipText(VIPFields::Header), "VIP " + std::to_string(_index + 1));
    menu::setText(vipText(VIPFields::Level_Reward), raise(vip._levelReward));
    menu::setText(vipText(VIPFields::Upgrade_OFF), cut(vip._upgradeFeeOff));
    menu::setText(vipText(VIPFields::Car_OFF), cut(vip._carBuyOff));
    menu::setText(vipText(VIPFields::Demage_OFF), cut(vip._carDemageOff));
    menu::setText(vipText(VIPFields::Task_Reward), raiseOrDash(vip._taskReward));
    menu::setText(vipText(VIPFields::Achievement), raiseOrDash(vip._achievementReward));
    menu::setText(vipText(VIPFields::Paint), vip._paintForFree ? "Free" : "-");
    // The owned level doubles as the index of the next price: owning level 2 shows
    // _vipLevelCost[2], the price of level 3. At MAX_VIP there is no next price, so the button
    // goes.
    if (level < MAX_VIP && level >= MIN_VIP && size_t(level) < _vipLevelCost.size()) {
        menu::setText(_vipCost, std::to_string(_vipLevelCost[size_t(level)]));
    } else {
        menu::setShown(_vipButton, false);
    }
    _currentVipIndex = _index;
}

void VIPHandler::OnNextVip() {
    if (_vips.empty()) return;
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Click);
    // Paging wraps round: with five levels, index 4 is followed by 0, and OnPreviousVip goes from
    // 0 back to 4.
    int last = int(_vips.size()) - 1;
    loadVipInfo(_currentVipIndex >= last ? 0 : _currentVipIndex + 1);
}

void VIPHandler::OnPreviousVip() {
    if (_vips.empty()) return;
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Click);
    int last = int(_vips.size()) - 1;
    loadVipInfo(_currentVipIndex <= 0 ? last : _currentVipIndex - 1);
}

void VIPHandler::OnPurchseVipLevel() { purchaseVipLevel(false); }

void VIPHandler::purchaseVipLevel(bool confirmed) {
    auto& prefs = engine().prefs();
    int level = prefs.getInt("Vip Level", 0);
    // Levels are bought in order, whichever one is on display; there is none past the fifth.
    if (level < MIN_VIP || level >= MAX_VIP || size_t(level) >= _vipLevelCost.size() || size_t(level) >= _vips.size()) {
        menu::setShown(_vipButton, false);
        return;
    }
    if (!_localShopManager) return;
    int price = _vipLevelCost[size_t(level)];
    // Checked on both passes, since the balance may have changed while the question was open.
    if (ShopManager::getDiamondAmmount(prefs) < price) {
        if (_localMainMenuManager) _localMainMenuManager->OnOpenShopShortOf(ShortOf::Diamonds);
        return;
    }
    // Without a confirmation component the purchase goes straight through.
    if (!confirmed && _spendConfirmation) {
        // The step keeps the level but not the price, which the second pass looks up again. It
        // also captures this, so the page has to outlive the open question.
        _spendConfirmation->askToSpendDiamonds("Buy VIP level " + std::to_string(level + 1) + "?", price, [this, level] {
            // Only the level that was asked about: a second answer finds it bought.
            if (engine().prefs().getInt("Vip Level", 0) == level) purchaseVipLevel(true);
        });
        return;
    }
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Reward);
    // There is no early return from here on, so payment, bonuses and the new level are handled in
    // one run.
    _localShopManager->deduceDiamonds(price);
    const VIPContainer& vip = _vips[size_t(level)];
    // The bonuses overwrite those of the level before and do not add up: 5 followed by 10 leaves
    // 10. They are stored as values, so a later change to the content file does not reach a level
    // already bought.
    prefs.setInt("Level Reward VIP", vip._levelReward);
    prefs.setInt("Upgrade Fee VIP", vip._upgradeFeeOff);
    prefs.setInt("Car Buy VIP", vip._carBuyOff);
    prefs.setInt("Car Demage VIP", vip._carDemageOff);
    prefs.setInt("Task Reward VIP", vip._taskReward);
    prefs.setInt("Paint VIP", vip._paintForFree ? 1 : 0);
    prefs.setInt("Achievement Reward VIP", vip._achievementReward);
    prefs.setInt("Vip Level", level + 1);
    // Follows the write of "Vip Level" because the redraw reads it back to show the new level and
    // the next price.
    loadVipInfo(_currentVipIndex);
    _localShopManager->updatePaintWindow();
    _localShopManager->refreshCarProperties();
}
