#pragma once
// What the garage, the wallet and the repair code call on the menu, as small interfaces
// they can include without linking the menu library (the menu links them, not the other
// way round). `MainMenuManager`, `SoundManager` and `Rewards` implement them; all of them
// sit on the object "Main UI System", so a garage component finds them on its own object:
//
//   _localSound = gameObject().getComponent<InterfaceSound>();
//   _localMainMenuManager = gameObject().getComponent<MenuShell>();
//   _localRewards = gameObject().getComponent<CalendarCars>();
#include <cstddef>
#include <functional>
#include <string>

// The menu's interface clips, by the number that indexes the clip list of the menu's sound.
enum class InterfaceClips {
    Tap = 0,
    Click = 1,
    Open = 2,
    Close = 3,
    Reward = 4,
    UnlockCars = 5,
    Turbo = 6,
    Skid = 7,
    Nos = 8,
    Error = 9,
    Spray = 10,
    Notification = 11,
    Repair = 12,
};

class InterfaceSound {
public:
    virtual void OnPlayInterfaceSound(InterfaceClips _playClip) = 0;

protected:
    ~InterfaceSound() = default;
};

// The currency a purchase was short of.
enum class ShortOf { Gold, Diamonds };

class MenuShell {
public:
    // The shop window on its "Get" tab.
    virtual void OnOpenShop() = 0;
    // The shop window, saying which currency the purchase was short of: what every
    // purchase short of currency opens.
    virtual void OnOpenShopShortOf(ShortOf currency) = 0;
    // The seven-day reward calendar (a calendar car asked for on the wrong day).
    virtual void OnSevenDayReward() = 0;
    // How many special panels (upgrade, paint, repair) are open.
    virtual size_t specialStackCount() const = 0;
    // True while a special panel is open.
    virtual bool specialPanelStatus() const = 0;
    // Runs once, when the top special panel is next closed.
    virtual void addSpecialStackEvent(std::function<void()> callback) = 0;

protected:
    ~MenuShell() = default;
};

// The question before diamonds are spent. `MainMenuManager`'s dialog implements it.
class SpendConfirmation {
public:
    // Shows what the player is about to buy, its price in diamonds and the balance after.
    // `spend` runs only when the player confirms, and at most once; asking again before an
    // answer replaces the question. The spend step checks again that it still applies.
    virtual void askToSpendDiamonds(const std::string& what, int price, std::function<void()> spend) = 0;

protected:
    ~SpendConfirmation() = default;
};

class CalendarCars {
public:
    // Unlocks a calendar car if it is today's prize and not yet owned; false otherwise.
    virtual bool unlockSpecialRewards(int _localIndex) = 0;
    // The calendar day (from 1) on which car `_localIndex` is the prize; 0 when it is none.
    virtual int calendarDayOf(int _localIndex) const = 0;

protected:
    ~CalendarCars() = default;
};
