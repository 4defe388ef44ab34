/*
 * Fills a `ComponentTypes` table with the menu's component classes and the methods on them that
 * can be called by name. Adding a type gives the class its string name, and the `op` calls chained
 * on it pair further strings with member pointers. The compiler checks the pointers but not the
 * strings, so a string that no longer matches its users still builds and shows up only when
 * something asks for the old name. Methods without an entry here are reached by ordinary C++
 * calls, for example through the interfaces of menu_links.h.
 */
#include "menu/menu_types.h"

#include "menu/achievements_manager.h"
#include "menu/ad_controller.h"
#include "menu/advert_overlay.h"
#include "menu/ads_manager.h"
#include "menu/first_scene.h"
#include "menu/key_bindings_panel.h"
#include "menu/level_selection_handler.h"
#include "menu/main_menu_manager.h"
#include "menu/player_profile.h"
#include "menu/rewards.h"
#include "menu/sound_manager.h"
#include "menu/spend_confirm_dialog.h"
#include "menu/store_dialog.h"
#include "menu/splash.h"
#include "menu/vip_handler.h"

namespace menu {
namespace {

// Kept apart from `registerMenuTypes` because its list is by far the longest. The groups inside
// only sort the entries for the reader; one chain registers them all on the same type.
void registerMainMenuManager(platform::ComponentTypes& types) {
    using M = MainMenuManager;
    // Each string repeats its method's spelling exactly, odd ones such as "OnSavePlayerNmae"
    // included. When a method is renamed, its string can stay, which keeps existing users of the
    // name working; changing the string means changing those users too. `OnOpenShop` and
    // `OnSevenDayReward` are also part of `MenuShell`, so garage code calls the same methods
    // directly and their behaviour must suit both routes.
    types.add<M>("MainMenuManager")
        // windows, dialogs and the splash
        .op("OnFree", &M::OnFree)
        .op("OnOpenShop", &M::OnOpenShop)
        .op("OnOpenVip", &M::OnOpenVip)
        .op("OnMoreCoins", &M::OnMoreCoins)
        .op("OnMoreDiamonds", &M::OnMoreDiamonds)
        .op("OnOpenProfile", &M::OnOpenProfile)
        .op("OnOpenDailyTask", &M::OnOpenDailyTask)
        .op("OnNext", &M::OnNext)
        .op("OnSevenDayReward", &M::OnSevenDayReward)
        .op("OnSevenDayRewardClose", &M::OnSevenDayRewardClose)
        .op("OnCarUpdate", &M::OnCarUpdate)
        .op("OnPaintPanel", &M::OnPaintPanel)
        .op("OnRepairPanel", &M::OnRepairPanel)
        .op("OnSavePlayerNmae", &M::OnSavePlayerNmae)
        .op("OnSettings", &M::OnSettings)
        .op("OnCloseSettingDialog", &M::OnCloseSettingDialog)
        .op("show_videoPanel_Diamonds", &M::show_videoPanel_Diamonds)
        .op("show_videoPanel_Coins", &M::show_videoPanel_Coins)
        .op("noVideoFunc_diamonds", &M::noVideoFunc_diamonds)
        .op("noVideoFunc_Coins", &M::noVideoFunc_Coins)
        .op("OnSplashTap", &M::OnSplashTap)
        .op("DisableSplashWindows", &M::DisableSplashWindows)
        .op("OnBack", &M::OnBack)
        .op("OnQuit", &M::OnQuit)
        .op("restorePaintVideoLabel", &M::restorePaintVideoLabel)
        .op("yes_func", &M::yes_func)
        .op("no_func", &M::no_func)
        // forwarding
        .op("OnLoadNextCar", &M::OnLoadNextCar)
        .op("OnLoadPreviousCar", &M::OnLoadPreviousCar)
        .op("OnUnlockCars", &M::OnUnlockCars)
        .op("OnCollectReward", &M::OnCollectReward)
        .op("OnFreeVideoCoins", &M::OnFreeVideoCoins)
        .op("OnFreeVideoDiamonds", &M::OnFreeVideoDiamonds)
        .op("OnDiamondHeader", &M::OnDiamondHeader)
        .op("OnVipHeader", &M::OnVipHeader)
        .op("OnGiftHeader", &M::OnGiftHeader)
        .op("OnChangePlayerName", &M::OnChangePlayerName)
        .op("OnUpgradeSpeed", &M::OnUpgradeSpeed)
        .op("OnUpgradeTorque", &M::OnUpgradeTorque)
        .op("OnUpgradeNos", &M::OnUpgradeNos)
        .op("OnUpgradeTireGrip", &M::OnUpgradeTireGrip)
        .op("OnAllAttributeUpdatetoMax", &M::OnAllAttributeUpdatetoMax)
        .op("OnVipNext", &M::OnVipNext)
        .op("OnVipPrevious", &M::OnVipPrevious)
        .op("OnUpdateVipStatus", &M::OnUpdateVipStatus)
        .op("OnDiamondToCoinDeal1", &M::OnDiamondToCoinDeal1)
        .op("OnDiamondToCoinDeal2", &M::OnDiamondToCoinDeal2)
        .op("shopDiamonds", &M::shopDiamonds)
        .op("shopSpecialGifts", &M::shopSpecialGifts)
        .op("OnCheckPain", &M::OnCheckPain)
        .op("OnApplyPaint", &M::OnApplyPaint)
        .op("OnWatchVideoAdd", &M::OnWatchVideoAdd)
        .op("yesVideoFunc_diamonds", &M::yesVideoFunc_diamonds)
        .op("yesVideoFunc_Coins", &M::yesVideoFunc_Coins)
        .op("OnRepair", &M::OnRepair)
        .op("OnRepairNow", &M::OnRepairNow)
        .op("OnAchievementsTab", &M::OnAchievementsTab)
        .op("OnDailyTaskTab", &M::OnDailyTaskTab)
        .op("OnCollectAchievement", &M::OnCollectAchievement)
        .op("OnCollectDailyGold", &M::OnCollectDailyGold)
        .op("OnCollectDailyDiamonds", &M::OnCollectDailyDiamonds)
        .op("OnOpenRacingPanel", &M::OnOpenRacingPanel)
        .op("OnLevelSelect", &M::OnLevelSelect)
        .op("OnLoadGameplay", &M::OnLoadGameplay)
        // settings toggles
        .op("OnBlurToggleChanged", &M::OnBlurToggleChanged)
        .op("OnHighQualityToggleChanged", &M::OnHighQualityToggleChanged)
        .op("OnLowQualityToggleChanged", &M::OnLowQualityToggleChanged);
}

}  // namespace

// The one entry point: it adds to the table it is given and keeps no state of its own. A new menu
// component needs its `add` here before it can be found by its type name, and an `op` for each
// method that is to be called by string.
void registerMenuTypes(platform::ComponentTypes& types) {
    types.add<firstScene>("firstScene").op("LoadScene", &firstScene::LoadScene);
    types.add<Splash>("Splash").op("LoadLevel", &Splash::LoadLevel);
    registerMainMenuManager(types);
    // The three operations take no argument and read what they need from the component, the
    // sliders for instance. `OnPlayInterfaceSound` needs a clip number, and other components call
    // it directly or through `InterfaceSound`.
    types.add<SoundManager>("SoundManager")
        .op("OnSoundValueChanged", &SoundManager::OnSoundValueChanged)
        .op("OnMusicValueChanged", &SoundManager::OnMusicValueChanged)
        .op("OnPlayBGMusic", &SoundManager::OnPlayBGMusic);
    types.add<LevelSelectionHandler>("LevelSelectionHandler")
        .op("openRacingPanel", &LevelSelectionHandler::openRacingPanel)
        .op("closeWindows", &LevelSelectionHandler::closeWindows)
        .op("selectLevel", &LevelSelectionHandler::selectLevel)
        .op("OnRacing", &LevelSelectionHandler::OnRacing)
        .op("activateLoading", &LevelSelectionHandler::activateLoading);
    // `Rewards::start` passes "retriveDays" to `invokeRepeating`, so that string has to stay the
    // same in both places or the minute's refresh of the calendar is lost. `unlockSpecialRewards`
    // and `calendarDayOf` take a car index and return a result; the garage reaches them through
    // `CalendarCars`, not by name.
    types.add<Rewards>("Rewards")
        .op("collectReward", &Rewards::collectReward)
        .op("retriveDays", &Rewards::retriveDays)
        .op("checkCoinStatus", &Rewards::checkCoinStatus)
        .op("checkDiamondStatus", &Rewards::checkDiamondStatus)
        .op("restoreFreeLabels", &Rewards::restoreFreeLabels);
    types.add<AchievementsManager>("AchievementsManager").op("checkTask", &AchievementsManager::checkTask);
    types.add<VIPHandler>("VIPHandler");
    // Registered without operations: `savePlayerName` and `OnChangeName` cannot be called by
    // string on the profile itself. A button bound by name has to go through a type that does list
    // an operation.
    types.add<PlayerProfile>("PlayerProfile");
    types.add<AdsManager>("AdsManager");
    types.add<AdInitialization>("AdInitialization");
    types.add<AdvertOverlay>("AdvertOverlay").op("OnCloseAdvert", &AdvertOverlay::OnCloseAdvert);
    types.add<StoreDialog>("StoreDialog")
        .op("OnConfirmPurchase", &StoreDialog::OnConfirmPurchase)
        .op("OnCancelPurchase", &StoreDialog::OnCancelPurchase);
    types.add<SpendConfirmDialog>("SpendConfirmDialog")
        .op("OnConfirmSpend", &SpendConfirmDialog::OnConfirmSpend)
        .op("OnCancelSpend", &SpendConfirmDialog::OnCancelSpend);
    types.add<KeyBindingsPanel>("KeyBindingsPanel")
        .op("OnChangeKey", &KeyBindingsPanel::OnChangeKey)
        .op("OnCancelKey", &KeyBindingsPanel::OnCancelKey)
        .op("OnResetKeys", &KeyBindingsPanel::OnResetKeys)
        .op("OnOpenPage", &KeyBindingsPanel::OnOpenPage)
        .op("OnClosePage", &KeyBindingsPanel::OnClosePage);
    types.add<ADController>("ADController")
        .op("ShowVideoAd", &ADController::ShowVideoAd)
        .op("ShowBannerAd", &ADController::ShowBannerAd)
        .op("ShowRewardedVideoAd", &ADController::ShowRewardedVideoAd);
}

}  // namespace menu
