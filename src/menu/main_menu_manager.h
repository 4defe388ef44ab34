/*
 * Serves two sides with one class: the garage reaches it through MenuShell, while the buttons use
 * the public handlers. The component pointers are static and are null outside the menu's life, so
 * code has to test them before use. The stacks belong to the object and start empty with each new
 * menu, whereas the static flags keep their value until code resets them. Windows, dialogs and
 * special panels are looked up by enum value in lists filled through fields(). The stacks hold
 * plain pointers and own nothing.
 */
#pragma once
// The menu scene's central object ("Main UI System"). At load it publishes the menu's
// components as class-wide references, restores the settings toggles, starts the clock
// bookkeeping and decides whether the tap-to-start splash window waits. During the menu
// it owns the two stacks the back button walks (full windows, then the garage's special
// panels) and forwards almost every button to the component that does the work.
#include <cstddef>
#include <string>
#include <vector>

#include "menu/menu_links.h"
#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class GameObject;
class FieldVisitor;
namespace ui {
class Text;
class Toggle;
}
}  // namespace platform

class SoundManager;
class ShopManager;
class DateHandler;
class Rewards;
class PlayerProfile;
class VIPHandler;
class DemageHandler;
class AchievementsManager;
class LevelSelectionHandler;
class InappPurchases;

// What a special panel shows while it is open and what it hides.
struct SpecialPanelModule {
    std::vector<platform::GameObject*> _toActivateModule;
    // Shown again on closing, except for an object named "Next", which stays hidden while the car
    // is being repaired, is too damaged or has no damage handler. At damage 59 it can return, at
    // 60 it does not.
    std::vector<platform::GameObject*> _toDActivateModule;

    void fields(platform::FieldVisitor& v);
};

using OnBackEvents = platform::Event<>;

class MainMenuManager : public platform::Component, public MenuShell {
public:
    // Each value is an index into _windows, so the order has to match that list. A value added in
    // the middle shifts the later ones: Shop is 3 and would become 4.
    enum class Windows { Splash = 0, Reward, FreeAdds, Shop, PlayerProfile, PlayerNameSetWindow, Achievements, LevelSelection, RepairComplete };
    enum class Dialogs { Settings = 0 };
    // Indexes _specialPanels in the same way. specialStackOpenModule() does nothing for an index
    // past the end.
    enum class SpecialPanels { UpgradePanel = 0, PaintPanel, RepairPanel };

    // --- class-wide references: published at each menu load ---
    static inline MainMenuManager* _localMainMenuManager = nullptr;
    static inline SoundManager* _localSoundManager = nullptr;
    static inline ShopManager* _localShopManager = nullptr;
    static inline DateHandler* _localDateHandler = nullptr;
    static inline Rewards* _localRewards = nullptr;
    static inline PlayerProfile* _localPlayerProfile = nullptr;
    static inline VIPHandler* _localVipHandler = nullptr;
    static inline DemageHandler* _localDemageHandler = nullptr;
    static inline AchievementsManager* _localAchievementHandler = nullptr;
    static inline LevelSelectionHandler* _localLevelSelectionHandler = nullptr;
    static inline InappPurchases* _localInAppPurchase = nullptr;
    // Holds callbacks for the next panel close only. The list is copied and emptied before it is
    // raised, so a callback runs once per registration.
    static inline OnBackEvents _specialStackevents;
    // Set when a special panel opens and cleared when one closes.
    static inline bool _specialPanelStatus = false;
    // Follows whether quitPanel is shown; update() flips it on Escape, so a change to the panel
    // alone would put the two out of step.
    static inline bool isQuit = false;
    // Lets onDestroy() tell whether this object is still the current menu. load() sets it together
    // with _localMainMenuManager, to the same object.
    static inline MainMenuManager* instance = nullptr;
    // Not tied to the shop window: it becomes true when the title is tapped and false when back
    // returns there. While it is true, update() ignores Escape.
    static inline bool is_Shop = false;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void update() override;
    void onDestroy() override;

    // --- MenuShell, for the garage ---
    void OnOpenShop() override;
    void OnOpenShopShortOf(ShortOf currency) override;
    void OnSevenDayReward() override;
    // Counts the open special panels, not the full windows; windowStackCount() gives those, with
    // the hidden splash included.
    size_t specialStackCount() const override { return _localSpecialStack.size(); }
    bool specialPanelStatus() const override { return _specialPanelStatus; }
    void addSpecialStackEvent(std::function<void()> callback) override;

    // --- windows ---
    void OnFree();
    void OnOpenVip();
    void OnMoreCoins();
    void OnMoreDiamonds();
    void OnOpenProfile();
    void OnOpenDailyTask();
    void OnNext();
    void OnSevenDayRewardClose();
    void OnCarUpdate();
    void OnPaintPanel();
    void OnRepairPanel();
    void OnSavePlayerNmae();
    void OnSettings();
    void OnCloseSettingDialog();
    void show_videoPanel_Diamonds();
    void show_videoPanel_Coins();
    void noVideoFunc_diamonds();
    void noVideoFunc_Coins();
    void OnSplashTap();
    void DisableSplashWindows();
    void OnBack();
    // The title screen's Quit button: the same question as the back key.
    void OnQuit();
    void yes_func();
    void no_func();

    // --- forwarding ---
    void OnLoadNextCar();
    void OnLoadPreviousCar();
    void OnUnlockCars();
    void OnCollectReward();
    void OnFreeVideoCoins();
    void OnFreeVideoDiamonds();
    void OnDiamondHeader();
    void OnVipHeader();
    void OnGiftHeader();
    void OnChangePlayerName();
    void OnUpgradeSpeed();
    void OnUpgradeTorque();
    void OnUpgradeNos();
    void OnUpgradeTireGrip();
    void OnAllAttributeUpdatetoMax();
    void OnVipNext();
    void OnVipPrevious();
    void OnUpdateVipStatus();
    void OnDiamondToCoinDeal1();
    void OnDiamondToCoinDeal2();
    void shopDiamonds(int ammount);
    void shopSpecialGifts(std::string indexes);
    void OnCheckPain(int _index);
    void OnApplyPaint();
    void OnWatchVideoAdd();
    // Started by name through invoke(), so a rename also has to change the strings in
    // OnWatchVideoAdd().
    void restorePaintVideoLabel();
    void yesVideoFunc_diamonds();
    void yesVideoFunc_Coins();
    void OnRepair();
    void OnRepairNow();
    void OnAchievementsTab();
    void OnDailyTaskTab();
    void OnCollectAchievement(int _index);
    void OnCollectDailyGold(int _index);
    void OnCollectDailyDiamonds(int _index);
    void OnOpenRacingPanel(int _index);
    void OnLevelSelect(int _index);
    void OnLoadGameplay();

    // --- settings toggles ---
    void OnBlurToggleChanged();
    void OnHighQualityToggleChanged();
    void OnLowQualityToggleChanged();

    // For tests and the scripts' view of the stacks.
    size_t windowStackCount() const { return _localStack.size(); }
    // The top entry is not always visible: with one entry it is the hidden splash.
    platform::GameObject* topWindow() const { return _localStack.empty() ? nullptr : _localStack.back(); }

private:
    platform::GameObject* window(Windows w) const;
    platform::GameObject* dialog(Dialogs d) const;
    void playSound(InterfaceClips clip);
    void publishReferences();
    void restoreSettingsToggles();
    void loadClockBookkeeping();
    void stackFilter();
    void pushWindow(platform::GameObject* window);
    void openStackedWindow(Windows w);
    void specialStackOpenModule(SpecialPanels panel);
    void specialStackCloseModule();
    bool settingsDialogShown() const;
    void showSettingsDialog(bool shown);
    void fadeSplashTapText();
    void buyGiftOffer(const std::string& offerName, int price, std::string indexes, bool confirmed);
    void askForVideo(platform::ui::Text* popupText, int gold, int diamonds);

    std::vector<platform::GameObject*> _windows;
    std::vector<platform::GameObject*> _dialogs;
    std::vector<SpecialPanelModule> _specialPanels;
    platform::ui::Toggle* _blurToggle = nullptr;
    platform::ui::Toggle* _highQualityToggle = nullptr;
    platform::ui::Toggle* _lowQualityToggle = nullptr;
    std::vector<platform::GameObject*> _localStack;
    // Points into _specialPanels, so that vector must not grow or be refilled while a panel is
    // open; a reallocation would leave these pointers dangling.
    std::vector<SpecialPanelModule*> _localSpecialStack;
    platform::GameObject* quitPanel = nullptr;
    platform::GameObject* watchVideoDiamondPopup = nullptr;
    platform::GameObject* watchVideoCoinPopup = nullptr;
    platform::ui::Text* _watchVideoDiamondText = nullptr;
    platform::ui::Text* _watchVideoCoinText = nullptr;
    std::string _watchVideoDiamondQuestion;
    std::string _watchVideoCoinQuestion;
    platform::ui::Text* _shopMessage = nullptr;
    platform::ui::Text* _paintVideoLabel = nullptr;
    // Empty until the first failed press, and that emptiness is the sign that the label's own text
    // still has to be saved.
    std::string _paintVideoQuestion;
    platform::ui::Text* _splashTapText = nullptr;
    // Sets both the wait before the splash is hidden and the length of the hint's fade, so the two
    // end together.
    double _splashHideDelay = 1.5;
    // Counts down from _splashHideDelay after the tap; 0 means that no fade is running.
    double _splashFadeLeft = 0;
};
