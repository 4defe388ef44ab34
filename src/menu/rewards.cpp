// The seven-day reward calendar.
#include "menu/rewards.h"

#include <algorithm>

#include "garage/shop_manager.h"
#include "platform/content_file.h"
#include "menu/main_menu_manager.h"
#include "menu/scene_helpers.h"
#include "menu/sound_manager.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "record/date_handler.h"

namespace {
// How long an open menu can go on showing yesterday's calendar after the day turns.
constexpr double kDayRefreshSeconds = 60;
}

void Rewards::Reward::fields(platform::FieldVisitor& v) {
    v.field("_index", _index);
    v.enumeration("_rewardType", _rewardType,
                  {{"Diamonds", RewardType::Diamonds}, {"Gold", RewardType::Gold}, {"Car", RewardType::Car}});
    v.field("_rewardAmmount", _rewardAmmount);
    v.field("_carRewardIndex", _carRewardIndex);
    v.ref("_collectionNotification", _collectionNotification);
}

void Rewards::fields(platform::FieldVisitor& v) {
    v.field("content", _contentFile);
    v.records("_dailyRewards", _dailyRewards);
    v.records("_specialRewards", _specialRewards);
    v.ref("_rewardWindow", _rewardWindow);
    v.ref("_collectionText", _collectionText);
    v.ref("_continueText", _continueText);
    v.ref("_freeVideoCoins", _freeVideoCoins);
    v.ref("_freeVideoDiamonds", _freeVideoDiamonds);
    v.ref("_freeCoinText", _freeCoinText);
    v.ref("_freeDiamondText", _freeDiamondText);
    v.field("_freeCoinCoolDownMinutes", _freeCoinCoolDownMinutes);
    v.field("_freeDiamondsCoolDownMinutes", _freeDiamondsCoolDownMinutes);
    v.field("_rewardedVideoCoinsCount", _rewardedVideoCoinsCount);
    v.field("_rewardedVideoDiamondsCount", _rewardedVideoDiamondsCount);
    v.ref("_notification", _notification);
}

// Runs after the scene's own values are in place, so the content file overrides the rewards,
// cooldowns and amounts. The windows, labels and buttons are not read here and stay as the scene
// wired them.
void Rewards::load() {
    if (_contentFile.empty()) return;
    // Taken before the read, which can change both sizes; the comparison below needs the scene's
    // counts.
    size_t wiredDays = _dailyRewards.size(), wiredCars = _specialRewards.size();
    platform::readContentFile(engine(), _contentFile, [this](platform::FieldVisitor& v) {
        v.records("_dailyRewards", _dailyRewards);
        v.records("_specialRewards", _specialRewards);
        v.field("_freeCoinCoolDownMinutes", _freeCoinCoolDownMinutes);
        v.field("_freeDiamondsCoolDownMinutes", _freeDiamondsCoolDownMinutes);
        v.field("_rewardedVideoCoinsCount", _rewardedVideoCoinsCount);
        v.field("_rewardedVideoDiamondsCount", _rewardedVideoDiamondsCount);
    });
    if (wiredDays != _dailyRewards.size() || wiredCars != _specialRewards.size())
        platform::log::warning("Reward calendar: the scene has markers for " + std::to_string(wiredDays) + " days and " +
                               std::to_string(wiredCars) + " calendar cars, the calendar has " +
                               std::to_string(_dailyRewards.size()) + " and " + std::to_string(_specialRewards.size()));
    // Order matters because `updateRewardWindow` finds a day's mark by position, while
    // `retriveCurrentDayReward` goes by `_index`. If entry 0 were for day 2, its marker would show
    // day 1's state.
    for (size_t i = 0; i < _dailyRewards.size(); ++i)
        if (_dailyRewards[i]._index != int(i) + 1)
            platform::log::warning("Reward calendar: entry " + std::to_string(i) + " is for day " +
                                   std::to_string(_dailyRewards[i]._index) + "; the calendar lists days in order from 1");
}

void Rewards::start() {
    _localShopManager = MainMenuManager::_localShopManager;
    _localDateHandler = MainMenuManager::_localDateHandler;
    _localSoundManager = MainMenuManager::_localSoundManager;
    // The first refresh has no delay. The string must match the operation registered for this
    // type.
    invokeRepeating("retriveDays", 0, kDayRefreshSeconds);
    checkFreeCoinCoolDown();
    checkFreeDiamondCoolDown();
}

// Sets both counters: `_currentDays` runs on from 1 without end, `_currentDay` is the place in the
// week, 1 to 7. With 6 days passed they are 7 and 7; with 7 passed, 8 and 1.
void Rewards::countDays() {
    int days = _localDateHandler ? _localDateHandler->_getCurrentDays() : 0;
    // A device clock set back before the first run would count days below 1, and keys
    // like "Reward Day#-3" that no calendar day owns: the calendar never goes before day 1.
    _currentDays = std::max(days + 1, 1);
    _currentDay = _currentDays % DAYS_IN_A_WEEK;
    // Day 7, 14 and so on leave no remainder, yet belong to the last calendar day.
    if (_currentDay == 0) _currentDay = DAYS_IN_A_WEEK;
}

// The order counts: the day is worked out first, then a new week's marks are cleared, and only
// then is today's mark read. Reading it earlier could take last week's mark for today's.
void Rewards::retriveDays() {
    countDays();
    updateRewardWindow();
    rewardDialogSettings();
    menu::setShown(_notification, !rewardCollectionStatus());
}

// Answers for the day of the last `countDays`, without checking the clock again.
bool Rewards::rewardCollectionStatus() const { return engine().prefs().getInt(dayKey(_currentDay), 0) != 0; }

void Rewards::rewardDialogSettings() {
    bool collected = rewardCollectionStatus();
    menu::setShown(_collectionText, !collected);
    menu::setShown(_continueText, collected);
}

void Rewards::updateRewardWindow() {
    auto& prefs = engine().prefs();
    // Weeks count from 0: days 1 to 7 give 0, day 8 gives 1. Without the subtraction day 7 would
    // already start the next week and wipe the marks a day early.
    int week = (_currentDays - 1) / DAYS_IN_A_WEEK;
    std::string deletedKey = "Deleted Day#" + std::to_string(week);
    if (prefs.getInt(deletedKey, 0) == 0) {
        // A new week: the old week's marks go, and with them its uncollected rewards.
        for (int day = 1; day <= DAYS_IN_A_WEEK; ++day) prefs.deleteKey(dayKey(day));
        // One key per week makes the clearing happen once; otherwise each refresh would erase
        // today's mark and the reward could be collected again.
        prefs.setInt(deletedKey, 1);
    }
    for (size_t i = 0; i < _dailyRewards.size(); ++i)
        menu::setShown(_dailyRewards[i]._collectionNotification, prefs.getInt(dayKey(int(i) + 1), 0) == 1);
    // Calendar cars show their ownership, which a new week does not clear.
    for (auto& car : _specialRewards)
        menu::setShown(car._collectionNotification, prefs.getInt("CarP#" + std::to_string(car._carRewardIndex), 0) != 0);
}

// Refreshes first, so that a click just after the day turns is judged by the new day.
void Rewards::collectReward() {
    retriveDays();
    auto& prefs = engine().prefs();
    if (rewardCollectionStatus()) {
        // Already collected today: the button reads "continue" and closes the calendar.
        if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Click);
        menu::setShown(_rewardWindow, false);
    } else {
        if (_localSoundManager) _localSoundManager->OnPlayInterfaceSound(InterfaceClips::Reward);
        // Must come before the mark is set: `retriveCurrentDayReward` skips a day that is already
        // marked, so the other order would pay nothing.
        retriveCurrentDayReward();
        prefs.setInt(dayKey(_currentDay), 1);
        updateRewardWindow();
        menu::setShown(_collectionText, false);
        menu::setShown(_continueText, true);
        menu::setShown(_notification, false);
    }
    if (_localShopManager) _localShopManager->updateMarketVariables();
}

void Rewards::retriveCurrentDayReward() {
    auto& prefs = engine().prefs();
    for (auto& reward : _dailyRewards) {
        if (reward._index != _currentDay || prefs.getInt(dayKey(reward._index), 0) != 0) continue;
        if (!_localShopManager) return;
        switch (reward._rewardType) {
            case RewardType::Diamonds: _localShopManager->addDiamonds(reward._rewardAmmount); break;
            case RewardType::Gold: _localShopManager->addCoins(reward._rewardAmmount); break;
            case RewardType::Car: break;  // won in the garage, on this day (unlockSpecialRewards)
        }
        // At most one entry is paid per call, even if two entries carry the same day.
        return;
    }
}

// Returns the first matching entry's day. Since calendar days start at 1, 0 is free to mean that
// the car is no prize.
int Rewards::calendarDayOf(int _localIndex) const {
    for (auto& car : _specialRewards)
        if (car._carRewardIndex == _localIndex) return car._index;
    return 0;
}

bool Rewards::unlockSpecialRewards(int _localIndex) {
    // The day may have turned since the last minute's refresh.
    countDays();
    auto& prefs = engine().prefs();
    for (auto& car : _specialRewards) {
        std::string owned = "CarP#" + std::to_string(car._carRewardIndex);
        // All three must hold: the right car, today's place in the week, and not yet owned. A car
        // set for day 5 can be won on day 5, 12 or 19, and a second call for it returns false.
        if (car._carRewardIndex != _localIndex || car._index != _currentDay || prefs.getInt(owned, 0) != 0) continue;
        // Only the ownership is stored; the day's own mark is untouched, so `collectReward` still
        // works on that day.
        prefs.setInt(owned, 1);
        updateRewardWindow();
        return true;
    }
    return false;
}
