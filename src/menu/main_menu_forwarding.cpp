// Buttons of the menu that play their sound (if any) and hand over to the component that
// does the work.
#include <algorithm>

#include "damage/demage_handler.h"
#include "garage/inapp_purchases.h"
#include "garage/shop_manager.h"
#include "menu/achievements_manager.h"
#include "menu/ads_manager.h"
#include "menu/level_selection_handler.h"
#include "menu/main_menu_manager.h"
#include "menu/player_profile.h"
#include "menu/rewards.h"
#include "menu/scene_helpers.h"
#include "menu/vip_handler.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui/ui_system.h"

namespace {
// The two diamond-for-gold deals of the shop.
constexpr int kDeal1Diamonds = 5, kDeal1Gold = 2500;
// Both deals trade at the same rate: 2500 / 5 and 25000 / 50 each give 500 gold for one diamond.
// Changing one number of a pair makes one deal better than the other.
constexpr int kDeal2Diamonds = 50, kDeal2Gold = 25000;
// What the video pop-ups pay.
constexpr int kVideoDiamonds = 50;
constexpr int kVideoCoins = 1500;

// An offer is found by the name of its button, so buttonName has to match the name of the scene
// object exactly. The price is in diamonds.
struct GiftOffer {
    const char* buttonName;
    int price;
};
constexpr GiftOffer kGiftOffers[] = {{"1st Offer", 200}, {"2nd Offer", 1000}};
}  // namespace

void MainMenuManager::OnLoadNextCar() {
    playSound(InterfaceClips::Close);
    // The sound comes before the null check, so the press is heard even when there is no component
    // to do the work. The class-wide pointers are null before load() has published them and again
    // after onDestroy().
    if (_localShopManager) _localShopManager->nextCar();
}

void MainMenuManager::OnLoadPreviousCar() {
    playSound(InterfaceClips::Close);
    if (_localShopManager) _localShopManager->previousCar();
}

void MainMenuManager::OnUnlockCars() {
    if (_localShopManager) _localShopManager->unlockCar();
}

void MainMenuManager::OnCollectReward() {
    if (_localRewards) _localRewards->collectReward();
}

void MainMenuManager::OnFreeVideoCoins() {
    playSound(InterfaceClips::Click);
    if (_localRewards) _localRewards->OnfreeVideoCoins();
}

void MainMenuManager::OnFreeVideoDiamonds() {
    playSound(InterfaceClips::Click);
    if (_localRewards) _localRewards->OnfreeVideoDiamonds();
}

void MainMenuManager::OnDiamondHeader() {
    playSound(InterfaceClips::Click);
    // Nothing goes on the window stack here, unlike in OnOpenShop(), so moving between tabs adds
    // no step for the back button.
    if (_localShopManager) _localShopManager->openWindow(ShopManager::ShopWindowsTabs::Get);
}

void MainMenuManager::OnVipHeader() {
    playSound(InterfaceClips::Click);
    if (_localShopManager) _localShopManager->openWindow(ShopManager::ShopWindowsTabs::Vip);
}

void MainMenuManager::OnGiftHeader() {
    playSound(InterfaceClips::Click);
    if (_localShopManager) _localShopManager->openWindow(ShopManager::ShopWindowsTabs::Gift);
}

void MainMenuManager::OnChangePlayerName() {
    if (_localPlayerProfile) _localPlayerProfile->OnChangeName();
}

void MainMenuManager::OnUpgradeSpeed() {
    if (_localShopManager) _localShopManager->OnUpdateSpeed();
}
void MainMenuManager::OnUpgradeTorque() {
    if (_localShopManager) _localShopManager->OnUpdateTorque();
}
void MainMenuManager::OnUpgradeNos() {
    if (_localShopManager) _localShopManager->OnUpdateNos();
}
void MainMenuManager::OnUpgradeTireGrip() {
    if (_localShopManager) _localShopManager->OnUpdateTire();
}
void MainMenuManager::OnAllAttributeUpdatetoMax() {
    if (_localShopManager) _localShopManager->OnUpdateAlltoMax();
}

void MainMenuManager::OnVipNext() {
    if (_localVipHandler) _localVipHandler->OnNextVip();
}
void MainMenuManager::OnVipPrevious() {
    if (_localVipHandler) _localVipHandler->OnPreviousVip();
}
void MainMenuManager::OnUpdateVipStatus() {
    if (_localVipHandler) _localVipHandler->OnPurchseVipLevel();
}

void MainMenuManager::OnDiamondToCoinDeal1() {
    if (_localShopManager) _localShopManager->diamondToGoldDeal(kDeal1Diamonds, kDeal1Gold);
}
void MainMenuManager::OnDiamondToCoinDeal2() {
    if (_localShopManager) _localShopManager->diamondToGoldDeal(kDeal2Diamonds, kDeal2Gold);
}

void MainMenuManager::shopDiamonds(int ammount) {
    playSound(InterfaceClips::Reward);
    // A pack is paid money: it goes through the store's purchase step, and only a
    // confirmed purchase is fulfilled.
    if (_localInAppPurchase) _localInAppPurchase->BuyPack("Diamonds" + std::to_string(ammount));
}

void MainMenuManager::shopSpecialGifts(std::string indexes) {
    // The offer is told from the object the UI holds as selected, not from the argument; indexes
    // only passes through to the purchase.
    auto* pressed = engine().service<platform::ui::UiSystem>().selected();
    if (!pressed) return;
    const GiftOffer* offer = nullptr;
    // A press on "2nd Offer" gives a price of 1000. A name that matches neither entry leaves offer
    // null, and the press ends without a purchase.
    for (auto& o : kGiftOffers)
        if (pressed->name() == o.buttonName) offer = &o;
    if (!offer) return;
    buyGiftOffer(offer->buttonName, offer->price, std::move(indexes), false);
}

// Runs twice when the player is asked: the first pass has confirmed false and stops at the
// question, the second is started by the answer's callback with confirmed true and goes on to the
// purchase.
void MainMenuManager::buyGiftOffer(const std::string& offerName, int price, std::string indexes, bool confirmed) {
    int balance = ShopManager::getDiamondAmmount(engine().prefs());
    // Checked on both passes, since the balance may change while the question is open. A balance
    // equal to the price is enough: 200 diamonds pay for the 200 offer, 199 do not.
    if (balance < price) return;
    if (!confirmed) {
        if (auto* confirmation = gameObject().getComponent<SpendConfirmation>()) {
            // The callback holds its own copies of the name, price and indexes. offerName refers
            // to a string made only for the call in shopSpecialGifts(), so a captured reference
            // would dangle by the time the player answers.
            confirmation->askToSpendDiamonds("Buy the " + offerName + "?", price, [this, offerName, price, indexes] {
                buyGiftOffer(offerName, price, indexes, true);
            });
            return;
        }
    }
    // Written before the price is taken, so the log shows the balance going into the purchase.
    platform::log::info(offerName + " : " + std::to_string(engine().prefs().getInt("Diamonds", 0)));
    // std::remove moves the kept characters forward and returns the new end, and erase cuts off
    // the tail. "1,4,7" becomes "147", which makes the purchase name "GIFTS147".
    indexes.erase(std::remove(indexes.begin(), indexes.end(), ','), indexes.end());
    if (_localInAppPurchase) _localInAppPurchase->Purchase("GIFTS" + indexes);
    if (_localShopManager) _localShopManager->subtractDiamonds(price);
}

void MainMenuManager::OnCheckPain(int _index) {
    if (_localShopManager) _localShopManager->OnCheckPaint(_index);
}
void MainMenuManager::OnApplyPaint() {
    if (_localShopManager) _localShopManager->OnApplyPaint();
}

void MainMenuManager::OnWatchVideoAdd() {
    auto* ads = AdsManager::Instance(engine());
    if (ads && ads->ShowRewardedVideoPaint()) return;
    // Nothing to watch now: the button says so for a moment instead of doing nothing.
    playSound(InterfaceClips::Error);
    // Saved only while the string is still empty. A second press during the notice would otherwise
    // save "No video yet" as the question, and the restore would put the notice back.
    if (_paintVideoLabel && _paintVideoQuestion.empty()) _paintVideoQuestion = _paintVideoLabel->text();
    menu::setText(_paintVideoLabel, "No video yet");
    // A repeated press restarts the wait: with presses at 0 and 2, the label comes back at 5 and
    // not at 3.
    cancelInvoke("restorePaintVideoLabel");
    invoke("restorePaintVideoLabel", 3);
}

void MainMenuManager::restorePaintVideoLabel() {
    // The saved text is not cleared here, so later presses reuse the one from the first failed
    // press.
    if (!_paintVideoQuestion.empty()) menu::setText(_paintVideoLabel, _paintVideoQuestion);
}
void MainMenuManager::askForVideo(platform::ui::Text* popupText, int gold, int diamonds) {
    auto* ads = AdsManager::Instance(engine());
    if (ads && ads->ShowRewardedVideo(gold, diamonds)) return;
    // Nothing to watch: the pop-up says so and stays, instead of doing nothing.
    playSound(InterfaceClips::Error);
    // This overwrites the pop-up's question. show_videoPanel_Diamonds() and
    // show_videoPanel_Coins() put it back the next time the pop-up opens.
    menu::setText(popupText, ads ? ads->noVideoMessage() : "No video is ready. Try again later.");
}

// A pop-up pays one currency and passes 0 for the other: 0 gold and 50 diamonds here, 1500 gold
// and 0 diamonds for the coin pop-up.
void MainMenuManager::yesVideoFunc_diamonds() { askForVideo(_watchVideoDiamondText, 0, kVideoDiamonds); }
void MainMenuManager::yesVideoFunc_Coins() { askForVideo(_watchVideoCoinText, kVideoCoins, 0); }

void MainMenuManager::OnRepair() {
    if (_localDemageHandler) _localDemageHandler->OnRepair();
}
void MainMenuManager::OnRepairNow() {
    if (_localDemageHandler) _localDemageHandler->OnRepairNow();
}

void MainMenuManager::OnAchievementsTab() {
    playSound(InterfaceClips::Click);
    if (_localAchievementHandler) _localAchievementHandler->openWindow(AchievementsManager::AchievementWindow::Achievements);
}
void MainMenuManager::OnDailyTaskTab() {
    playSound(InterfaceClips::Click);
    // The same tab that OnOpenDailyTask() opens, but without pushing the achievements window, so
    // the stack does not gain a second entry for it.
    if (_localAchievementHandler) _localAchievementHandler->openWindow(AchievementsManager::AchievementWindow::DailyTask);
}
void MainMenuManager::OnCollectAchievement(int _index) {
    if (_localAchievementHandler) _localAchievementHandler->OnCollectDiamondAchievement(_index);
}
void MainMenuManager::OnCollectDailyGold(int _index) {
    if (_localAchievementHandler) _localAchievementHandler->OnCollectDailyGoldAchievement(_index);
}
void MainMenuManager::OnCollectDailyDiamonds(int _index) {
    if (_localAchievementHandler) _localAchievementHandler->OnCollectDailyDiamondAchievement(_index);
}

void MainMenuManager::OnOpenRacingPanel(int _index) {
    playSound(InterfaceClips::Open);
    // The racing panel gets no stack entry of its own. The entry that back closes is the level
    // selection window pushed by OnNext().
    if (_localLevelSelectionHandler) _localLevelSelectionHandler->openRacingPanel(_index);
}
void MainMenuManager::OnLevelSelect(int _index) {
    if (_localLevelSelectionHandler) _localLevelSelectionHandler->selectLevel(_index);
}
void MainMenuManager::OnLoadGameplay() {
    if (_localLevelSelectionHandler) _localLevelSelectionHandler->OnRacing();
}
