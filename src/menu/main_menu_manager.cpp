/*
 * Sets up the menu when its scene loads and then moves the player between the title, the garage
 * and the full windows. load() publishes the components first, because the clock and splash steps
 * use them. The hidden splash lies at the bottom of _localStack: an empty stack means the title is
 * showing, one entry the garage, two or more an open window above it. Opening a full window trims
 * the stack to that bottom entry first. OnBack() goes the other way, closing windows before
 * special panels and returning to the title last.
 */
#include "menu/main_menu_manager.h"

#include <algorithm>

#include "damage/demage_handler.h"
#include "garage/inapp_purchases.h"
#include "garage/shop_manager.h"
#include "menu/achievements_manager.h"
#include "menu/level_selection_handler.h"
#include "menu/player_profile.h"
#include "menu/rewards.h"
#include "menu/scene_helpers.h"
#include "menu/sound_manager.h"
#include "menu/vip_handler.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/toggle.h"
#include "record/clock_stamp.h"
#include "record/date_handler.h"

using menu::setShown;

void SpecialPanelModule::fields(platform::FieldVisitor& v) {
    v.refs("_toActivateModule", _toActivateModule);
    v.refs("_toDActivateModule", _toDActivateModule);
}

// The strings are the keys handed to the visitor and are separate from the member names:
// splashHideDelay, for one, has no leading underscore. Renaming a member does not call for a new
// key.
void MainMenuManager::fields(platform::FieldVisitor& v) {
    v.refs("_windows", _windows);
    v.refs("_dialogs", _dialogs);
    v.records("_specialPanels", _specialPanels);
    v.ref("_blurToggle", _blurToggle);
    v.ref("_highQualityToggle", _highQualityToggle);
    v.ref("_lowQualityToggle", _lowQualityToggle);
    v.ref("quitPanel", quitPanel);
    v.ref("watchVideoDiamondPopup", watchVideoDiamondPopup);
    v.ref("watchVideoCoinPopup", watchVideoCoinPopup);
    v.ref("_watchVideoDiamondText", _watchVideoDiamondText);
    v.ref("_watchVideoCoinText", _watchVideoCoinText);
    v.ref("_shopMessage", _shopMessage);
    v.ref("_paintVideoLabel", _paintVideoLabel);
    v.ref("_splashTapText", _splashTapText);
    v.field("splashHideDelay", _splashHideDelay);
}

// The enum value is the index into the list, so a list shorter than the enum gives null for the
// missing tail. With four entries, Shop (3) is found and PlayerProfile (4) is null.
platform::GameObject* MainMenuManager::window(Windows w) const {
    size_t i = size_t(w);
    return i < _windows.size() ? _windows[i] : nullptr;
}

platform::GameObject* MainMenuManager::dialog(Dialogs d) const {
    size_t i = size_t(d);
    return i < _dialogs.size() ? _dialogs[i] : nullptr;
}

void MainMenuManager::playSound(InterfaceClips clip) {
    if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(clip);
}

// ---------------------------------------------------------------- scene load

void MainMenuManager::load() {
    instance = this;
    engine().time().timeScale = 1;
    publishReferences();
    restoreSettingsToggles();
    loadClockBookkeeping();
    // The questions are saved at load, before askForVideo() can replace the texts with a no-video
    // message.
    if (_watchVideoDiamondText) _watchVideoDiamondQuestion = _watchVideoDiamondText->text();
    if (_watchVideoCoinText) _watchVideoCoinQuestion = _watchVideoCoinText->text();
    setShown(_shopMessage, false);
    // The class-wide flags outlive a game closed and opened again in one process: the quit
    // dialog starts hidden with every menu load, and the title's back key works until its tap.
    isQuit = false;
    setShown(quitPanel, false);
    // A missing value counts as 1 and skips the splash; a value other than 1 leaves it waiting for
    // OnSplashTap(). That tap stores 1, so the next load goes straight past the title.
    if (engine().prefs().getInt("Set Splash", 1) == 1) DisableSplashWindows();
    else is_Shop = false;
}

void MainMenuManager::publishReferences() {
    auto& self = gameObject();
    // The flag is static, so a panel left open when the last menu ended would still count as open
    // without this reset.
    _specialPanelStatus = false;
    _localMainMenuManager = this;
    _localSoundManager = self.getComponent<SoundManager>();
    _localShopManager = self.getComponent<ShopManager>();
    _localDateHandler = self.getComponent<DateHandler>();
    _localRewards = self.getComponent<Rewards>();
    _localPlayerProfile = self.getComponent<PlayerProfile>();
    _localVipHandler = self.getComponent<VIPHandler>();
    _localDemageHandler = self.getComponent<DemageHandler>();
    _localAchievementHandler = self.getComponent<AchievementsManager>();
    _localLevelSelectionHandler = self.getComponent<LevelSelectionHandler>();
    _localInAppPurchase = self.getComponent<InappPurchases>();
}

void MainMenuManager::restoreSettingsToggles() {
    auto& prefs = engine().prefs();
    // The toggles' change handlers ignore these changes: the settings dialog is hidden.
    if (_blurToggle) _blurToggle->setIsOn(prefs.getInt("Blur", 0) == 1);
    // A missing value reads as 0, so low quality is the default.
    bool high = prefs.getInt("Graphics Quality", 0) == 1;
    platform::ui::Toggle* on = high ? _highQualityToggle : _lowQualityToggle;
    platform::ui::Toggle* off = high ? _lowQualityToggle : _highQualityToggle;
    // The one going on first, so a toggle group never refuses to let the other go off.
    if (on) on->setIsOn(true);
    if (off) off->setIsOn(false);
}

void MainMenuManager::loadClockBookkeeping() {
    if (!_localDateHandler) return;
    try {
        _localDateHandler->loadTimeSpaceData();
    } catch (const record::StampDecodeError& e) {
        // A first-run stamp that is not a moment would stop the whole menu from loading.
        // The calendar counts from now instead; the damaged text goes to the log.
        auto& prefs = engine().prefs();
        // Logged before the new stamp is stored, because setString() replaces the damaged text
        // that explains the failure.
        platform::log::error("menu: \"Game Start Time\" holds \"" + prefs.getString("Game Start Time", "") + "\" (" +
                             e.what() + "); the day count starts again from now");
        prefs.setString("Game Start Time", record::encodeStamp(engine().clock().nowLocalSeconds()));
        // The second try reads the fresh stamp. It runs inside the handler, so an exception from
        // it would leave this method.
        _localDateHandler->loadTimeSpaceData();
    }
}

void MainMenuManager::onDestroy() {
    // If another menu has already loaded, instance points to that one. Clearing on its behalf
    // would wipe the references it has just published.
    if (instance != this) return;
    // The menu's components go with their scene: no class-wide reference may outlive them,
    // and no close callback may call into a garage that is gone.
    _specialStackevents.clear();
    instance = nullptr;
    _localMainMenuManager = nullptr;
    _localSoundManager = nullptr;
    _localShopManager = nullptr;
    _localDateHandler = nullptr;
    _localRewards = nullptr;
    _localPlayerProfile = nullptr;
    _localVipHandler = nullptr;
    _localDemageHandler = nullptr;
    _localAchievementHandler = nullptr;
    _localLevelSelectionHandler = nullptr;
    _localInAppPurchase = nullptr;
}

// ---------------------------------------------------------------- splash, back, quit

void MainMenuManager::DisableSplashWindows() {
    auto* splash = window(Windows::Splash);
    // Hiding the splash and stacking it belong together: the entry is what stackFilter() keeps at
    // the bottom and what OnBack() pops to show the title again.
    setShown(splash, false);
    pushWindow(splash);
    // When playerNameStatus() is false the name window goes on top, so the stack starts with two
    // entries, splash and name window.
    if (_localPlayerProfile && !_localPlayerProfile->playerNameStatus()) {
        auto* nameWindow = window(Windows::PlayerNameSetWindow);
        pushWindow(nameWindow);
        setShown(nameWindow, true);
    }
}

void MainMenuManager::OnSplashTap() {
    // A second tap while the splash is going away would stack the splash twice.
    if (isInvoking("DisableSplashWindows")) return;
    // Set at the tap and not after the delay, so update() already ignores Escape while the splash
    // is going away.
    is_Shop = true;
    playSound(InterfaceClips::Tap);
    if (_localSoundManager) _localSoundManager->OnPlayBGMusic();
    // The method is named by a string here and in the isInvoking() check above; a rename has to
    // change both, or the guard against a second tap stops matching.
    invoke("DisableSplashWindows", _splashHideDelay);
    engine().prefs().setInt("Set Splash", 1);
    // The player sees the tap taken while the menu waits: the hint says so and fades out.
    menu::setText(_splashTapText, "Starting...");
    _splashFadeLeft = _splashHideDelay;
}

void MainMenuManager::fadeSplashTapText() {
    if (_splashFadeLeft <= 0 || !_splashTapText) return;
    // Clamped at zero, so the last step gives an alpha of exactly 0 and later frames return at the
    // top. With a delay of 1.5 and 0.75 left, the alpha is 0.5.
    _splashFadeLeft = std::max(0.0, _splashFadeLeft - engine().time().deltaTime);
    platform::Color c = _splashTapText->color();
    c.a = _splashHideDelay > 0 ? float(_splashFadeLeft / _splashHideDelay) : 0.0f;
    _splashTapText->setColor(c);
}

void MainMenuManager::OnBack() {
    playSound(InterfaceClips::Close);
    // The entry beneath is left as it is. With splash and shop on the stack, back hides the shop,
    // and the splash has to stay hidden because the garage lies there.
    if (_localStack.size() >= 2) {
        setShown(_localStack.back(), false);
        _localStack.pop_back();
        return;
    }
    // Reached with at most one stack entry, so no full window is open above the panel. One press
    // closes one panel.
    if (!_localSpecialStack.empty()) {
        specialStackCloseModule();
        return;
    }
    // The title is coming back, so Escape has to open the quit question again in update().
    is_Shop = false;
    platform::log::info(std::string("back to menu : ") + (is_Shop ? "True" : "False"));
    // An empty stack means the splash is not hidden beneath anything, so there is nothing to bring
    // back.
    if (_localStack.empty()) return;
    auto* splash = _localStack.back();
    _localStack.pop_back();
    setShown(splash, true);
}

void MainMenuManager::update() {
    fadeSplashTapText();
    if (is_Shop) return;
    if (!engine().input().getKeyDown("Escape")) return;
    // A second Escape closes the question again. The flag has to follow the panel, which is why
    // OnQuit() and no_func() set both together.
    isQuit = !isQuit;
    setShown(quitPanel, isQuit);
}

void MainMenuManager::OnQuit() {
    playSound(InterfaceClips::Click);
    isQuit = true;
    setShown(quitPanel, true);
}

void MainMenuManager::yes_func() { engine().quit(); }

void MainMenuManager::no_func() {
    isQuit = false;
    setShown(quitPanel, false);
}

// ---------------------------------------------------------------- window stack

void MainMenuManager::pushWindow(platform::GameObject* w) {
    // A null entry would raise the count that OnBack() and stackFilter() go by, and one press of
    // back would seem to do nothing.
    if (w) _localStack.push_back(w);
}

void MainMenuManager::stackFilter() {
    // Stops at one entry so that the splash stays at the bottom: splash and shop become splash
    // alone, with the shop hidden on the way.
    while (_localStack.size() > 1) {
        setShown(_localStack.back(), false);
        _localStack.pop_back();
    }
}

void MainMenuManager::openStackedWindow(Windows w) {
    // Trimming first keeps one full window above the splash, so back from it leads to the garage
    // and not to the window that was open before.
    stackFilter();
    auto* target = window(w);
    pushWindow(target);
    setShown(target, true);
}

void MainMenuManager::OnFree() {
    openStackedWindow(Windows::FreeAdds);
    playSound(InterfaceClips::Open);
}

void MainMenuManager::OnOpenShop() {
    playSound(InterfaceClips::Open);
    openStackedWindow(Windows::Shop);
    setShown(_shopMessage, false);
    if (_localShopManager) _localShopManager->openWindow(ShopManager::ShopWindowsTabs::Get);
}

void MainMenuManager::OnOpenShopShortOf(ShortOf currency) {
    OnOpenShop();
    // Has to come after OnOpenShop(), which hides the message; in the other order the player would
    // never see it.
    menu::setText(_shopMessage, currency == ShortOf::Gold ? "Not enough gold" : "Not enough diamonds");
    setShown(_shopMessage, true);
}

void MainMenuManager::OnOpenVip() {
    // The VIP tab shares the shop window, so a shortage message from an earlier visit is cleared
    // here as well.
    setShown(_shopMessage, false);
    playSound(InterfaceClips::Open);
    openStackedWindow(Windows::Shop);
    if (_localShopManager) _localShopManager->openWindow(ShopManager::ShopWindowsTabs::Vip);
}

void MainMenuManager::OnMoreCoins() { OnOpenShop(); }
void MainMenuManager::OnMoreDiamonds() { OnOpenShop(); }

void MainMenuManager::OnOpenProfile() {
    stackFilter();
    if (_localPlayerProfile) _localPlayerProfile->loadProfileVariables();
    playSound(InterfaceClips::Open);
    auto* profile = window(Windows::PlayerProfile);
    pushWindow(profile);
    setShown(profile, true);
}

void MainMenuManager::OnOpenDailyTask() {
    stackFilter();
    playSound(InterfaceClips::Open);
    auto* achievements = window(Windows::Achievements);
    pushWindow(achievements);
    if (_localAchievementHandler) _localAchievementHandler->openWindow(AchievementsManager::AchievementWindow::DailyTask);
    setShown(achievements, true);
}

void MainMenuManager::OnNext() {
    stackFilter();
    playSound(InterfaceClips::Open);
    auto* levels = window(Windows::LevelSelection);
    pushWindow(levels);
    if (_localLevelSelectionHandler) _localLevelSelectionHandler->openLevelSelection();
    setShown(levels, true);
}

void MainMenuManager::OnSevenDayReward() {
    playSound(InterfaceClips::Open);
    // This window stays off the stack, so OnBack() does not close it; OnSevenDayRewardClose()
    // does.
    setShown(window(Windows::Reward), true);
}

void MainMenuManager::OnSevenDayRewardClose() {
    playSound(InterfaceClips::Close);
    setShown(window(Windows::Reward), false);
}

void MainMenuManager::OnSavePlayerNmae() {
    // When savePlayerName() returns false, the window stays open for another try.
    if (!_localPlayerProfile || !_localPlayerProfile->savePlayerName()) return;
    auto* nameWindow = window(Windows::PlayerNameSetWindow);
    // Popped only while it is on top, so that no other window loses its stack entry.
    if (topWindow() == nameWindow) _localStack.pop_back();
    setShown(nameWindow, false);
}

void MainMenuManager::show_videoPanel_Diamonds() {
    // An earlier press may have left the no-video message in this text, so the question is put
    // back at each opening.
    menu::setText(_watchVideoDiamondText, _watchVideoDiamondQuestion);
    setShown(watchVideoDiamondPopup, true);
}
void MainMenuManager::show_videoPanel_Coins() {
    menu::setText(_watchVideoCoinText, _watchVideoCoinQuestion);
    setShown(watchVideoCoinPopup, true);
}
void MainMenuManager::noVideoFunc_diamonds() { setShown(watchVideoDiamondPopup, false); }
void MainMenuManager::noVideoFunc_Coins() { setShown(watchVideoCoinPopup, false); }

// ---------------------------------------------------------------- settings dialog

bool MainMenuManager::settingsDialogShown() const {
    auto* d = dialog(Dialogs::Settings);
    return d && d->activeInHierarchy();
}

void MainMenuManager::showSettingsDialog(bool shown) {
    auto* d = dialog(Dialogs::Settings);
    if (!d) return;
    setShown(d, shown);
    // The parent is switched along with the dialog. Under an inactive parent the dialog would not
    // be active in the hierarchy, and the toggle handlers would ignore the player.
    if (auto* backdrop = d->transform().parent()) backdrop->gameObject().setActive(shown);
}

void MainMenuManager::OnSettings() {
    playSound(InterfaceClips::Click);
    showSettingsDialog(true);
}

void MainMenuManager::OnCloseSettingDialog() {
    playSound(InterfaceClips::Close);
    showSettingsDialog(false);
}

void MainMenuManager::OnBlurToggleChanged() {
    if (!settingsDialogShown()) return;
    playSound(InterfaceClips::Click);
    auto& prefs = engine().prefs();
    // Flips the saved value instead of reading the toggle. The two agree because
    // restoreSettingsToggles() started them equal and each counted change flips both.
    prefs.setInt("Blur", prefs.getInt("Blur", 0) == 0 ? 1 : 0);
}

void MainMenuManager::OnHighQualityToggleChanged() {
    // Choosing one toggle of the pair can change both. The one going off returns here, so a choice
    // saves one value and plays one click.
    if (!settingsDialogShown() || !_highQualityToggle || !_highQualityToggle->isOn()) return;
    playSound(InterfaceClips::Click);
    engine().prefs().setInt("Graphics Quality", 1);
}

void MainMenuManager::OnLowQualityToggleChanged() {
    // The counterpart for low quality: when high goes off and low goes on, only this handler
    // writes, and it stores 0.
    if (!settingsDialogShown() || !_lowQualityToggle || !_lowQualityToggle->isOn()) return;
    playSound(InterfaceClips::Click);
    engine().prefs().setInt("Graphics Quality", 0);
}
