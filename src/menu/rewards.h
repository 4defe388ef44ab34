#pragma once
// Two features of the menu: the seven-day reward calendar (day 1 is the day of the first
// run; each day's reward can be collected on that day only; a new week clears the marks of
// the old one; calendar cars are unlocked in the garage on their day), and free gold and
// diamonds for watching a rewarded video, each followed by a cooldown.
#include <string>
#include <vector>

#include "menu/menu_links.h"
#include "platform/component.h"

namespace platform {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace platform

class ShopManager;
class DateHandler;
class SoundManager;

class Rewards : public platform::Component, public CalendarCars {
public:
    enum class RewardType { Diamonds = 0, Gold = 1, Car = 2 };

    struct Reward {
        int _index = 0;
        RewardType _rewardType = RewardType::Diamonds;
        int _rewardAmmount = 0;
        int _carRewardIndex = 0;
        platform::GameObject* _collectionNotification = nullptr;

        void fields(platform::FieldVisitor& v);
    };

    static constexpr int DAYS_IN_A_WEEK = 7;

    void fields(platform::FieldVisitor& v) override;
    void load() override;
    void start() override;

    void collectReward();
    bool unlockSpecialRewards(int _localIndex) override;
    int calendarDayOf(int _localIndex) const override;
    void OnfreeVideoCoins();
    void OnfreeVideoDiamonds();
    bool rewardCollectionStatus() const;
    void rewardDialogSettings();

    // Repeating calls.
    void retriveDays();
    void checkCoinStatus();
    void checkDiamondStatus();
    // Puts "Get" back on a free button that said no video was ready.
    void restoreFreeLabels();

    int currentDays() const { return _currentDays; }
    int currentDay() const { return _currentDay; }

private:
    struct FreeCurrency {
        const char* key;
        const char* statusOperation;
        platform::ui::Button* button;
        platform::ui::Text* label;
        int coolDownMinutes;
    };
    void countDays();
    void updateRewardWindow();
    void retriveCurrentDayReward();
    void checkFreeCoinCoolDown();
    void checkFreeDiamondCoolDown();
    void checkCoolDown(const FreeCurrency& free);
    void checkStatus(const FreeCurrency& free);
    void sayNoVideo(const FreeCurrency& free);
    FreeCurrency freeCoins() const;
    FreeCurrency freeDiamonds() const;
    std::string dayKey(int day) const { return "Reward Day#" + std::to_string(day); }

    std::string _contentFile;
    std::vector<Reward> _dailyRewards;
    std::vector<Reward> _specialRewards;
    platform::GameObject* _rewardWindow = nullptr;
    platform::GameObject* _collectionText = nullptr;
    platform::GameObject* _continueText = nullptr;
    platform::ui::Button* _freeVideoCoins = nullptr;
    platform::ui::Button* _freeVideoDiamonds = nullptr;
    platform::ui::Text* _freeCoinText = nullptr;
    platform::ui::Text* _freeDiamondText = nullptr;
    int _freeCoinCoolDownMinutes = 30;
    int _freeDiamondsCoolDownMinutes = 60;
    int _rewardedVideoCoinsCount = 500;
    int _rewardedVideoDiamondsCount = 5;
    platform::GameObject* _notification = nullptr;
    ShopManager* _localShopManager = nullptr;
    DateHandler* _localDateHandler = nullptr;
    SoundManager* _localSoundManager = nullptr;
    int _currentDays = 1;
    int _currentDay = 1;
};
